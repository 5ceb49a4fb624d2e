/*
 * Drives the processor's undo history through begin, set and commit calls and checks what undo and
 * redo bring back: parameter values, the preset name with its modified mark, and the window size.
 * Most steps go through drag, which opens a step, sets one parameter to each value in turn and
 * closes the step; a test that needs a step left open or begun twice makes the calls itself. Every
 * processor is made inside its test, so no history carries over. Values expected after an undo,
 * such as 5 for attack, are the ones a new processor starts with.
 */
#include "StateHelpers.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
// A knob drag as the editor performs it: one step around every value the knob passes.
void drag (VantrelAudioProcessor& processor, const char* id, std::initializer_list<float> values)
{
    processor.beginUndoTransaction ("Edit Vantrel");
    // An empty list sets nothing, so the step opens and closes around no change; the "no movement"
    // row below relies on this.
    for (auto value : values)
        processor.setParamValue (id, value);
    processor.commitUndoTransactionIfNeeded();
}

TEST (UndoHistory, UndoAndRedoOfADragRestoreTheValuesAndThePresetRecord)
{
    VantrelAudioProcessor processor;
    // Recorded as unmodified, so the star seen after the drag can only come from the drag.
    processor.setCurrentPresetInfo ("Bass Knock", false, false);
    drag (processor, "attack", { 2.0f, 6.5f });
    ASSERT_TRUE (processor.canUndo());
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Bass Knock *");

    processor.performUndo();
    // Undo goes back to 5, the value before the step, not to 2, which the drag only passed on its
    // way to 6.5.
    EXPECT_EQ (plainValue (processor, "attack"), 5.0f);
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Bass Knock");
    EXPECT_FALSE (processor.canUndo());
    EXPECT_TRUE (processor.canRedo());

    processor.performRedo();
    EXPECT_EQ (plainValue (processor, "attack"), 6.5f);
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Bass Knock *");
    EXPECT_TRUE (processor.canUndo());
    EXPECT_FALSE (processor.canRedo());
}

TEST (UndoHistory, AStepIsRecordedOnlyWhenTheWholeStateChanged)
{
    struct Row { const char* name; bool modifiedBefore; std::initializer_list<float> values; bool recorded; };
    // The two rows that end where they began differ only in modifiedBefore. Passing 9 marks the
    // preset modified, so with an unmodified preset the state at commit still differs and a step
    // is recorded; with one already marked nothing differs and none is.
    const Row table[] {
        { "no movement", false, {}, false },
        { "set to the value it had", true, { 5.0f }, false },
        { "back to where it began, already modified", true, { 9.0f, 5.0f }, false },
        { "back to where it began, marking the preset modified", false, { 9.0f, 5.0f }, true },
        { "a new value", true, { 9.0f }, true },
    };

    for (const auto& row : table)
    {
        VantrelAudioProcessor processor;
        processor.setCurrentPresetInfo ("Snare Snap", false, row.modifiedBefore);
        drag (processor, "attack", row.values);
        EXPECT_EQ (processor.canUndo(), row.recorded) << row.name;
    }
}

TEST (UndoHistory, ASecondBeginIsAbsorbedIntoTheOpenStep)
{
    VantrelAudioProcessor processor;
    processor.beginUndoTransaction ("Edit Vantrel");
    processor.setParamValue ("attack", 1.0f);
    processor.beginUndoTransaction ("Change Mode");
    processor.setParamValue ("mode", 0.0f);
    processor.commitUndoTransactionIfNeeded();
    processor.commitUndoTransactionIfNeeded();

    // One undo takes back both changes and leaves nothing to undo, so the second begin opened no
    // step of its own.
    processor.performUndo();
    EXPECT_EQ (plainValue (processor, "attack"), 5.0f);
    EXPECT_EQ (plainValue (processor, "mode"), 1.0f);
    EXPECT_FALSE (processor.canUndo());
}

TEST (UndoHistory, UndoDuringAnOpenStepDropsItSoItsEndRecordsNothing)
{
    VantrelAudioProcessor processor;
    drag (processor, "sustain", { 4.0f });

    processor.beginUndoTransaction ("Edit Vantrel");
    processor.setParamValue ("mix", 30.0f);
    // Takes back the open step and the recorded drag together: mix returns to 100 and sustain to
    // -2.5.
    processor.performUndo();
    EXPECT_EQ (plainValue (processor, "sustain"), -2.5f);
    EXPECT_EQ (plainValue (processor, "mix"), 100.0f);

    // The knob may still be moving when undo arrives. If this late value and the commit recorded a
    // step, the redo step would be lost.
    processor.setParamValue ("mix", 40.0f);
    processor.commitUndoTransactionIfNeeded();
    EXPECT_FALSE (processor.canUndo());
    EXPECT_TRUE (processor.canRedo());
}

TEST (UndoHistory, ANewStepDiscardsTheRedoSteps)
{
    VantrelAudioProcessor processor;
    drag (processor, "punch", { 70.0f });
    processor.performUndo();
    drag (processor, "clip", { 70.0f });
    EXPECT_FALSE (processor.canRedo());

    processor.performUndo();
    EXPECT_EQ (plainValue (processor, "punch"), 30.0f);
    EXPECT_FALSE (processor.canUndo());
}

TEST (UndoHistory, UndoAndRedoWithNothingThereChangeNothing)
{
    VantrelAudioProcessor processor;
    processor.setParamValue ("output", 3.0f);
    const auto before = processor.createFullState();
    processor.performUndo();
    processor.performRedo();
    processor.commitUndoTransactionIfNeeded();
    EXPECT_TRUE (processor.createFullState().isEquivalentTo (before));
    EXPECT_FALSE (processor.canUndo());
}

TEST (UndoHistory, TheWindowSizeTravelsWithTheSteps)
{
    VantrelAudioProcessor processor;
    processor.setSavedWindowSize ({ 1000.0f, 645.0f, true });
    processor.beginUndoTransaction ("Edit Vantrel");
    // No parameter moves in this step, so the window size alone has to be enough for it to be
    // recorded.
    processor.setSavedWindowSize ({ 1200.0f, 774.0f, true });
    processor.commitUndoTransactionIfNeeded();

    processor.performUndo();
    EXPECT_EQ (processor.getSavedWindowSize().width, 1000.0f);
    EXPECT_EQ (processor.getSavedWindowSize().height, 645.0f);
}

TEST (UndoHistory, LoadingAStateFromTheHostLeavesNothingToUndoOrRedo)
{
    VantrelAudioProcessor source;
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    VantrelAudioProcessor processor;
    drag (processor, "attack", { 1.0f });
    drag (processor, "attack", { 2.0f });
    processor.performUndo();
    // By now there is one step to undo, one to redo and one still open, so the restore has each
    // kind to clear.
    processor.beginUndoTransaction ("Edit Vantrel");
    processor.setParamValue ("mix", 10.0f);

    restoreBlob (processor, blob);
    EXPECT_FALSE (processor.canUndo());
    EXPECT_FALSE (processor.canRedo());

    processor.commitUndoTransactionIfNeeded();
    EXPECT_FALSE (processor.canUndo());
}
} // namespace
} // namespace vantrel::testing
