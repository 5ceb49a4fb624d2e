#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// Undo and redo of whole states: each step holds the full state document before
// and after one user action, opened and closed explicitly by the code that
// performs the action. Message thread only.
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

    // Forgets the open transaction and every step.
    void clear();

private:
    void dropOpenTransaction();
    void step (bool (juce::UndoManager::*move)(), bool (juce::UndoManager::*isPossible)() const);

    CaptureState captureState;
    RestoreState restoreState;
    // After the two functions: the actions it holds refer to them.
    juce::UndoManager undoManager;
    juce::ValueTree pendingUndoState;
    bool undoTransactionOpen = false;
    bool isPerformingUndoRedo = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoHistory)
};
