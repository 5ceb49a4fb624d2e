#include "UiTestHelpers.h"

#include "ui/editor/ValueText.h"

namespace
{
using namespace vantrel::testing;

// The unit of the parameter with that id; an id of no parameter has none.
vantrel::ValueUnit unitOf (const char* id)
{
    const auto* parameter = vantrel::findParameter (id);
    return parameter != nullptr ? parameter->unit : vantrel::ValueUnit::none;
}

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
        EXPECT_EQ (vantrel::formatValueText (unitOf (c.knob), c.value), c.text) << c.knob << " " << c.value;
}

// What the user may type under a knob: a number in the knob's own unit, or nothing is set.
struct TypedText
{
    const char* knob;
    const char* typed;
    std::optional<double> value;
};

const TypedText typedTexts[] {
    { "attack", "+3.5 dB", 3.5 },
    { "attack", "-7db", -7.0 },
    { "attack", "4DB", 4.0 },
    { "attack", " -0.5 ", -0.5 },
    { "attack", " .5 ", 0.5 },
    { "attack", "2.", 2.0 },
    { "mix", "40%", 40.0 },
    { "mix", "40 %", 40.0 },
    { "mix", "12.5", 12.5 },
    // Where the comma is the decimal separator.
    { "attack", "3,5", 3.5 },
    { "attack", "-0,5 dB", -0.5 },
    { "mix", ",5%", 0.5 },
    { "mix", "1,2,3", std::nullopt },
    { "mix", "1.2,3", std::nullopt },
    { "attack", "", std::nullopt },
    { "attack", "   ", std::nullopt },
    { "attack", "dB", std::nullopt },
    { "mix", "%", std::nullopt },
    { "attack", "+", std::nullopt },
    { "attack", "-", std::nullopt },
    { "attack", ".", std::nullopt },
    { "attack", "+-.", std::nullopt },
    { "attack", "+-3", std::nullopt },
    { "attack", "--5", std::nullopt },
    { "attack", "..5", std::nullopt },
    { "attack", "1.2.3", std::nullopt },
    { "attack", "- 5", std::nullopt },
    { "attack", "d3", std::nullopt },
    { "attack", "4 DB junk", std::nullopt },
    { "attack", "3 dB dB", std::nullopt },
    { "attack", "3%", std::nullopt },
    { "mix", "b40%", std::nullopt },
    { "mix", "abc40x%", std::nullopt },
    { "mix", "1e9", std::nullopt },
    { "mix", "0x10", std::nullopt },
    { "mix", " 1 2 . 5 ", std::nullopt },
    { "mix", "40 dB", std::nullopt },
};

// Texts no key press puts under a knob of the panel: a tab moves the focus on, and every knob has a unit.
const TypedText untypableTexts[] {
    { "attack", "\t-0.5\t", -0.5 },
    { "other", "1.25", 1.25 },
    { "other", "1 dB", std::nullopt },
    { "other", "1%", std::nullopt },
};

TEST (ValueText, ReadsOnlyWellFormedNumbersInTheKnobsUnit)
{
    const auto expectReading = [] (const TypedText& c)
    {
        EXPECT_EQ (vantrel::parseTypedValue (unitOf (c.knob), c.typed), c.value) << c.knob << " '" << c.typed << "'";
    };
    std::for_each (std::begin (typedTexts), std::end (typedTexts), expectReading);
    std::for_each (std::begin (untypableTexts), std::end (untypableTexts), expectReading);
}

// The editor in a window of the host's, as the plug-in wrappers hold it: keys that reach
// no focused component go to that window, which takes none of them.
struct TypedEntry : public ::testing::Test
{
    void SetUp() override
    {
        window.setSize (editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible (editor);
        window.addToDesktop (0);
        window.setVisible (true);
        runQueuedMessages();
        editor.grabKeyboardFocus();
        ASSERT_TRUE (editor.hasKeyboardFocus (false));
    }

    void TearDown() override { window.removeFromDesktop(); }

    juce::Label& label (const juce::String& knob) { return findControl<juce::Label> (editor.getMainPanel(), knob + " Value"); }

    // A click on the label, then the keys of `text`, each sent to whatever has the focus.
    void startTyping (const juce::String& knob, const juce::String& text)
    {
        click (label (knob));
        for (const auto character : text)
            press (juce::KeyPress ((int) character, 0, character));
    }

    void type (const juce::String& knob, const juce::String& text, int closingKey = juce::KeyPress::returnKey)
    {
        startTyping (knob, text);
        press (juce::KeyPress (closingKey));
    }

    void click (juce::Component& target)
    {
        // A second after the last click, so that no two make a double click; released at once,
        // since JUCE takes a button held for long as a drag.
        static juce::int64 milliseconds = juce::Time::currentTimeMillis();
        milliseconds += 1000;
        const auto position = window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        for (const auto buttons : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, ++milliseconds);
        runQueuedMessages();
    }

    void press (const juce::KeyPress& key)
    {
        window.getPeer()->handleKeyPress (key);
        runQueuedMessages();
    }

    void pressUndo() { press (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)); }

    VantrelAudioProcessor processor;
    VantrelAudioProcessorEditor editor { processor };
    juce::Component window;
};

TEST_F (TypedEntry, ATypedValueSetsTheParameterInOneStepAndOtherTextsChangeNothing)
{
    for (const auto& c : typedTexts)
    {
        SCOPED_TRACE (juce::String (c.knob) + " '" + c.typed + "'");
        const auto before = rawValue (processor, c.knob);
        type (vantrel::findParameter (c.knob)->name, c.typed);
        EXPECT_FLOAT_EQ (rawValue (processor, c.knob), c.value.has_value() ? (float) *c.value : before);
        EXPECT_EQ (processor.canUndo(), c.value.has_value());

        if (processor.canUndo())
        {
            processor.performUndo();
            EXPECT_FLOAT_EQ (rawValue (processor, c.knob), before);
            EXPECT_FALSE (processor.canUndo());
        }
    }
}

TEST_F (TypedEntry, AValueBeyondTheRangeStopsAtItsEnd)
{
    type ("Output", "99");
    EXPECT_FLOAT_EQ (rawValue (processor, "output"), 12.0f);
}

TEST_F (TypedEntry, TheCurrentValueAddsNoStep)
{
    for (const auto* typed : { "5.0 dB", "+5", "5" })
    {
        type ("Attack", typed);
        EXPECT_FLOAT_EQ (rawValue (processor, "attack"), 5.0f) << "'" << typed << "'";
        EXPECT_FALSE (processor.canUndo()) << "'" << typed << "'";
    }
}

// Closing the label's editor with either key leaves the undo key working without a click:
// it takes back the typed value, or the step before when Escape dropped it.
TEST_F (TypedEntry, TheUndoKeyWorksAtOnceAfterTheEditorCloses)
{
    const struct
    {
        const char* name;
        int closingKey;
        bool commits;
    } cases[] {
        { "Return", juce::KeyPress::returnKey, true },
        { "Escape", juce::KeyPress::escapeKey, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto clipBefore = rawValue (processor, "clip");
        processor.beginUndoTransaction ("Edit Vantrel");
        processor.setParamValue ("clip", clipBefore + 10.0f);
        processor.commitUndoTransactionIfNeeded();

        type ("Attack", "9", c.closingKey);
        ASSERT_FALSE (label ("Attack").isBeingEdited());
        EXPECT_FLOAT_EQ (rawValue (processor, "attack"), c.commits ? 9.0f : 5.0f);

        pressUndo();
        EXPECT_FLOAT_EQ (rawValue (processor, "attack"), 5.0f);
        EXPECT_FLOAT_EQ (rawValue (processor, "clip"), c.commits ? clipBefore + 10.0f : clipBefore);
    }
}

// The timer must not rewrite a label the user is typing into.
TEST_F (TypedEntry, ARefreshLeavesALabelBeingEditedAlone)
{
    startTyping ("Attack", "7");
    processor.setParamValue ("attack", 2.0f);
    tick (editor.getMainPanel());

    ASSERT_NE (label ("Attack").getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label ("Attack").getCurrentTextEditor()->getText(), "7");
}
} // namespace
