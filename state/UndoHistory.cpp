/*
 * Files a user action as a pair of full state trees: begin captures the state before, commit
 * captures it again and hands both to JUCE's undo manager as one action. Undo and redo then put a
 * whole tree back through the restore function. Begin, commit, steps and host loads run under one
 * lock and share the pending tree and two flags.
 */
#include "UndoHistory.h"

#include <utility>

namespace
{
bool isSameState (const juce::ValueTree& a, const juce::ValueTree& b)
{
    // The first test also makes two invalid trees equal; the second compares content, since
    // separate copies are never the same object.
    return a == b || (a.isValid() && b.isValid() && a.isEquivalentTo (b));
}

// One user action as the full states on either side of it.
class FullStateUndoAction : public juce::UndoableAction
{
public:
    FullStateUndoAction (const UndoHistory::CaptureState& captureIn, const UndoHistory::RestoreState& restoreIn,
                         const juce::ValueTree& before, const juce::ValueTree& after)
        : capture (captureIn), restore (restoreIn), beforeState (before.createCopy()), afterState (after.createCopy())
    {
    }

    // The undo manager performs the action once when it is filed; by then it is already in effect.
    bool perform() override
    {
        // The exchange clears the flag whatever the comparison gives, so a redo always restores.
        // The first run restores too if the state has moved on since the commit captured it.
        if (std::exchange (isFirstPerform, false) && afterState.isValid() && isSameState (capture(), afterState))
            return true;

        if (! afterState.isValid())
            return false;

        restore (afterState);
        return true;
    }

    bool undo() override
    {
        // On false, JUCE's manager clears its whole history.
        if (! beforeState.isValid())
            return false;

        restore (beforeState);
        return true;
    }

    // One unit per step, so the manager's limit counts steps, not tree sizes.
    int getSizeInUnits() override { return 1; }

private:
    const UndoHistory::CaptureState& capture;
    const UndoHistory::RestoreState& restore;
    const juce::ValueTree beforeState, afterState;
    bool isFirstPerform = true;
};
} // namespace

UndoHistory::UndoHistory (CaptureState captureFullState, RestoreState restoreFullState)
    : captureState (std::move (captureFullState)), restoreState (std::move (restoreFullState))
{
}

void UndoHistory::beginUndoTransaction (const juce::String& transactionName)
{
    const juce::ScopedLock scope (lock);
    if (isPerformingUndoRedo || undoTransactionOpen)
        return;

    undoManager.beginNewTransaction (transactionName);
    pendingUndoState = captureState().createCopy();
    undoTransactionOpen = true;
}

void UndoHistory::commitUndoTransactionIfNeeded()
{
    const juce::ScopedLock scope (lock);
    if (! undoTransactionOpen)
        return;

    const auto before = pendingUndoState.createCopy();
    // Closed before the checks below, so an early return leaves nothing open.
    dropOpenTransaction();
    if (! before.isValid())
        return;

    const auto after = captureState().createCopy();
    if (isSameState (before, after))
        return;

    undoManager.perform (new FullStateUndoAction (captureState, restoreState, before, after));
}

bool UndoHistory::canUndo() const
{
    const juce::ScopedLock scope (lock);
    return undoManager.canUndo();
}

bool UndoHistory::canRedo() const
{
    const juce::ScopedLock scope (lock);
    return undoManager.canRedo();
}

void UndoHistory::performUndo() { step (&juce::UndoManager::undo, &juce::UndoManager::canUndo); }
void UndoHistory::performRedo() { step (&juce::UndoManager::redo, &juce::UndoManager::canRedo); }

void UndoHistory::step (bool (juce::UndoManager::*move)(), bool (juce::UndoManager::*isPossible)() const)
{
    const juce::ScopedLock scope (lock);
    // Returning here leaves an open transaction as it was.
    if (! (undoManager.*isPossible)() || isPerformingUndoRedo)
        return;

    // While set, a begin or a nested step from the restore's notifications returns at once.
    const juce::ScopedValueSetter<bool> performing (isPerformingUndoRedo, true);
    dropOpenTransaction();
    (undoManager.*move)();
}

void UndoHistory::restoreAndClear (const std::function<void()>& restore)
{
    const juce::ScopedLock scope (lock);
    // Restore runs first, so steps its notifications file are cleared as well.
    restore();
    dropOpenTransaction();
    undoManager.clearUndoHistory();
}

void UndoHistory::dropOpenTransaction()
{
    pendingUndoState = {};
    undoTransactionOpen = false;
}
