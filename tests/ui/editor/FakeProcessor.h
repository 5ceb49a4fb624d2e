/*
 * Stands in for the plugin's processor where a test needs only its interface. Calls that change
 * something land in public members, so a test sets those up, drives the code under test and reads
 * back what was asked. Parameter writes also go through a real value tree store, whose listeners
 * are notified as usual, while undo, redo and presets have no effect.
 */
#pragma once

#include "engine/MeterLevels.h"
#include "state/PresettableProcessor.h"

#include <vector>

namespace vantrel::testing
{
// The interface's smallest stand-in: the parameter table's store, meters and live frames the
// test sets, and a record of the undo steps, parameter writes and slot copies asked for; switching slots
// only changes which is active. Presets do nothing.
class FakeProcessor : public PresettableProcessor
{
public:
    struct Write
    {
        juce::String id;
        float value;
    };

    juce::AudioProcessorValueTreeState& getParameterState() noexcept override { return parameters; }
    const PlainValueReader& getPlainValues() const noexcept override { return plainValues; }
    // Logs the call, then moves the parameter. The value is in the parameter's own units and is
    // mapped to 0..1 for the notifying call: on a linear range of -12 to 12, a 6 goes out as 0.75.
    void setParamValue (const juce::String& id, float value) override
    {
        writes.push_back ({ id, value });
        // An id the store doesn't know gives null here: nothing moves, yet the write stays in the
        // log.
        if (auto* parameter = parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    const MeterLevels& getMeterLevels() const noexcept override { return meters; }
    LiveFrameQueue& getLiveFrames() noexcept override { return liveFrames; }

    void beginUndoTransaction (const juce::String& name) override { openSteps.add (name); }
    // Takes the number of steps opened so far instead of adding one: after two begins and one
    // commit it is 2, and another commit with no begin between leaves it at 2.
    void commitUndoTransactionIfNeeded() override { committedSteps = openSteps.size(); }

    DisplayView getDisplayView() const noexcept override { return view; }
    void setDisplayView (DisplayView newView) noexcept override { view = newView; }
    Quality getQuality() const override { return quality; }
    void setQuality (Quality newQuality) override { quality = newQuality; }
    bool isCompared() const noexcept override { return compared; }
    void setCompared (bool shouldCompare) noexcept override { compared = shouldCompare; }

    juce::StringArray getFactoryPresetNames() const override { return {}; }
    juce::StringArray getUserPresetNames() const override { return {}; }
    FolderProblem getUserPresetFolderProblem() const override { return {}; }
    void applyFactoryPreset (const juce::String&) override {}
    PresetChangeResult saveUserPreset (const juce::String&) override { return {}; }
    PresetLoadResult loadUserPreset (const juce::String&) override { return {}; }
    PresetChangeResult deleteUserPreset (const juce::String&) override { return {}; }
    PresetChangeResult renameUserPreset (const juce::String&, const juce::String&) override { return {}; }
    juce::String getCurrentPresetName() const override { return {}; }
    juce::String getCurrentPresetDisplayName() const override { return {}; }
    bool isCurrentPresetUser() const override { return false; }
    bool canUndo() const override { return undoable; }
    bool canRedo() const override { return false; }
    void performUndo() override {}
    void performRedo() override {}
    Slot getActiveSlot() const override { return activeSlot; }
    void selectSlot (Slot slot) override { activeSlot = slot; }
    void copySlot (Slot from) override { copiedFrom.push_back (from); }
    juce::String getExistingUserPresetName (const juce::String&) const override { return {}; }
    // Runs the replacement at once and hands back its result; the names are ignored.
    PresetChangeResult replaceUserPreset (const juce::String&, const std::function<PresetChangeResult()>& replace) override
    {
        return replace();
    }

    // A graph is the one concrete processor JUCE offers, and the store needs one to belong to.
    juce::AudioProcessorGraph owner;
    // Has to follow owner: members are built in declared order and destroyed in reverse, and the
    // store refers to its processor. The null is the undo manager, so changes here leave no undo
    // history.
    juce::AudioProcessorValueTreeState parameters { owner, nullptr, "PARAMETERS", createParameterLayout() };
    const PlainValueReader plainValues { parameters };
    MeterLevels meters;
    LiveFrameQueue liveFrames;
    DisplayView view = DisplayView::response;
    Quality quality = Quality::standard;
    bool compared = false;
    // Set by the test alone; performUndo leaves it as it is.
    bool undoable = false;
    Slot activeSlot = Slot::a;
    std::vector<Slot> copiedFrom;

    std::vector<Write> writes;
    juce::StringArray openSteps;
    int committedSteps = 0;
};
} // namespace vantrel::testing
