#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The name of each kind of undo step, one per kind of user action; a setting that is an
// undo step of its own names its step in settingsTable.
namespace vantrel::undoSteps
{
inline constexpr const char* knobDrag = "Edit Vantrel";
inline constexpr const char* typedValue = "Edit Vantrel Value";
inline constexpr const char* powerToggle = "Toggle Vantrel";
inline constexpr const char* factoryPreset = "Factory Preset";
inline constexpr const char* userPresetLoad = "Load User Preset";

// The settings slots: "Switch to B", "Copy A to B".
inline juce::String slotSwitch (const char* toSlot) { return juce::String ("Switch to ") + toSlot; }
inline juce::String slotCopy (const char* fromSlot, const char* toSlot) { return juce::String ("Copy ") + fromSlot + " to " + toSlot; }

// A click on a choice's toggle: "Change Mode", "Change Focus".
inline juce::String choiceChange (const char* parameterName) { return juce::String ("Change ") + parameterName; }
} // namespace vantrel::undoSteps

// Undo and redo of whole states: each step holds the full state document before
// and after one user action, opened and closed explicitly by the code that
// performs the action. The user's actions come on the message thread, a host's
// state load on any thread of the host's: one lock orders them. Never the audio thread.
class UndoHistory
{
public:
    using CaptureState = std::function<juce::ValueTree()>;
    using RestoreState = std::function<void (const juce::ValueTree&)>;

    UndoHistory (CaptureState captureFullState, RestoreState restoreFullState);

    // A second begin before the commit, or a begin during an undo or redo, is absorbed.
    void beginUndoTransaction (const juce::String& transactionName);
    // Records the step only when the state differs from the one at the begin.
    void commitUndoTransactionIfNeeded();

    bool canUndo() const;
    bool canRedo() const;
    // Both drop an open transaction first, so the action it belonged to records nothing.
    void performUndo();
    void performRedo();

    // Runs `restore`, which puts a state back as the host loads one, and forgets the open
    // transaction and every step, with no undo or redo in between that could put an older
    // state over it.
    void restoreAndClear (const std::function<void()>& restore);

private:
    void dropOpenTransaction();
    void step (bool (juce::UndoManager::*move)(), bool (juce::UndoManager::*isPossible)() const);

    // Held through whole steps, restores included; recursive, for a restore whose
    // notifications reach back in on the same thread.
    juce::CriticalSection lock;
    CaptureState captureState;
    RestoreState restoreState;
    // After the two functions: the actions it holds refer to them.
    juce::UndoManager undoManager;
    juce::ValueTree pendingUndoState;
    bool undoTransactionOpen = false;
    bool isPerformingUndoRedo = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoHistory)
};
