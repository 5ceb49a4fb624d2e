/*
 * Checks the text of the knobs' value labels in both directions: a value formatted by knob name,
 * and typed text parsed back to a number. On a panel it then commits text through a label, which
 * must reach the processor's parameter as a single undo step or leave it untouched. The last tests
 * open a label's own editor, to check which characters it takes and that a tick keeps its text.
 */
#include "UiTestHelpers.h"

#include "ui/editor/ValueText.h"

namespace
{
using namespace vantrel::testing;

// The sign goes by the rounded value: 0.04 and -0.04 both round to 0.0 and show neither plus nor
// minus. A name such as "other" gets a bare number, so 1.26 gives 1.3.
TEST (ValueText, FormatsByKnobName)
{
    const struct
    {
        const char* knob;
        double value;
        const char* text;
    } cases[] {
        { "attack", 5.0, "+5.0 dB" },
        { "sustain", -2.5, "-2.5 dB" },
        { "output", 0.0, "0.0 dB" },
        { "output", 0.04, "0.0 dB" },
        { "output", -0.04, "0.0 dB" },
        { "attack", 12.0, "+12.0 dB" },
        { "sensitivity", 60.0, "60.0%" },
        { "punch", 0.0, "0.0%" },
        { "clip", 25.26, "25.3%" },
        { "mix", 100.0, "100.0%" },
        { "other", 1.26, "1.3" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantrel::formatValueText (c.knob, c.value), c.text) << c.knob << " " << c.value;
}

// Blanks are dropped wherever they stand, so " 1 2 . 5 " reads as 12.5. Text without a digit gives
// nullopt instead of 0, which would be a real value.
TEST (ValueText, ReadsTypedNumbers)
{
    const struct
    {
        const char* typed;
        std::optional<double> value;
    } cases[] {
        { "+3.5 dB", 3.5 },
        { "-7db", -7.0 },
        { "4 DB junk", 4.0 },
        { "40%", 40.0 },
        { " 1 2 . 5 ", 12.5 },
        { "\t-0.5\t", -0.5 },
        { ".5", 0.5 },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "dB", std::nullopt },
        { "%", std::nullopt },
        { "+", std::nullopt },
        { "-", std::nullopt },
        { ".", std::nullopt },
        { "+-.", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantrel::parseTypedValue (c.typed), c.value) << "'" << c.typed << "'";
}

struct TypedEntry : public PanelFixture
{
    // Calls the label's commit callback directly, without opening an editor, so the editor's
    // character filter plays no part here.
    void type (const char* knobTitle, const juce::String& text)
    {
        auto& label = findControl<VantrelGUI::EditableValueLabel> (panel, juce::String (knobTitle) + " Value");
        label.onCommit (text);
    }
};

TEST_F (TypedEntry, ATypedValueSetsTheParameterInOneStep)
{
    const struct
    {
        const char* knob;
        const char* parameter;
        const char* typed;
        float expected;
    } cases[] {
        { "Attack", "attack", "+3.5 dB", 3.5f },
        { "Mix", "mix", "40%", 40.0f },
        { "Output", "output", "99", 12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto before = rawValue (processor, c.parameter);
        type (c.knob, c.typed);
        EXPECT_FLOAT_EQ (rawValue (processor, c.parameter), c.expected);

        // One undo must bring back the earlier value and leave nothing more to undo, which also
        // gives the next row an empty history.
        ASSERT_TRUE (processor.canUndo());
        processor.performUndo();
        EXPECT_FLOAT_EQ (rawValue (processor, c.parameter), before);
        EXPECT_FALSE (processor.canUndo());
    }
}

TEST_F (TypedEntry, TextsThatNameNoNewValueChangeNothing)
{
    // Attack stands at 5 dB, so the first two texts parse to the present value and the others to
    // nothing; neither kind may leave an undo step.
    for (const auto* typed : { "5.0 dB", "+5", "", " ", "+", "-", ".", "dB" })
    {
        type ("Attack", typed);
        EXPECT_FLOAT_EQ (rawValue (processor, "attack"), 5.0f) << "'" << typed << "'";
        EXPECT_FALSE (processor.canUndo()) << "'" << typed << "'";
    }
}

TEST_F (TypedEntry, TheEditorAcceptsOnlyNumberCharacters)
{
    auto& label = findControl<VantrelGUI::EditableValueLabel> (panel, "Attack Value");
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    editor->setText ({});
    editor->insertTextAtCaret ("x-1a2.5 dBq%");
    EXPECT_EQ (editor->getText(), "-12.5 dB%");
}

// The timer must not rewrite a label the user is typing into.
TEST_F (TypedEntry, ARefreshLeavesALabelBeingEditedAlone)
{
    auto& label = findControl<VantrelGUI::EditableValueLabel> (panel, "Attack Value");
    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText ("7");

    processor.setParamValue ("attack", 2.0f);
    tick (panel);

    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "7");
}
} // namespace
