#include "OnScreenFixture.h"

namespace vantrel::testing
{
namespace
{
// The A|B switch and its copy menu driven by real X input under a window manager: clicks
// where the user clicks, keys through the window that has the X focus.
class SlotsUnderAWindowManager : public OnScreenFixture
{
protected:
    SlotsUnderAWindowManager() { settle (500); }

    ~SlotsUnderAWindowManager() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runQueuedMessages();
    }

    static void settle (int milliseconds = 300) { runMessagesUntil ([] { return false; }, milliseconds); }

    static void clickOn (const juce::Component& c)
    {
        const auto centre = c.getScreenBounds().getCentre();
        ASSERT_TRUE (hosting::clickAt (centre.x, centre.y));
        settle();
    }

    static void strike (const std::string& keyName, bool control = false)
    {
        ASSERT_TRUE (hosting::pressKey (keyName, control)) << "no X display with the XTest extension";
        settle();
    }

    juce::Component& barButton (const juce::String& title)
    {
        for (auto* c : bar().getChildren())
            if (c->getTitle() == title)
                return *c;
        throw std::runtime_error ("no bar button " + title.toStdString());
    }

    float attack() const { return processor.getPlainValues().read()[attackIndex]; }

    void edit (float value)
    {
        processor.beginUndoTransaction (undoSteps::knobDrag);
        processor.setParamValue ("attack", value);
        processor.commitUndoTransactionIfNeeded();
    }
};

// Clicks switch and copy; Ctrl+Z takes back each, the copy chosen from the menu too.
TEST_F (SlotsUnderAWindowManager, ClicksSwitchAndCopyAndUndoTakesBackEach)
{
    edit (3.0f);
    clickOn (barButton ("A/B Switch"));
    ASSERT_EQ (processor.getActiveSlot(), Slot::b);
    EXPECT_EQ (attack(), 3.0f);
    edit (-6.0f);

    clickOn (barButton ("A/B Switch"));
    EXPECT_EQ (processor.getActiveSlot(), Slot::a);
    EXPECT_EQ (attack(), 3.0f);
    strike ("z", true);
    EXPECT_EQ (processor.getActiveSlot(), Slot::b) << "Ctrl+Z left the switch";
    EXPECT_EQ (attack(), -6.0f);
    EXPECT_TRUE (dynamic_cast<SlotSwitch&> (barButton ("A/B Switch")).isBActive());

    clickOn (barButton ("A/B Switch"));
    clickOn (barButton ("Copy Slot"));
    ASSERT_TRUE (runMessagesUntil ([] { return menuRow ("Copy B to A") != nullptr; })) << "no copy menu";
    clickOn (*menuRow ("Copy B to A"));
    EXPECT_EQ (processor.getActiveSlot(), Slot::a);
    EXPECT_EQ (attack(), -6.0f);

    strike ("z", true);
    EXPECT_EQ (attack(), 3.0f) << "Ctrl+Z left the copy";
    EXPECT_EQ (processor.getActiveSlot(), Slot::a);
}

// From the save button Tab reaches the switch, Space and Return each switch, and Tab and
// Return open the copy menu, whose keys choose.
TEST_F (SlotsUnderAWindowManager, TabReachesTheSwitchWhichSpaceAndReturnClickAndTheMenuTakesKeys)
{
    edit (3.0f);
    barButton ("Save Preset").grabKeyboardFocus();
    strike ("Tab");
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), &barButton ("A/B Switch"));

    strike ("space");
    EXPECT_EQ (processor.getActiveSlot(), Slot::b);
    edit (-6.0f);
    strike ("Return");
    EXPECT_EQ (processor.getActiveSlot(), Slot::a);
    EXPECT_EQ (attack(), 3.0f);

    strike ("Tab");
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), &barButton ("Copy Slot"));
    strike ("Return");
    ASSERT_TRUE (runMessagesUntil ([] { return menuRow ("Copy A to B") != nullptr; })) << "no copy menu";
    strike ("Down");
    strike ("Return");
    EXPECT_EQ (menuRow ("Copy A to B"), nullptr) << "the menu stayed open";
    EXPECT_EQ (attack(), 3.0f);
    processor.selectSlot (Slot::b);
    EXPECT_EQ (attack(), 3.0f) << "A was not copied into B";
}
} // namespace
} // namespace vantrel::testing
