/*
 * Drives the plugin's editor on an X display with synthesised keys and clicks, to check keyboard
 * focus, menus, knob keys, button rows and undo as a user meets them. Each input goes out through
 * the hosting helpers, and the message loop then runs for a moment so that the window manager and
 * the editor can react before anything is read. Results are read from the focused component's
 * title, the processor's plain values and its undo history. The titles are therefore the link
 * between test and panel, and have to match exactly.
 */
#include "ui/menubar/OnScreenFixture.h"

#include "ui/style/Palette.h"

namespace vantrel::testing
{
namespace
{
// The editor's window under a window manager, driven by nothing but real keys and clicks.
class KeyboardUnderAWindowManager : public OnScreenFixture
{
protected:
    // Gives the window time to appear and take the keyboard before the first key is sent.
    KeyboardUnderAWindowManager() { settle(); }

    // The condition is never true, so the message loop runs for the full time given. It suits
    // waits with no state to watch for; where there is one, the tests call runMessagesUntil with a
    // real condition.
    static void settle (int milliseconds = 200) { runMessagesUntil ([] { return false; }, milliseconds); }

    // Key names are X ones, such as "Page_Down". A failed ASSERT leaves only this helper, not the
    // test that called it, so the test goes on to its own checks.
    static void strike (const std::string& keyName, bool control = false, bool shift = false)
    {
        ASSERT_TRUE (hosting::pressKey (keyName, control, shift)) << "no X display with the XTest extension";
        settle();
    }

    // Gives "nothing" where no component has the focus, so a comparison fails with readable text
    // and no null is followed.
    static juce::String focusedTitle()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr ? focused->getTitle() : juce::String ("nothing");
    }

    // Tabs until the focus is on `title`; false if a whole round never reaches it.
    static bool tabTo (const juce::String& title)
    {
        // The title is tested before each key, so no Tab is sent if the focus is already there. A
        // round is the 32 stops of panelOrder, so 40 covers one from any start; a panel with more
        // than 40 stops would need a higher limit.
        for (int i = 0; i < 40 && focusedTitle() != title; ++i)
            strike ("Tab");
        return focusedTitle() == title;
    }

    // Clicks the middle of the control in screen coordinates, so the pointer has to reach it
    // through whatever windows are on top. The title is looked up under the editor only; menus are
    // handled by clickRow.
    void clickOn (const juce::String& title)
    {
        auto* control = findIn (editor, title);
        ASSERT_NE (control, nullptr) << "no control titled " << title;
        const auto centre = control->getScreenBounds().getCentre();
        ASSERT_TRUE (hosting::clickAt (centre.x, centre.y)) << "no X display with the XTest extension";
        settle();
    }

    // Clicks the row of the open menu once the menu shows it and takes clicks: it ignores
    // those in its first moments.
    void clickRow (const juce::String& text)
    {
        ASSERT_TRUE (runMessagesUntil ([&text] { return menuRow (text) != nullptr; })) << "no menu row " << text;
        settle (400);
        const auto centre = menuRow (text)->getScreenBounds().getCentre();
        ASSERT_TRUE (hosting::clickAt (centre.x, centre.y)) << "no X display with the XTest extension";
        settle();
    }

    // Depth first, in child order: a child's own title is tried before its descendants, and the
    // first match wins. The parent itself is not tested, and neither is visibility.
    static juce::Component* findIn (juce::Component& parent, const juce::String& title)
    {
        for (auto* child : parent.getChildren())
            if (auto* found = child->getTitle() == title ? child : findIn (*child, title))
                return found;
        return nullptr;
    }

    // Reads all the plain values and picks one by its place in parameterTable. The id has to be in
    // that table, as the index is not checked.
    float value (const char* id) const { return processor.getPlainValues().read()[(size_t) indexOf (id)]; }

    static int indexOf (const char* id)
    {
        for (size_t k = 0; k < parameterTable.size(); ++k)
            if (juce::String (parameterTable[k].id) == id)
                return (int) k;
        return -1;
    }

    // Counts the pixels of a snapshot that are exactly the focus colour; blended edge pixels don't
    // match. The tests only ask whether there are none or some, which works as long as nothing
    // else on the panel is painted in that colour.
    int ringPixels()
    {
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == palette::focus ? 1 : 0;
        return n;
    }
};

// The stops in the order Tab is expected to visit them, with every key of a row a stop of its own.
// A control added, renamed or moved in the focus order has to be changed here too.
const juce::StringArray panelOrder { "Previous Preset", "Next Preset", "Preset", "Save Preset", "A/B Switch", "Copy Slot", "Settings",
                                     "Listen Output", "Listen Delta", "Listen Transient", "Listen Sustain", "Power", "Compare",
                                     "Attack", "Sustain", "Sensitivity", "Response View", "Live View",
                                     "Focus High", "Focus Full", "Focus Low", "Mode Tight", "Mode Punch", "Mode Smooth",
                                     "Stereo Dual", "Stereo Linked", "Stereo Mid", "Stereo Side",
                                     "Punch", "Clip", "Mix", "Output" };

// One Tab more than there are stops: 33 presses for 32 titles, so the last has to land on
// "Previous Preset" again. From there Shift+Tab goes back over the seam to "Output" and then to
// "Mix".
TEST_F (KeyboardUnderAWindowManager, TabGoesRoundThePanelInItsOrderBothWaysFromTheMomentTheWindowOpens)
{
    EXPECT_EQ (ringPixels(), 0) << "a ring with nothing focused";

    juce::StringArray forwards;
    for (int i = 0; i <= panelOrder.size(); ++i)
    {
        strike ("Tab");
        forwards.add (focusedTitle());
    }
    auto expected = panelOrder;
    expected.add (panelOrder[0]);
    EXPECT_EQ (forwards, expected);
    EXPECT_GT (ringPixels(), 0) << "no ring round " << focusedTitle();

    strike ("Tab", false, true);
    EXPECT_EQ (focusedTitle(), panelOrder[panelOrder.size() - 1]) << "Shift+Tab from the first control";
    strike ("Tab", false, true);
    EXPECT_EQ (focusedTitle(), panelOrder[panelOrder.size() - 2]);
}

// As the Standalone app and many hosts hold it: inside a window of their own, which is
// what the window manager hands the keyboard to.
TEST_F (KeyboardUnderAWindowManager, InsideAHostsWindowTabReachesThePanelAtOnce)
{
    // The editor gives up its own desktop window first, as it is about to become a child of
    // another.
    editor.removeFromDesktop();
    juce::DocumentWindow window ("Host", juce::Colours::black, juce::DocumentWindow::closeButton);
    // The window doesn't own the editor, which belongs to the fixture and would otherwise be
    // deleted with the window.
    window.setContentNonOwned (&editor, true);
    window.setVisible (true);
    window.toFront (true);
    runMessagesUntil ([] { return false; }, 500);

    strike ("Tab");
    EXPECT_EQ (focusedTitle(), panelOrder[0]);
    // Lets go of the editor while both still exist, since the window is destroyed at the end of
    // this scope.
    window.clearContentComponent();
}

// A click on a menu's row hands the X focus to the menu's window; once the menu has gone the
// keys reach the panel again, chosen or dismissed, except a dialog's, which keep them.
TEST_F (KeyboardUnderAWindowManager, AfterAMenuClosesUnderTheMouseTheKeysReachThePanelAtOnce)
{
    const auto values = [this] { return processor.getPlainValues().read(); };
    const auto before = values();
    // Any preset would do whose values differ from those at the start; the ASSERT_NE below checks
    // that this one's do, as otherwise the undo would prove nothing.
    const auto factory = processor.getFactoryPresetNames()[1];
    clickOn ("Preset");
    clickRow (factory);
    ASSERT_NE (values(), before) << factory << " was not applied";
    strike ("z", true);
    EXPECT_EQ (values(), before) << "Ctrl+Z after choosing " << factory;

    // A scale chosen, and a click on a section's header, which keeps the menu open for Escape to dismiss.
    for (const auto* row : { "75%", "Display Size" })
    {
        SCOPED_TRACE (row);
        clickOn ("Settings");
        clickRow (row);
        // Escape is sent only if the row is still there. With the menu already gone, as after
        // "75%", the key would go to the panel instead.
        if (menuRow (row) != nullptr)
            strike ("Escape");
        ASSERT_EQ (menuRow (row), nullptr) << "the menu stayed open";
        strike ("Tab");
        EXPECT_EQ (focusedTitle(), "Listen Output") << "Tab from the settings button";
    }

    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    clickOn ("Preset");
    clickRow ("Kick");
    clickRow ("Delete");
    ASSERT_TRUE (runMessagesUntil ([] { return openDialogTitle() == "Delete Preset?"; }));
    strike ("Tab");
    EXPECT_TRUE (openDialog()->isParentOf (juce::Component::getCurrentlyFocusedComponent())) << "the dialog lost the keys to " << focusedTitle();
    pressEscape();
    EXPECT_EQ (presetFiles(), juce::StringArray { "Kick.xml" });
}

// Starting from 5 dB, arrows move by 0.5 and the page keys by 5, Home and End go to -12 and 12,
// and Delete and BackSpace return to 5. Left at -12 stays put, which shows that the range's end
// holds.
TEST_F (KeyboardUnderAWindowManager, KnobKeysStepJumpAndResetEachOneUndoStep)
{
    ASSERT_TRUE (tabTo ("Attack"));
    const struct
    {
        const char* key;
        float attackAfter;
    } keys[] { { "Up", 5.5f }, { "Right", 6.0f }, { "Down", 5.5f }, { "Page_Down", 0.5f }, { "Page_Up", 5.5f },
               { "Home", -12.0f }, { "Left", -12.0f }, { "End", 12.0f }, { "Delete", 5.0f }, { "Page_Up", 10.0f }, { "BackSpace", 5.0f } };

    ASSERT_FLOAT_EQ (value ("attack"), 5.0f);
    int moves = 0;
    for (const auto& k : keys)
    {
        const auto before = value ("attack");
        strike (k.key);
        EXPECT_FLOAT_EQ (value ("attack"), k.attackAfter) << k.key;
        // Only keys that changed the value count: 10 of the 11, as Left at -12 moves nothing. One
        // Ctrl+Z is sent for each, so a step recorded for that key would shift the list of undone
        // values.
        moves += value ("attack") != before ? 1 : 0;
    }

    std::vector<float> undone;
    for (int i = 0; i < moves; ++i)
    {
        strike ("z", true);
        undone.push_back (value ("attack"));
    }
    // The values before each move, latest first: the last BackSpace came from 10, the Page_Up
    // before it from 5, and so on back to the starting 5.
    EXPECT_EQ (undone, (std::vector<float> { 10.0f, 5.0f, 12.0f, -12.0f, 5.5f, 0.5f, 5.5f, 6.0f, 5.5f, 5.0f }));
    EXPECT_EQ (focusedTitle(), "Attack") << "Ctrl+Z moved the focus";
}

// A click turns Compare on and the next off; it is no edit: nothing to undo, the state as it was,
// and the preset unmodified.
TEST_F (KeyboardUnderAWindowManager, AClickOnCompareTurnsItRoundAndLeavesStateAndUndoAsTheyWere)
{
    juce::MemoryBlock before, after;
    processor.getStateInformation (before);
    // Taken from the panel's layout, not from a title, so the click lands where the layout places
    // the button.
    const auto centre = editor.getMainPanel().getScreenPosition() + editor.getMainPanel().getLayout().compareButton.getCentre();
    for (const auto expected : { true, false })
    {
        ASSERT_TRUE (hosting::clickAt (centre.x, centre.y)) << "no X display with the XTest extension";
        EXPECT_TRUE (runMessagesUntil ([&] { return processor.isCompared() == expected; })) << "after a click, compared " << ! expected;
        settle();
        EXPECT_FALSE (processor.canUndo());
    }
    // Compare is off again by now, so the two blocks are compared across a whole on and off.
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_FALSE (processor.isCurrentPresetModified());
}

// Space and Return do the same on a button. Along a row, Left and Right move both the focus and
// the value and stop at the ends: from Mode Punch, two Rights give 2 and not a wrap to 0.
TEST_F (KeyboardUnderAWindowManager, SpaceAndReturnClickButtonsAndLeftAndRightChooseAlongARow)
{
    ASSERT_TRUE (tabTo ("Power"));
    strike ("space");
    EXPECT_EQ (value ("power"), 0.0f) << "Space on the power button";
    strike ("Return");
    EXPECT_EQ (value ("power"), 1.0f) << "Return on the power button";

    ASSERT_TRUE (tabTo ("Compare"));
    strike ("space");
    EXPECT_TRUE (processor.isCompared()) << "Space on the compare key";
    strike ("Return");
    EXPECT_FALSE (processor.isCompared()) << "Return on the compare key";

    ASSERT_TRUE (tabTo ("Mode Tight"));
    strike ("space");
    EXPECT_EQ (value ("mode"), 0.0f);
    strike ("Right");
    EXPECT_EQ (value ("mode"), 1.0f);
    EXPECT_EQ (focusedTitle(), "Mode Punch");
    strike ("Right");
    strike ("Right");
    EXPECT_EQ (value ("mode"), 2.0f) << "Right past the row's end";

    ASSERT_TRUE (tabTo ("Listen Output"));
    strike ("Right");
    EXPECT_EQ (value ("listen"), 1.0f);
    strike ("Left");
    strike ("Left");
    EXPECT_EQ (value ("listen"), 0.0f);
    EXPECT_EQ (focusedTitle(), "Listen Output");
}

// What a host's listener hears of one parameter: "b" for a gesture's begin, "v" for a value, "e" for its end.
struct GestureRecord : juce::AudioProcessorListener
{
    explicit GestureRecord (int watched) : index (watched) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { heard += i == index ? "v" : ""; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { heard += i == index ? "b" : ""; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { heard += i == index ? "e" : ""; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // The processor's parameter index. The test passes a place in parameterTable, so the two
    // orders have to agree.
    const int index;
    std::string heard;
};

// Each click or key that moves the choice is one host gesture and one undo step; one on
// the key already lit, or past the row's end, moves nothing and records nothing.
TEST_F (KeyboardUnderAWindowManager, TheStereoRowTakesClicksAndKeysEachMoveOneGestureAndOneStep)
{
    // Run in order, each step starting from the value and focus the last one left. From 0 the
    // value goes 2, 2, 1, 3, 3, 2, 2, 2, 1, which makes five moves. Shift+Tab moves the focus
    // alone, so the Return after it is what chooses LINKED.
    const struct
    {
        const char* what;
        std::function<void()> act;
        float stereoAfter;
    } steps[] {
        { "a click on MID", [this] { clickOn ("Stereo Mid"); }, 2.0f },
        { "a click on MID again", [this] { clickOn ("Stereo Mid"); }, 2.0f },
        { "Left from MID", [] { strike ("Left"); }, 1.0f },
        { "a click on SIDE", [this] { clickOn ("Stereo Side"); }, 3.0f },
        { "Right past the row's end", [] { strike ("Right"); }, 3.0f },
        { "Left from SIDE", [] { strike ("Left"); }, 2.0f },
        { "Space on MID", [] { strike ("space"); }, 2.0f },
        { "Shift+Tab to LINKED", [] { strike ("Tab", false, true); }, 2.0f },
        { "Return on LINKED", [] { strike ("Return"); }, 1.0f },
    };

    GestureRecord record (indexOf ("stereo"));
    processor.addListener (&record);
    std::vector<float> undoneTo;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto before = value ("stereo");
        record.heard.clear();
        step.act();
        EXPECT_EQ (value ("stereo"), step.stereoAfter);
        const auto moved = step.stereoAfter != before;
        // A move has to be heard as exactly one begin, one value and one end, and a step without a
        // move as nothing, not even an empty gesture.
        EXPECT_EQ (record.heard, moved ? "bve" : "");
        // Put in front, so the list reads in the order undo visits it: for the five moves 2, 3, 1,
        // 2, 0.
        if (moved)
            undoneTo.insert (undoneTo.begin(), before);
    }
    // The record is a local that the processor would otherwise still call after this test's scope
    // ends.
    processor.removeListener (&record);
    EXPECT_EQ (focusedTitle(), "Stereo Linked");

    std::vector<float> undone;
    for (size_t i = 0; i < undoneTo.size(); ++i)
    {
        strike ("z", true);
        undone.push_back (value ("stereo"));
    }
    EXPECT_EQ (undone, undoneTo);
    // Nothing is left after one undo per move, so the steps that moved nothing added none.
    EXPECT_FALSE (processor.canUndo());
}
} // namespace
} // namespace vantrel::testing
