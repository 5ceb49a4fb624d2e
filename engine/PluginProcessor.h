#pragma once

#include "LoudnessMatch.h"
#include "MeterLevels.h"
#include "Parameters.h"
#include "TransientShaper.h"
#include "state/AppInfo.h"
#include "state/PresetManager.h"
#include "state/PresettableProcessor.h"
#include "state/StateDocument.h"
#include "state/UndoHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <thread>

// The plug-in object the host loads: buses, parameters, the signal path, the
// meter feed and the whole-state document with its preset record. The host's
// audio thread calls prepareToPlay, processBlock and releaseResources; the state
// calls may come on any host thread; everything else runs on the message thread.
class VantrelAudioProcessor : public juce::AudioProcessor,
                              public PresettableProcessor,
                              private juce::AudioProcessorValueTreeState::Listener
{
public:
    VantrelAudioProcessor();
    ~VantrelAudioProcessor() override;

    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    // Hosts call this where playback starts over (JUCE's VST3 wrapper when processing
    // stops), so that a render never carries envelopes from what was played before.
    // Never allocates or locks; never concurrent with processBlock.
    void reset() override;
    // Going offline starts a render, which begins fresh as in a new instance. Any thread:
    // the reset waits for the next block, so that it never races processBlock.
    void setNonRealtime (bool offline) noexcept override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    // The host's programs: the defaults, then the factory presets in menu order.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Sets a parameter from a plain value, limited by its range, as one change gesture that
    // the host records as the user's edit; a value it already has and unknown ids do nothing.
    void setParamValue (const juce::String& id, float value) override;

    // A deep copy of the parameter tree with the settings' root properties.
    juce::ValueTree createFullState();
    // Puts a document back while no audio block runs: the parameters, and the settings that
    // `policy` restores by their rows of settingsTable. The preset policy leaves the preset
    // record to the caller.
    void restoreFullState (const vantrel::StateDocument& document, vantrel::RestorePolicy policy);

    juce::StringArray getFactoryPresetNames() const override;
    void applyFactoryPreset (const juce::String& presetName) override;

    juce::StringArray getUserPresetNames() const override;
    vantrel::FolderProblem getUserPresetFolderProblem() const override;
    PresetChangeResult saveUserPreset (const juce::String& presetName) override;
    PresetLoadResult loadUserPreset (const juce::String& presetName) override;
    PresetChangeResult deleteUserPreset (const juce::String& presetName) override;
    PresetChangeResult renameUserPreset (const juce::String& oldName, const juce::String& newName) override;
    juce::String getExistingUserPresetName (const juce::String& presetName) const override;
    PresetChangeResult replaceUserPreset (const juce::String& replacedName,
                                          const std::function<PresetChangeResult()>& replace) override;

    void setCurrentPresetInfo (const juce::String& name, bool isUser, bool modified);
    juce::String getCurrentPresetName() const override;
    juce::String getCurrentPresetDisplayName() const override;
    bool isCurrentPresetUser() const override;
    bool isCurrentPresetModified() const noexcept { return currentPresetModified.load(); }

    // One user action is one undo step of whole states; a load from the host clears the history.
    void beginUndoTransaction (const juce::String& transactionName) override;
    void commitUndoTransactionIfNeeded() override;
    bool canUndo() const override;
    bool canRedo() const override;
    void performUndo() override;
    void performRedo() override;

    // What the editor's display shows, kept in the state document. Not an edit: no undo step, and
    // undo, redo and presets leave it as it is; only a host's load brings back the one it saved.
    vantrel::DisplayView getDisplayView() const noexcept override { return displayView.load(); }
    void setDisplayView (vantrel::DisplayView view) noexcept override { displayView = view; }

    // How the signal path runs: a setting of the instance, not a parameter, since its latency
    // must not jump under automation. Kept in the state document and part of undo; a user
    // preset leaves it as it is. A change is one undo step and reports the new latency.
    vantrel::Quality getQuality() const noexcept override { return quality.load(); }
    void setQuality (vantrel::Quality newQuality) override;

    vantrel::Slot getActiveSlot() const override;
    void selectSlot (vantrel::Slot slot) override;
    void copySlot (vantrel::Slot from) override;
    // Compare: the dry input at the shaped output's loudness, crossfaded in. Monitoring for the
    // open editor, not a parameter nor a setting: no state, preset, undo step or automation
    // sees it. Any thread.
    bool isCompared() const noexcept override { return compared.load(); }
    void setCompared (bool shouldCompare) noexcept override { compared = shouldCompare; }
    // The loudness is measured only while an editor shows, which alone can turn Compare on;
    // when it closes Compare ends with it, so no render plays the dry input.
    void setEditorShown (bool shown) noexcept;

    // Every setting as it is now; any thread.
    vantrel::InstanceSettings getSettings() const;

    // The window size the editor remembers across its own lifetime; atomics, any thread.
    vantrel::WindowSize getSavedWindowSize() const noexcept;
    void setSavedWindowSize (const vantrel::WindowSize& size) noexcept;

    juce::AudioProcessorValueTreeState& getParameterState() noexcept override { return parameters; }
    // Snapshots of every plain value, for the readers on the message thread.
    const vantrel::PlainValueReader& getPlainValues() const noexcept override { return plainValues; }
    const vantrel::MeterLevels& getMeterLevels() const noexcept override { return meterLevels; }
    // What the audio thread did, frame by frame, for the editor's live view; one reader.
    vantrel::LiveFrameQueue& getLiveFrames() noexcept override { return shaper.getLiveFrames(); }

    // The shaper, for tests and tools that pin its instruction set.
    vantrel::TransientShaper& getShaper() noexcept { return shaper; }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // The parameters whose values the store would change to take `storeTree`.
    juce::Array<juce::AudioProcessorParameter*> parametersMovedBy (const juce::ValueTree& storeTree) const;
    void writeWithoutMarking (const std::function<void()>& write);
    // Reads a document's tree, an invalid one doing nothing, and restores it.
    void restoreTree (const juce::ValueTree& tree, vantrel::RestorePolicy policy);
    // The settings kept beside the parameters that `policy` restores; the quality is applied apart.
    void takeSettings (const vantrel::InstanceSettings& settings, vantrel::RestorePolicy policy);
    // Whether `presetName` leads to the file of the current preset, which is a user preset.
    bool isCurrentUserPreset (const juce::String& presetName) const;
    // The active slot's sound and preset record, as the parameters and the record hold them.
    vantrel::SlotContents activeSlotContents() const;
    // Puts `active` in the parameters and the preset record, with `slots` beside them.
    void holdSlot (const vantrel::SlotContents& active, const vantrel::SlotSettings& slots);
    vantrel::ShaperTargets readTargets (bool hostBypassed) const noexcept;
    void applyQuality (vantrel::Quality newQuality);
    void processWithTargets (juce::AudioBuffer<float>& buffer, bool hostBypassed) noexcept;
    // Shapes in the loudness match's pieces, each matched after it is shaped; the peaks heard.
    vantrel::TransientShaper::Peaks processMatched (float* const* channels, int numChannels, int numSamples,
                                                    const vantrel::ShaperTargets& targets) noexcept;

    juce::AudioProcessorValueTreeState parameters;
    const vantrel::PlainValueReader plainValues { parameters };

    vantrel::TransientShaper shaper;
    std::atomic<bool> resetAtNextBlock { false };
    vantrel::MeterLevels meterLevels;
    vantrel::LoudnessMatch loudnessMatch;
    std::atomic<bool> compared { false }, editorShown { false };
    bool matching = false; // audio thread: the match ran in the last block

    std::atomic<float> savedWindowWidth { 980.0f };
    std::atomic<float> savedWindowHeight { 632.0f };
    std::atomic<bool> savedWindowSizeSet { false };
    std::atomic<vantrel::DisplayView> displayView { vantrel::DisplayView::response };
    std::atomic<vantrel::Quality> quality { vantrel::Quality::standard };

    juce::String currentPresetName { vantrel::noPresetCaption };
    bool currentPresetIsUser = false;
    std::atomic<bool> currentPresetModified { false };
    vantrel::SlotSettings slots;
    // Guards the preset record's name and user flag, and the slots.
    juce::CriticalSection presetInfoLock;
    // Held while the parameters and the preset record change together and while the state
    // is read, so that no thread reads half a preset. Never on the audio thread; taken
    // after the undo history's lock and before the callback lock.
    juce::CriticalSection stateLock;
    // The thread whose parameter writes belong to a restore or a preset and are not edits;
    // automation arriving meanwhile on another thread still is one.
    std::atomic<std::thread::id> restoringThread {};

    UndoHistory undoHistory { [this] { return createFullState(); },
                              [this] (const juce::ValueTree& state) { restoreTree (state, vantrel::RestorePolicy::undoRedo); } };

    // Before the preset manager, which copies its folder names.
    const AppInfo appInfo;
    const PresetManager presetManager { appInfo };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessor)
};
