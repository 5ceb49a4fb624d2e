#include "ui/menubar/OnScreenFixture.h"

#include "ui/style/Palette.h"

namespace vantrel::testing
{
namespace
{
// The editor's window under a window manager, driven by nothing but real keys.
class KeyboardUnderAWindowManager : public OnScreenFixture
{
protected:
    KeyboardUnderAWindowManager() { settle(); }

    static void settle() { runMessagesUntil ([] { return false; }, 200); }

    static void strike (const std::string& keyName, bool control = false, bool shift = false)
    {
        ASSERT_TRUE (hosting::pressKey (keyName, control, shift)) << "no X display with the XTest extension";
        settle();
    }

    static juce::String focusedTitle()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr ? focused->getTitle() : juce::String ("nothing");
    }

    // Tabs until the focus is on `title`; false if a whole round never reaches it.
    static bool tabTo (const juce::String& title)
    {
        for (int i = 0; i < 40 && focusedTitle() != title; ++i)
            strike ("Tab");
        return focusedTitle() == title;
    }

    float value (const char* id) const { return processor.getPlainValues().read()[(size_t) indexOf (id)]; }

    static int indexOf (const char* id)
    {
        for (size_t k = 0; k < parameterTable.size(); ++k)
            if (juce::String (parameterTable[k].id) == id)
                return (int) k;
        return -1;
    }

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

const juce::StringArray panelOrder { "Previous Preset", "Next Preset", "Preset", "Save Preset", "Settings",
                                     "Listen Output", "Listen Delta", "Listen Transient", "Listen Sustain", "Power", "Compare",
                                     "Attack", "Sustain", "Sensitivity", "Response View", "Live View",
                                     "Focus High", "Focus Full", "Focus Low", "Mode Tight", "Mode Punch", "Mode Smooth",
                                     "Punch", "Clip", "Mix", "Output" };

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
    editor.removeFromDesktop();
    juce::DocumentWindow window ("Host", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setContentNonOwned (&editor, true);
    window.setVisible (true);
    window.toFront (true);
    runMessagesUntil ([] { return false; }, 500);

    strike ("Tab");
    EXPECT_EQ (focusedTitle(), panelOrder[0]);
    window.clearContentComponent();
}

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
        moves += value ("attack") != before ? 1 : 0;
    }

    std::vector<float> undone;
    for (int i = 0; i < moves; ++i)
    {
        strike ("z", true);
        undone.push_back (value ("attack"));
    }
    EXPECT_EQ (undone, (std::vector<float> { 10.0f, 5.0f, 12.0f, -12.0f, 5.5f, 0.5f, 5.5f, 6.0f, 5.5f, 5.0f }));
    EXPECT_EQ (focusedTitle(), "Attack") << "Ctrl+Z moved the focus";
}

// A click turns Compare on and the next off; it is no edit: nothing to undo, the state as it was,
// and the preset unmodified.
TEST_F (KeyboardUnderAWindowManager, AClickOnCompareTurnsItRoundAndLeavesStateAndUndoAsTheyWere)
{
    juce::MemoryBlock before, after;
    processor.getStateInformation (before);
    const auto centre = editor.getMainPanel().getScreenPosition() + editor.getMainPanel().getLayout().compareButton.getCentre();
    for (const auto expected : { true, false })
    {
        ASSERT_TRUE (hosting::clickAt (centre.x, centre.y)) << "no X display with the XTest extension";
        EXPECT_TRUE (runMessagesUntil ([&] { return processor.isCompared() == expected; })) << "after a click, compared " << ! expected;
        settle();
        EXPECT_FALSE (processor.canUndo());
    }
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_FALSE (processor.isCurrentPresetModified());
}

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
} // namespace
} // namespace vantrel::testing
