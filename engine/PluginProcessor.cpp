#include "PluginProcessor.h"

#include "state/FactoryPresets.h"
#include "ui/editor/PluginEditor.h"

namespace
{
// Holds a change gesture open on each parameter for its lifetime, so that a host records
// the writes in between as one edit of the user's, in touch and latch automation too.
// Message thread, where the editor and the menus act; JUCE's VST3 wrapper passes gestures
// on from there only.
class ChangeGestures
{
public:
    explicit ChangeGestures (juce::Array<juce::AudioProcessorParameter*> parametersToHold)
        : held (std::move (parametersToHold))
    {
        for (auto* parameter : held)
            parameter->beginChangeGesture();
    }

    ~ChangeGestures()
    {
        for (auto* parameter : held)
            parameter->endChangeGesture();
    }

private:
    const juce::Array<juce::AudioProcessorParameter*> held;

    JUCE_DECLARE_NON_COPYABLE (ChangeGestures)
};

vantrel::Oversampling oversamplingFor (vantrel::Quality quality) noexcept
{
    switch (quality)
    {
        case vantrel::Quality::hq:  return vantrel::Oversampling::hq;
        case vantrel::Quality::max: return vantrel::Oversampling::max;
        case vantrel::Quality::standard: break;
    }
    return vantrel::Oversampling::none;
}
} // namespace

VantrelAudioProcessor::VantrelAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, vantrel::StateIds::document, createParameterLayout())
{
    for (const auto& spec : vantrel::parameterTable)
        parameters.addParameterListener (spec.id, this);
}

VantrelAudioProcessor::~VantrelAudioProcessor()
{
    for (const auto& spec : vantrel::parameterTable)
        parameters.removeParameterListener (spec.id, this);
}

juce::AudioProcessorValueTreeState::ParameterLayout VantrelAudioProcessor::createParameterLayout()
{
    return vantrel::createParameterLayout();
}

const juce::String VantrelAudioProcessor::getName() const { return "Vantrel Q7"; }

void VantrelAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    shaper.prepare (sampleRate, maximumExpectedSamplesPerBlock, readTargets (false));
    loudnessMatch.prepare (sampleRate, std::max (shaper.getLatencySamples (vantrel::Oversampling::hq),
                                                 shaper.getLatencySamples (vantrel::Oversampling::max)));
    matching = false;
    setLatencySamples (shaper.getLatencySamples (oversamplingFor (getQuality())));
}

void VantrelAudioProcessor::releaseResources() {}

void VantrelAudioProcessor::reset()
{
    shaper.reset (readTargets (false));
    loudnessMatch.reset();
}

// JUCE's LV2 and VST3 wrappers call this before every block, so only the switch counts.
void VantrelAudioProcessor::setNonRealtime (bool offline) noexcept
{
    if (offline && ! isNonRealtime())
        resetAtNextBlock = true;
    AudioProcessor::setNonRealtime (offline);
}

void VantrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processWithTargets (buffer, false);
}

// The host's own bypass fades to the dry signal exactly as the power switch does.
void VantrelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processWithTargets (buffer, true);
}

void VantrelAudioProcessor::processWithTargets (juce::AudioBuffer<float>& buffer, bool hostBypassed) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    const auto numSamples = buffer.getNumSamples();
    for (auto ch = numInputs; ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    const auto targets = readTargets (hostBypassed);
    if (resetAtNextBlock.exchange (false))
    {
        shaper.reset (targets);
        loudnessMatch.reset();
    }

    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto numChannels = std::min (numInputs, buffer.getNumChannels());
    // A match that starts measures from here: what played before it ran is not in its history.
    const auto wasMatching = std::exchange (matching, editorShown.load() || targets.compared || loudnessMatch.wasHeard());
    if (matching && ! wasMatching)
        loudnessMatch.reset();

    if (matching)
    {
        meterLevels.publish (processMatched (channels, numChannels, numSamples, targets), numSamples, shaper.getSampleRate());
        return;
    }
    shaper.process (channels, numChannels, numSamples, targets);
    meterLevels.publish (shaper.getPeaks(), numSamples, shaper.getSampleRate());
}

vantrel::TransientShaper::Peaks VantrelAudioProcessor::processMatched (float* const* channels, int numChannels, int numSamples,
                                                                       const vantrel::ShaperTargets& targets) noexcept
{
    numChannels = std::min (numChannels, vantrel::TransientShaper::maxChannels);
    const auto latency = shaper.getLatencySamples (targets.oversampling);
    vantrel::TransientShaper::Peaks heard;
    for (int offset = 0; offset < numSamples; offset += vantrel::LoudnessMatch::maximumPiece)
    {
        const auto n = std::min (vantrel::LoudnessMatch::maximumPiece, numSamples - offset);
        std::array<float*, vantrel::TransientShaper::maxChannels> piece {};
        for (int ch = 0; ch < numChannels; ++ch)
            piece[(size_t) ch] = channels[ch] + offset;

        loudnessMatch.takeDry (piece.data(), numChannels, n);
        shaper.process (piece.data(), numChannels, n, targets);
        loudnessMatch.process (piece.data(), numChannels, n, latency, targets.compared);

        const auto& shaped = shaper.getPeaks();
        for (size_t ch = 0; ch < heard.input.size(); ++ch)
        {
            heard.input[ch] = std::max (heard.input[ch], shaped.input[ch]);
            const auto output = loudnessMatch.wasHeard() ? loudnessMatch.getPeaks()[ch] : shaped.output[ch];
            heard.output[ch] = std::max (heard.output[ch], output);
        }
    }
    return heard;
}

void VantrelAudioProcessor::setEditorShown (bool shown) noexcept
{
    editorShown = shown;
    if (! shown)
        compared = false;
}

vantrel::ShaperTargets VantrelAudioProcessor::readTargets (bool hostBypassed) const noexcept
{
    auto targets = vantrel::makeShaperTargets (plainValues.read());
    // A bypassed plug-in plays the dry input, whatever is listened to.
    if (hostBypassed)
    {
        targets[vantrel::powerControl] = 0.0f;
        targets.hear (vantrel::Listen::output);
    }
    targets.compared = compared.load() && ! hostBypassed;
    targets.oversampling = oversamplingFor (getQuality());
    return targets;
}

double VantrelAudioProcessor::getTailLengthSeconds() const { return 0.08; }
bool VantrelAudioProcessor::acceptsMidi() const { return false; }
bool VantrelAudioProcessor::producesMidi() const { return false; }
bool VantrelAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* VantrelAudioProcessor::createEditor() { return new VantrelAudioProcessorEditor (*this); }
bool VantrelAudioProcessor::hasEditor() const { return true; }

// First "Default", which a fresh instance and any preset but a factory one show as, so that a
// host never shows a factory preset that is not there; then the factory presets in menu order.
int VantrelAudioProcessor::getNumPrograms() { return vantrel::numFactoryPresets + 1; }

// A function of the preset record alone, which a session restores, so that a host that puts
// its program back after the state asks for the one already current: JUCE's VST3 wrapper
// passes that over, and the session's edits stay. An edited factory preset is still its program.
int VantrelAudioProcessor::getCurrentProgram()
{
    const juce::ScopedLock lock (presetInfoLock);
    return currentPresetIsUser ? 0 : vantrel::indexOfFactoryPreset (currentPresetName) + 1;
}

// Choosing a program in the host is choosing that preset in the preset menu; "Default" is the
// row of the defaults under the caption of no preset. The host is then told to read every
// value anew (a VST3 restart with new values): the writes reach a VST3 host as edits only on
// the plug-in's message thread, which on Linux is the host's only once it has shown the editor.
void VantrelAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumPrograms()))
        return;

    applyFactoryPreset (index == 0 ? juce::String (vantrel::noPresetCaption)
                                   : vantrel::getFactoryPresetNames()[index - 1]);
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

const juce::String VantrelAudioProcessor::getProgramName (int index)
{
    if (index == 0)
        return "Default";
    return vantrel::getFactoryPresetNames()[index - 1];
}

// The factory presets keep their names; a host's rename stays in the host.
void VantrelAudioProcessor::changeProgramName (int, const juce::String&) {}

void VantrelAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto document = createFullState();
    vantrel::writeValuesAsShortestText (document);
    if (const auto xml = document.createXml())
        copyXmlToBinary (*xml, destination);
}

void VantrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = vantrel::parseStateBlob (data, sizeInBytes);
    if (! document.isValid())
        return;

    undoHistory.restoreAndClear ([&] { restoreTree (document, vantrel::RestorePolicy::hostLoad); });
}

juce::ValueTree VantrelAudioProcessor::createFullState()
{
    const juce::ScopedLock stateHeld (stateLock);
    return vantrel::writeStateDocument ({ parameters.copyState(), getSettings() });
}

void VantrelAudioProcessor::restoreTree (const juce::ValueTree& tree, vantrel::RestorePolicy policy)
{
    if (const auto document = vantrel::readStateDocument (tree, getSettings()))
        restoreFullState (*document, policy);
}

// The gestures open before the callback lock and close after it: a host answers them in its
// own time, and the audio thread waits on that lock. The store writes each moved parameter
// in between, so the host sees begin, value and end for each.
void VantrelAudioProcessor::restoreFullState (const vantrel::StateDocument& document, vantrel::RestorePolicy policy)
{
    // The store keeps the tree it is given, so it gets one of its own: the document's
    // may be shared with a copy of the document that must not follow later edits.
    const auto storeTree = document.parameters.createCopy();

    const juce::ScopedLock stateHeld (stateLock);
    {
        const ChangeGestures gestures (policy != vantrel::RestorePolicy::hostLoad ? parametersMovedBy (storeTree)
                                                                                : juce::Array<juce::AudioProcessorParameter*>());
        const juce::ScopedLock audioBlocksHeld (getCallbackLock());

        // The settings first: an edit that arrives from another thread during the writes marks the record.
        takeSettings (document.settings, policy);
        writeWithoutMarking ([&] { parameters.replaceState (storeTree); });
    }
    // Outside the callback lock: the host hears of a new latency at once, and may answer.
    if (vantrel::isRestoredBy (vantrel::settingsTable[vantrel::qualitySetting], policy))
        applyQuality (document.settings.quality);
}

void VantrelAudioProcessor::takeSettings (const vantrel::InstanceSettings& settings, vantrel::RestorePolicy policy)
{
    const auto restores = [policy] (vantrel::SettingIndex index) { return vantrel::isRestoredBy (vantrel::settingsTable[index], policy); };
    if (restores (vantrel::presetSetting))
        setCurrentPresetInfo (settings.preset.name, settings.preset.isUser, settings.preset.modified);
    if (restores (vantrel::windowSetting))
        setSavedWindowSize (settings.window);
    if (restores (vantrel::viewSetting))
        setDisplayView (settings.view);
    if (restores (vantrel::slotSetting))
    {
        const juce::ScopedLock lock (presetInfoLock);
        slots = settings.slots;
    }
}

// As the store compares them when it takes a tree: the stored plain value against the tree's.
juce::Array<juce::AudioProcessorParameter*> VantrelAudioProcessor::parametersMovedBy (const juce::ValueTree& storeTree) const
{
    juce::Array<juce::AudioProcessorParameter*> moved;
    const auto current = plainValues.read();
    for (size_t k = 0; k < vantrel::parameterTable.size(); ++k)
    {
        const auto* id = vantrel::parameterTable[k].id;
        const auto child = storeTree.getChildWithProperty (vantrel::StateIds::parameterId, id);
        if ((float) child.getProperty (vantrel::StateIds::parameterValue) != current[k])
            moved.add (parameters.getParameter (id));
    }
    return moved;
}

juce::StringArray VantrelAudioProcessor::getFactoryPresetNames() const
{
    return vantrel::getFactoryPresetNames();
}

void VantrelAudioProcessor::applyFactoryPreset (const juce::String& presetName)
{
    beginUndoTransaction (vantrel::undoSteps::factoryPreset);

    // Written through the host like automation, but a preset is not an edit of the preset.
    const auto preset = vantrel::findFactoryPreset (presetName);
    {
        const juce::ScopedLock stateHeld (stateLock);
        setCurrentPresetInfo (presetName, false, false);
        writeWithoutMarking ([&]
        {
            for (size_t k = 0; k < vantrel::parameterTable.size(); ++k)
                if (vantrel::parameterTable[k].inPresets)
                    setParamValue (vantrel::parameterTable[k].id, preset.values[k]);
        });
    }
    commitUndoTransactionIfNeeded();
}

juce::StringArray VantrelAudioProcessor::getUserPresetNames() const
{
    return presetManager.getUserPresetNames();
}

vantrel::FolderProblem VantrelAudioProcessor::getUserPresetFolderProblem() const
{
    return presetManager.getFolderProblem();
}

PresetChangeResult VantrelAudioProcessor::saveUserPreset (const juce::String& presetName)
{
    auto document = parameters.copyState();
    vantrel::leaveOutUnmovedLaterParameters (document);
    vantrel::leaveOutNonPresetParameters (document);
    vantrel::writeValuesAsShortestText (document);
    const auto saved = presetManager.savePreset (presetName, document);
    if (saved)
        setCurrentPresetInfo (presetName, true, false);
    return saved;
}

PresetLoadResult VantrelAudioProcessor::loadUserPreset (const juce::String& presetName)
{
    const auto [document, problem] = presetManager.loadPreset (presetName);
    if (problem != vantrel::ReadProblem::none)
        return { problem };

    // Not suspended: a wrapper plays silence for a suspended block. The audio thread waits
    // the restore out on the callback lock, and the engine ramps to the new values.
    beginUndoTransaction (vantrel::undoSteps::userPresetLoad);
    {
        const juce::ScopedLock stateHeld (stateLock);
        setCurrentPresetInfo (presetName, true, false);
        restoreTree (vantrel::withCurrentNonPresetValues (document, plainValues.read()), vantrel::RestorePolicy::preset);
    }
    commitUndoTransactionIfNeeded();
    return {};
}

// Asked before the change: once the file is gone, its listed name leads where a typed one would.
PresetChangeResult VantrelAudioProcessor::deleteUserPreset (const juce::String& presetName)
{
    const auto wasCurrent = isCurrentUserPreset (presetName);
    const auto deleted = presetManager.deletePreset (presetName);
    if (deleted && wasCurrent)
        setCurrentPresetInfo (vantrel::noPresetCaption, false, false);
    return deleted;
}

// The edits since the last save are still unsaved under the new name.
PresetChangeResult VantrelAudioProcessor::renameUserPreset (const juce::String& oldName, const juce::String& newName)
{
    const auto wasCurrent = isCurrentUserPreset (oldName);
    const auto renamed = presetManager.renamePreset (oldName, newName);
    if (renamed && wasCurrent)
        setCurrentPresetInfo (newName, true, currentPresetModified.load());
    return renamed;
}

juce::String VantrelAudioProcessor::getExistingUserPresetName (const juce::String& presetName) const
{
    return presetManager.getExistingPresetName (presetName);
}

PresetChangeResult VantrelAudioProcessor::replaceUserPreset (const juce::String& replacedName,
                                                              const std::function<PresetChangeResult()>& replace)
{
    return presetManager.replacePreset (replacedName, replace);
}

// By file, not by name: " Kick " and "Kick" are one preset, "kick" another where names are case-sensitive.
bool VantrelAudioProcessor::isCurrentUserPreset (const juce::String& presetName) const
{
    return isCurrentPresetUser() && presetManager.isSamePreset (getCurrentPresetName(), presetName);
}

vantrel::Slot VantrelAudioProcessor::getActiveSlot() const
{
    const juce::ScopedLock lock (presetInfoLock);
    return slots.active;
}

void VantrelAudioProcessor::selectSlot (vantrel::Slot slot)
{
    if (slot == getActiveSlot())
        return;

    beginUndoTransaction (vantrel::undoSteps::slotSwitch (vantrel::slotName (slot)));
    {
        const juce::ScopedLock stateHeld (stateLock);
        holdSlot (getSettings().slots.inactive, { slot, activeSlotContents(), false });
    }
    commitUndoTransactionIfNeeded();
}

void VantrelAudioProcessor::copySlot (vantrel::Slot from)
{
    beginUndoTransaction (vantrel::undoSteps::slotCopy (vantrel::slotName (from), vantrel::slotName (vantrel::otherSlot (from))));
    {
        const juce::ScopedLock stateHeld (stateLock);
        auto current = getSettings().slots;
        current.inactiveFollows = false;
        if (from == current.active)
        {
            current.inactive = activeSlotContents();
            const juce::ScopedLock lock (presetInfoLock);
            slots = current;
        }
        else
        {
            holdSlot (current.inactive, current);
        }
    }
    commitUndoTransactionIfNeeded();
}

vantrel::SlotContents VantrelAudioProcessor::activeSlotContents() const
{
    return { plainValues.read(), getSettings().preset };
}

// As a preset loads: the record first, and the parameters through a restore, which opens a
// gesture on each one that moves. What presets leave alone stays as it is.
void VantrelAudioProcessor::holdSlot (const vantrel::SlotContents& active, const vantrel::SlotSettings& newSlots)
{
    auto tree = parameters.copyState();
    for (size_t k = 0; k < vantrel::parameterTable.size(); ++k)
        if (vantrel::parameterTable[k].inPresets)
            tree.getChildWithProperty (vantrel::StateIds::parameterId, vantrel::parameterTable[k].id)
                .setProperty (vantrel::StateIds::parameterValue, (double) active.values[k], nullptr);

    setCurrentPresetInfo (active.preset.name, active.preset.isUser, active.preset.modified);
    {
        const juce::ScopedLock lock (presetInfoLock);
        slots = newSlots;
    }
    restoreFullState ({ tree, getSettings() }, vantrel::RestorePolicy::preset);
}

void VantrelAudioProcessor::setCurrentPresetInfo (const juce::String& name, bool isUser, bool modified)
{
    {
        const juce::ScopedLock lock (presetInfoLock);
        currentPresetName = vantrel::recordedPresetName (name);
        currentPresetIsUser = isUser;
    }
    currentPresetModified = modified;
}

juce::String VantrelAudioProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock (presetInfoLock);
    return currentPresetName;
}

juce::String VantrelAudioProcessor::getCurrentPresetDisplayName() const
{
    const auto modified = currentPresetModified.load();
    const auto name = getCurrentPresetName();
    return modified ? name + " *" : name;
}

bool VantrelAudioProcessor::isCurrentPresetUser() const
{
    const juce::ScopedLock lock (presetInfoLock);
    return currentPresetIsUser;
}

void VantrelAudioProcessor::beginUndoTransaction (const juce::String& transactionName)
{
    undoHistory.beginUndoTransaction (transactionName);
}

void VantrelAudioProcessor::commitUndoTransactionIfNeeded() { undoHistory.commitUndoTransactionIfNeeded(); }
bool VantrelAudioProcessor::canUndo() const { return undoHistory.canUndo(); }
bool VantrelAudioProcessor::canRedo() const { return undoHistory.canRedo(); }
void VantrelAudioProcessor::performUndo() { undoHistory.performUndo(); }
void VantrelAudioProcessor::performRedo() { undoHistory.performRedo(); }

void VantrelAudioProcessor::setQuality (vantrel::Quality newQuality)
{
    if (newQuality == getQuality())
        return;

    beginUndoTransaction (vantrel::settingsTable[vantrel::qualitySetting].undoStepName);
    applyQuality (newQuality);
    commitUndoTransactionIfNeeded();
}

// The engine follows at its next block, without a click; the host hears of the latency now.
void VantrelAudioProcessor::applyQuality (vantrel::Quality newQuality)
{
    quality = newQuality;
    setLatencySamples (shaper.getLatencySamples (oversamplingFor (newQuality)));
}

vantrel::InstanceSettings VantrelAudioProcessor::getSettings() const
{
    vantrel::InstanceSettings settings;
    {
        const juce::ScopedLock lock (presetInfoLock);
        settings.preset.name = currentPresetName;
        settings.preset.isUser = currentPresetIsUser;
        settings.slots = slots;
    }
    settings.preset.modified = currentPresetModified.load();
    settings.window = getSavedWindowSize();
    settings.view = getDisplayView();
    settings.quality = getQuality();
    if (settings.slots.inactiveFollows)
        settings.slots.inactive = { plainValues.read(), settings.preset };
    return settings;
}

vantrel::WindowSize VantrelAudioProcessor::getSavedWindowSize() const noexcept
{
    return { savedWindowWidth.load(), savedWindowHeight.load(), savedWindowSizeSet.load() };
}

void VantrelAudioProcessor::setSavedWindowSize (const vantrel::WindowSize& size) noexcept
{
    savedWindowWidth = size.width;
    savedWindowHeight = size.height;
    savedWindowSizeSet = size.isSet;
}

bool VantrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();
    return (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
        && layout.getMainInputChannelSet() == output;
}

void VantrelAudioProcessor::setParamValue (const juce::String& id, float value)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return;

    const auto normalised = parameter->convertTo0to1 (value);
    if (parameter->convertFrom0to1 (normalised) == parameter->convertFrom0to1 (parameter->getValue()))
        return;

    const ChangeGestures gesture (juce::Array<juce::AudioProcessorParameter*> { parameter });
    parameter->setValueNotifyingHost (normalised);
}

// Any thread, the audio thread included: atomics only, nothing else.
static_assert (std::atomic<std::thread::id>::is_always_lock_free);
void VantrelAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    const auto* definition = vantrel::findParameter (parameterID);
    if (definition != nullptr && definition->inPresets && restoringThread.load() != std::this_thread::get_id())
        currentPresetModified.store (true);
}

void VantrelAudioProcessor::writeWithoutMarking (const std::function<void()>& write)
{
    restoringThread = std::this_thread::get_id();
    write();
    restoringThread = std::thread::id();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantrelAudioProcessor();
}
