/*
 * Checks the panel's knobs, buttons, labels and badge against a real processor, without a display
 * or real input. Mouse events are built by hand and passed to a knob, and buttons are worked by
 * calling their onClick directly, so what is tested is the panel's own handlers. Changes made from
 * the processor's side are shown only after tick, which the tests call in place of waiting for the
 * timer. Many tests end a change with expectOneStep, which leaves that change undone, so the next
 * one starts from the earlier value. The last fixture sends undo and redo keys to the whole
 * editor.
 */
#include "UiTestHelpers.h"
#include "support/HostGestures.h"

#include <set>
#include <string>

namespace
{
using namespace vantrel::testing;
using vantrel::Knob;

struct PanelControls : public PanelFixture
{
    Knob& knob (const char* title) { return findControl<Knob> (panel, title); }

    // A press at the knob's centre, drags through `moves` (offsets from the press, with
    // their modifiers) and a release.
    void drag (Knob& target, std::initializer_list<std::pair<juce::Point<float>, juce::ModifierKeys>> moves)
    {
        const auto start = target.getLocalBounds().getCentre().toFloat();
        // The handlers are called directly, so neither focus nor a window is needed. Offsets are
        // measured from the press, not from the last drag, and a negative y is upwards, which
        // raises the value.
        target.mouseDown (mouseEvent (target, start, start));
        for (const auto& [offset, mods] : moves)
            target.mouseDrag (mouseEvent (target, start + offset, start, mods));
        // The release is reported at the press point whatever the last drag was. The value has to
        // come from the drags alone, or each test using this would see the knob jump back.
        target.mouseUp (mouseEvent (target, start, start));
    }

    // Exactly one step: one undo empties the history.
    void expectOneStep()
    {
        // A failed ASSERT returns from this helper only. Without it, an undo with nothing to undo
        // would let the checks below pass.
        ASSERT_TRUE (processor.canUndo());
        const auto after = processor.createFullState();
        processor.performUndo();
        EXPECT_FALSE (processor.canUndo());
        processor.performRedo();
        // Compares the whole state, not just the parameter that moved, so redo has to bring back
        // everything the step covered.
        EXPECT_TRUE (processor.createFullState().isEquivalentTo (after));
        // Undone once more on purpose: callers then check the value from before the step, or go
        // straight on to another change with nothing left to undo.
        processor.performUndo();
    }
};

// No modifier held; a knob moves at full speed.
const juce::ModifierKeys plain;
// Ctrl on Linux and Windows, Cmd on macOS.
const juce::ModifierKeys fine { juce::ModifierKeys::commandModifier };

// A press and release, or a drag back to the start once the preset is already marked as
// modified: the whole state is as before, so nothing is recorded.
TEST_F (PanelControls, AKnobGestureThatEndsWhereItBeganRecordsNoStep)
{
    drag (knob ("Attack"), {});
    EXPECT_FALSE (processor.canUndo());

    // Marks the preset as modified beforehand, so the drag doesn't differ from the start by that
    // mark. The write is made outside a transaction and so adds no step of its own.
    processor.setParamValue ("clip", 30.0f);
    drag (knob ("Attack"), { { { 0.0f, -40.0f }, plain }, { { 0.0f, 0.0f }, plain } });
    EXPECT_FLOAT_EQ (rawValue (processor, "attack"), 5.0f);
    EXPECT_FALSE (processor.canUndo());
}

// Two drag events and one release make one step, so a single undo goes back to 5 and not to the
// value at the first event.
TEST_F (PanelControls, AKnobDragIsOneStepThatUndoAndRedoRestore)
{
    drag (knob ("Attack"), { { { 0.0f, -10.0f }, plain }, { { 0.0f, -50.0f }, plain } });
    const auto moved = rawValue (processor, "attack");
    // The full 24 dB range takes 250 pixels, so 50 pixels give 4.8 dB and the knob ends near 9.8.
    // The first event, at 10 pixels, adds nothing, as offsets count from the press.
    EXPECT_NEAR (moved, 5.0f + 24.0f * 50.0f / 250.0f, 0.011f);

    processor.performUndo();
    EXPECT_FLOAT_EQ (rawValue (processor, "attack"), 5.0f);
    EXPECT_FALSE (processor.canUndo());
    processor.performRedo();
    EXPECT_FLOAT_EQ (rawValue (processor, "attack"), moved);
}

// A tenth of the speed while the modifier is held, and no jump when it changes mid-drag.
TEST_F (PanelControls, CtrlDragIsFineAndSwitchesWithoutAJump)
{
    // At full speed 25 pixels are 2.4 dB, and in fine mode 0.24. Both mixed cases therefore come
    // to 2.64 in either order; a knob that applied the new speed to the whole distance would give
    // 0.48 or 4.8 instead.
    const struct
    {
        const char* name;
        std::vector<std::pair<juce::Point<float>, juce::ModifierKeys>> moves;
        float expectedChange;
    } cases[] {
        { "fine all the way", { { { 0.0f, -50.0f }, fine } }, 0.48f },
        { "coarse then fine", { { { 0.0f, -25.0f }, plain }, { { 0.0f, -50.0f }, fine } }, 2.4f + 0.24f },
        { "fine then coarse", { { { 0.0f, -25.0f }, fine }, { { 0.0f, -50.0f }, plain } }, 0.24f + 2.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starting from 0 makes the value read at the end the change itself.
        processor.setParamValue ("attack", 0.0f);
        auto& attack = knob ("Attack");
        const auto start = attack.getLocalBounds().getCentre().toFloat();
        attack.mouseDown (mouseEvent (attack, start, start));
        for (const auto& [offset, mods] : c.moves)
            attack.mouseDrag (mouseEvent (attack, start + offset, start, mods));
        attack.mouseUp (mouseEvent (attack, start + c.moves.back().first, start));
        EXPECT_NEAR (rawValue (processor, "attack"), c.expectedChange, 0.011f);
    }
}

TEST_F (PanelControls, DoubleClickResetsToTheDefaultInOneStep)
{
    // Written outside a transaction, so the 40 is where the reset's step starts and not a step
    // itself.
    processor.setParamValue ("mix", 40.0f);
    auto& mix = knob ("Mix");
    const auto centre = mix.getLocalBounds().getCentre().toFloat();
    mix.mouseDoubleClick (mouseEvent (mix, centre, centre, {}, 2));

    EXPECT_FLOAT_EQ (rawValue (processor, "mix"), 100.0f);
    expectOneStep();
    // Holds because expectOneStep ends with an undo.
    EXPECT_FLOAT_EQ (rawValue (processor, "mix"), 40.0f);
}

// A notch lands on the next mark of the grid the label shows, 0.5 dB or 1 %, or 0.1 with
// the modifier, from a value between marks too; notches in quick succession are one step.
TEST_F (PanelControls, WheelNotchesLandOnTheValuesGridAndATurnIsOneUndoStep)
{
    // From -9.03 one notch up gives -9.0 and not -8.53, and one down gives -9.5. The last case
    // reaches the top of the range: from 11.8 the first notch gives 12.0 and the other two add
    // nothing.
    const struct
    {
        const char* knob;
        float start;
        juce::ModifierKeys mods;
        int notches;
        float expected;
    } cases[] {
        { "Attack", -9.0f, plain, 3, -7.5f },
        { "Attack", -9.03f, plain, 1, -9.0f },
        { "Attack", -9.03f, plain, -1, -9.5f },
        { "Attack", 5.0f, fine, 1, 5.1f },
        { "Attack", 7.1f, fine, -2, 6.9f },
        { "Mix", 40.0f, plain, -2, 38.0f },
        { "Mix", 40.5f, plain, 1, 41.0f },
        { "Mix", 40.0f, fine, 1, 40.1f },
        { "Output", 11.8f, plain, 3, 12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob) + " from " + juce::String (c.start) + ", " + juce::String (c.notches) + " notches");
        // The ids are the knobs' titles in lower case, which holds for the three used here. The id
        // points into this string, so the string has to outlive it.
        const auto name = juce::String (c.knob).toLowerCase();
        const auto* id = name.toRawUTF8();
        processor.setParamValue (id, c.start);
        auto& target = knob (c.knob);
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = c.notches > 0 ? 0.2f : -0.2f;
        for (int n = 0; n < std::abs (c.notches); ++n)
            target.mouseWheelMove (mouseEvent (target, centre, centre, c.mods), wheel);

        EXPECT_NEAR (rawValue (processor, id), c.expected, 0.0001f);
        // A turn has no release to end it, so the step is closed only once the notches have
        // stopped for a while. The message loop has to run for that to happen, and expectOneStep
        // would fail if called straight away.
        EXPECT_TRUE (runMessagesUntil ([this] { return processor.canUndo(); })) << "the turn never ended";
        expectOneStep();
        // Undo returns to the exact start, such as -9.03, and not to the nearest mark.
        EXPECT_FLOAT_EQ (rawValue (processor, id), c.start);
    }
}

// The knob's text conversions work both ways, sign and unit included. Text without a number gives
// the current value, so a slip while typing changes nothing.
TEST_F (PanelControls, ScreenReadersHearTheLabelsText)
{
    auto& attack = knob ("Attack");
    EXPECT_EQ (attack.getTextFromValue (-3.5), "-3.5 dB");
    EXPECT_DOUBLE_EQ (attack.getValueFromText ("+2 dB"), 2.0);
    EXPECT_DOUBLE_EQ (attack.getValueFromText ("+"), attack.getValue());
}

// The first three clicks are on keys already chosen by default and have to leave the history
// empty. Each later click moves its parameter and is undone by expectOneStep, so the next one is
// again alone in the history.
TEST_F (PanelControls, TogglesRecordAStepOnlyWhenTheValueMoves)
{
    findControl<juce::TextButton> (panel, "Focus Full").onClick();
    findControl<juce::TextButton> (panel, "Mode Punch").onClick();
    findControl<juce::TextButton> (panel, "Stereo Dual").onClick();
    EXPECT_FALSE (processor.canUndo());

    findControl<juce::TextButton> (panel, "Focus High").onClick();
    EXPECT_FLOAT_EQ (rawValue (processor, "focus"), 2.0f);
    expectOneStep();

    findControl<juce::TextButton> (panel, "Mode Smooth").onClick();
    EXPECT_FLOAT_EQ (rawValue (processor, "mode"), 2.0f);
    expectOneStep();

    findControl<juce::TextButton> (panel, "Stereo Mid").onClick();
    EXPECT_FLOAT_EQ (rawValue (processor, "stereo"), 2.0f);
    expectOneStep();
}

TEST_F (PanelControls, EachListenSegmentIsOneStepAndLightsForWhatIsHeard)
{
    findControl<juce::TextButton> (panel, "Listen Output").onClick();
    EXPECT_FALSE (processor.canUndo());

    const struct { const char* title; float value; } segments[] {
        { "Listen Delta", 1.0f }, { "Listen Transient", 2.0f }, { "Listen Sustain", 3.0f },
    };
    for (const auto& segment : segments)
    {
        SCOPED_TRACE (segment.title);
        auto& button = findControl<juce::TextButton> (panel, segment.title);
        button.onClick();
        EXPECT_FLOAT_EQ (rawValue (processor, "listen"), segment.value);
        // Read straight after the click with no tick between, so the lit key has to follow the
        // click itself and not the timer.
        EXPECT_TRUE (button.getToggleState());
        EXPECT_FALSE (findControl<juce::TextButton> (panel, "Listen Output").getToggleState());
        expectOneStep();
        // Back at Output after the helper's undo, so each segment is reached from there and not
        // from the one before it.
        EXPECT_FLOAT_EQ (rawValue (processor, "listen"), 0.0f);
    }
}

// The view is what the user looks at, not an edit: no step, and undo leaves it; a host's load
// brings back the view its document saved.
TEST_F (PanelControls, TheViewTabsSwitchTheDisplayWithoutAnUndoStep)
{
    auto& live = findControl<juce::TextButton> (panel, "Live View");
    auto& response = findControl<juce::TextButton> (panel, "Response View");
    EXPECT_TRUE (response.getToggleState());

    // A real edit, made just before the view changes. It gives the undo below something to take
    // back, which shows that the view stays live even then.
    findControl<juce::TextButton> (panel, "Focus High").onClick();
    live.onClick();
    EXPECT_EQ (processor.getDisplayView(), vantrel::DisplayView::live);
    EXPECT_TRUE (live.getToggleState());
    EXPECT_FALSE (response.getToggleState());
    expectOneStep();
    EXPECT_EQ (processor.getDisplayView(), vantrel::DisplayView::live);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // Moves away from the saved view, as otherwise the load would have nothing to bring back.
    response.onClick();
    EXPECT_EQ (processor.getDisplayView(), vantrel::DisplayView::response);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    // Loading changes only the processor; the tabs follow on the tick.
    tick (panel);
    EXPECT_TRUE (live.getToggleState());
}

// What a host's session brings back shows without any click, on the panel's next tick.
TEST_F (PanelControls, TheQualityBadgeShowsAndNamesTheQualityAHostLoads)
{
    // Found once and kept. The badge's title changes with the quality, so a later search for "HQ"
    // would miss it while it reads "MAX".
    const auto& badge = findControl<juce::Component> (panel, "HQ");
    EXPECT_FALSE (badge.isVisible());

    // The session comes from a second processor, so the one under test learns of the quality only
    // by loading it.
    const auto sessionIn = [] (vantrel::Quality quality)
    {
        VantrelAudioProcessor saved;
        saved.setQuality (quality);
        juce::MemoryBlock blob;
        saved.getStateInformation (blob);
        return blob;
    };
    // The order covers the badge appearing, hiding, coming back under another name and being
    // renamed while it shows.
    for (const auto& [quality, title] : { std::pair (vantrel::Quality::hq, "HQ"), std::pair (vantrel::Quality::standard, ""),
                                          std::pair (vantrel::Quality::max, "MAX"), std::pair (vantrel::Quality::hq, "HQ") })
    {
        const auto blob = sessionIn (quality);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        tick (panel);
        EXPECT_EQ (badge.isVisible(), quality != vantrel::Quality::standard);
        // For standard quality only the hiding is checked, and the title is left open.
        if (badge.isVisible())
        {
            EXPECT_EQ (badge.getTitle(), title);
        }
    }
}

TEST_F (PanelControls, PowerClicksToggleInOneStepEach)
{
    auto& power = findControl<juce::Button> (panel, "Power");
    power.onClick();
    EXPECT_FLOAT_EQ (rawValue (processor, "power"), 0.0f);
    EXPECT_FALSE (power.getToggleState());
    expectOneStep();
    EXPECT_FLOAT_EQ (rawValue (processor, "power"), 1.0f);
}

// The attachment answers the write by setting the switch, which calls the click handler again;
// that second call must not toggle the parameter back.
TEST_F (PanelControls, APowerClickWritesThePowerParameterOnce)
{
    // Counts value changes at the parameter itself, since the final value alone would not show
    // extra writes that cancel out. Three toggles, for example, also end at 0.
    struct WriteCounter : juce::AudioProcessorParameter::Listener
    {
        int writes = 0;
        void parameterValueChanged (int, float) override { ++writes; }
        void parameterGestureChanged (int, bool) override {}
    } counter;

    auto* parameter = processor.getParameterState().getParameter ("power");
    parameter->addListener (&counter);
    findControl<juce::Button> (panel, "Power").onClick();
    // Removed as soon as the click is done, as the counter is a local and the parameter outlives
    // it.
    parameter->removeListener (&counter);

    EXPECT_EQ (counter.writes, 1);
    EXPECT_FLOAT_EQ (rawValue (processor, "power"), 0.0f);
}

// Touch and latch automation record a value only inside a gesture, and a gesture left open
// holds the host's automation for good: every parameter an action moves is heard as
// begin, value, end, and no other is heard at all.
TEST_F (PanelControls, EveryChangeReachesTheHostAsBeginValueEndOnTheParametersItMoves)
{
    // Saves a preset with attack -7 and mix 40, then sets both to other values, so that loading it
    // later has something to move.
    processor.setParamValue ("attack", -7.0f);
    processor.setParamValue ("mix", 40.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Gestures"));
    processor.setParamValue ("attack", 5.0f);
    processor.setParamValue ("mix", 100.0f);

    const auto click = [this] (const char* title) { return [this, title] { findControl<juce::Button> (panel, title).onClick(); }; };
    // The order matters: the undo takes back the power click before it, the redo repeats it, and
    // the next undo takes back the preset's load. A case put between them would change what these
    // act on.
    const struct
    {
        const char* action;
        std::function<void()> perform;
        const char* moves; // one of the parameters it moves
    } cases[] {
        { "a mode toggle", click ("Mode Smooth"), "mode" },
        { "a focus toggle", click ("Focus High"), "focus" },
        { "a stereo key", click ("Stereo Side"), "stereo" },
        { "a listen segment", click ("Listen Delta"), "listen" },
        { "the power button", click ("Power"), "power" },
        { "an undo", [this] { processor.performUndo(); }, "power" },
        { "a redo", [this] { processor.performRedo(); }, "power" },
        { "a user preset", [this] { ASSERT_TRUE (processor.loadUserPreset ("Gestures")); }, "attack" },
        { "an undo of the preset", [this] { processor.performUndo(); }, "mix" },
        { "a factory preset", [this] { processor.applyFactoryPreset (processor.getFactoryPresetNames()[1]); }, "sustain" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        const auto heard = hearAction (processor, c.perform);
        for (size_t k = 0; k < heard.heard.size(); ++k)
        {
            const juce::String id = vantrel::parameterTable[k].id;
            // Guards against an action that did nothing, which would pass the check below with
            // every parameter silent.
            EXPECT_TRUE (heard.moved (k) || id != c.moves) << id << " did not move";
            // Checked for the whole table: a second value inside the gesture, or a gesture around
            // a parameter that didn't move, fails as well.
            EXPECT_EQ (heard.heard[k], heard.moved (k) ? "bve" : "") << id;
        }
    }
}

// Sets the parameters from outside, as a host would, and expects exactly one key lit in each row
// after a tick. The focus keys count from Low at 0 to High at 2, the reverse of their Tab order.
TEST_F (PanelControls, TheTimerShowsHostChangesOnTogglesAndLabels)
{
    processor.setParamValue ("focus", 0.0f);
    processor.setParamValue ("mode", 2.0f);
    processor.setParamValue ("stereo", 1.0f);
    processor.setParamValue ("output", -3.5f);
    tick (panel);

    const struct
    {
        const char* title;
        bool on;
    } toggles[] {
        { "Focus Low", true }, { "Focus Full", false }, { "Focus High", false },
        { "Mode Tight", false }, { "Mode Punch", false }, { "Mode Smooth", true },
        { "Stereo Dual", false }, { "Stereo Linked", true }, { "Stereo Mid", false }, { "Stereo Side", false },
    };
    for (const auto& t : toggles)
        EXPECT_EQ (findControl<juce::TextButton> (panel, t.title).getToggleState(), t.on) << t.title;

    EXPECT_EQ (findControl<juce::Label> (panel, "Output Value").getText(), "-3.5 dB");
}

TEST_F (PanelControls, PowerOffHidesTheValueLabelsButTheKnobsStayUsable)
{
    processor.setParamValue ("power", 0.0f);
    tick (panel);
    EXPECT_FALSE (findControl<juce::Label> (panel, "Attack Value").isVisible());

    // Power off hides labels but doesn't disable knobs, so an upward drag still has to change the
    // value.
    drag (knob ("Punch"), { { { 0.0f, -25.0f }, plain } });
    EXPECT_GT (rawValue (processor, "punch"), 30.0f);

    processor.setParamValue ("power", 1.0f);
    tick (panel);
    EXPECT_TRUE (findControl<juce::Label> (panel, "Attack Value").isVisible());
}

// Looks only at the panel's direct children of three types. The total of 32 makes sure none was
// skipped, so a control added to the panel has to be added to the sum as well.
TEST_F (PanelControls, EveryControlHasAnAccessibleTitle)
{
    auto controls = 0;
    for (auto* child : panel.getChildren())
        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
            || dynamic_cast<juce::Label*> (child) != nullptr)
        {
            EXPECT_TRUE (child->getTitle().isNotEmpty());
            ++controls;
        }
    // Knobs, value labels, the focus and mode toggles, the stereo keys, power, compare, the listen segments and the view tabs.
    EXPECT_EQ (controls, 7 + 7 + 6 + 4 + 1 + 1 + 4 + 2);
}

// What a screen reader is told: a row of keys is one choice with the selected key
// checked, the power and compare buttons are checked while on, and a knob reads as its label does.
TEST_F (PanelControls, ScreenReadersHearTheRoleAndTheStateOfEachControl)
{
    using juce::AccessibilityRole;
    // JUCE describes only components in a window.
    panel.addToDesktop (0);
    // The expected values are the panel's defaults. Power and Compare are plain buttons, not radio
    // buttons, since each stands alone and can be switched off again.
    const struct
    {
        const char* title;
        AccessibilityRole role;
        bool checked;
    } keys[] {
        { "Mode Punch", AccessibilityRole::radioButton, true },
        { "Mode Tight", AccessibilityRole::radioButton, false },
        { "Focus Full", AccessibilityRole::radioButton, true },
        { "Stereo Dual", AccessibilityRole::radioButton, true },
        { "Stereo Mid", AccessibilityRole::radioButton, false },
        { "Listen Output", AccessibilityRole::radioButton, true },
        { "Listen Delta", AccessibilityRole::radioButton, false },
        { "Response View", AccessibilityRole::radioButton, true },
        { "Power", AccessibilityRole::button, true },
        { "Compare", AccessibilityRole::button, false },
    };
    for (const auto& k : keys)
    {
        auto* handler = findControl<juce::Button> (panel, k.title).getAccessibilityHandler();
        ASSERT_NE (handler, nullptr) << k.title;
        EXPECT_EQ (handler->getRole(), k.role) << k.title;
        // Asked of unchecked keys too: a screen reader can then say that a key is not checked,
        // where otherwise it would have no state to tell.
        EXPECT_TRUE (handler->getCurrentState().isCheckable()) << k.title;
        EXPECT_EQ (handler->getCurrentState().isChecked(), k.checked) << k.title;
    }
    processor.setCompared (true);
    // The button takes up the new state on the tick, and its accessibility state follows from
    // that.
    tick (panel);
    EXPECT_TRUE (findControl<juce::Button> (panel, "Compare").getAccessibilityHandler()->getCurrentState().isChecked());

    auto* attack = knob ("Attack").getAccessibilityHandler();
    ASSERT_NE (attack, nullptr);
    EXPECT_EQ (attack->getRole(), AccessibilityRole::slider);
    EXPECT_EQ (attack->getTitle(), "Attack");
    EXPECT_EQ (attack->getValueInterface()->getCurrentValueAsString(), "+5.0 dB");
    EXPECT_TRUE (attack->getCurrentState().isFocusable());
    panel.removeFromDesktop();
}

// The editor keeps a reference to the processor, so it is declared second: it is then built after
// the processor and destroyed before it.
struct EditorKeys : public ::testing::Test
{
    VantrelAudioProcessor processor;
    VantrelAudioProcessorEditor editor { processor };
};

TEST_F (EditorKeys, UndoAndRedoKeys)
{
    using juce::ModifierKeys;
    const auto command = ModifierKeys::commandModifier;
    const struct
    {
        const char* name;
        juce::KeyPress key;
        bool undoes;
    } cases[] {
        { "Ctrl+Z", juce::KeyPress ('z', command, 0), true },
        { "Ctrl+Shift+Z", juce::KeyPress ('Z', command | ModifierKeys::shiftModifier, 0), false },
        { "Ctrl+Y", juce::KeyPress ('y', command, 0), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The transaction is opened and committed by hand, as setParamValue alone records no step.
        processor.beginUndoTransaction ("Edit Vantrel");
        processor.setParamValue ("clip", 70.0f);
        processor.commitUndoTransactionIfNeeded();
        // Redo needs a step that has been undone, so clip goes back to 25 before the key is
        // pressed and has to come out at 70.
        if (! c.undoes)
            processor.performUndo();

        EXPECT_TRUE (editor.keyPressed (c.key));
        EXPECT_FLOAT_EQ (rawValue (processor, "clip"), c.undoes ? 25.0f : 70.0f);
        // A redo case leaves clip at 70. Without this the next case's write of 70 would change
        // nothing, and there would be no step to undo or redo.
        processor.setParamValue ("clip", 25.0f);
    }

    // False means the key was not used, so JUCE passes it on: a plain z stays free for others.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('z', 0, 0)));
}
} // namespace
