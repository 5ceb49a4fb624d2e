/*
 * Checks the A/B switch and the copy menu as parts of the bar: where they sit, that a click
 * reaches the processor, and that the display follows the processor's slot. Clicks and menu
 * results are passed in by direct calls. A change made in the processor itself is followed by a
 * tick before the bar is read.
 */
#include "MenuBarFixture.h"
#include "ui/editor/FakeProcessor.h"

namespace vantrel::testing
{
namespace
{
using SlotSwitchInTheBar = MenuBarFixture;

// Right of the save button, clear of it and of the settings button, which stay where they were.
TEST_F (SlotSwitchInTheBar, SitsBetweenTheSaveAndTheSettingsButtonsAtEverySize)
{
    for (const auto& [width, height] : { std::pair (1000, 63), std::pair (500, 29), std::pair (1500, 95) })
    {
        SCOPED_TRACE (width);
        bar.setSize (width, height);
        const auto save = child ("Save Preset").getBounds();
        const auto slotSwitch = child<SlotSwitch> ("A/B Switch").getBounds();
        const auto menu = child ("Copy Slot").getBounds();
        EXPECT_LT (save.getRight(), slotSwitch.getX());
        EXPECT_LT (slotSwitch.getRight(), menu.getX());
        EXPECT_LT (menu.getRight(), child ("Settings").getX());
        EXPECT_EQ (slotSwitch.getY(), save.getY());
        EXPECT_EQ (slotSwitch.getHeight(), save.getHeight());
        EXPECT_GT (slotSwitch.getWidth(), save.getWidth()) << "two letters on one plate";
    }
}

// The switch moves to the other slot, and shows, and tells screen readers, the slot the
// processor has, whoever changed it.
TEST_F (SlotSwitchInTheBar, AClickSwitchesSlotsAndTheSwitchFollowsTheProcessor)
{
    auto& slotSwitch = child<SlotSwitch> ("A/B Switch");
    // Gives the slots different contents, an edited attack in A and a factory preset in B, then
    // returns to A so that the click has somewhere to go.
    processor.setParamValue ("attack", 3.0f);
    processor.selectSlot (Slot::b);
    processor.applyFactoryPreset ("Snare Snap");
    processor.selectSlot (Slot::a);
    tick();

    slotSwitch.onClick();
    // No tick between the click and these checks: the bar must refresh as part of the click.
    EXPECT_EQ (processor.getActiveSlot(), Slot::b);
    EXPECT_TRUE (slotSwitch.isBActive());
    EXPECT_EQ (slotSwitch.getDescription(), "B is active");
    // The arrow needs fromUTF8, because juce::String takes a plain char literal as ASCII.
    EXPECT_EQ (child ("Preset").getButtonText(), juce::String ("Snare Snap") + juce::String::fromUTF8 ("  \xe2\x96\xbe"))
        << "the slot's preset shows at once, with the switch";
    EXPECT_TRUE (processor.canUndo());

    processor.performUndo();
    tick();
    EXPECT_EQ (processor.getActiveSlot(), Slot::a);
    EXPECT_FALSE (slotSwitch.isBActive());
    EXPECT_EQ (slotSwitch.getDescription(), "A is active");
}

TEST_F (SlotSwitchInTheBar, TheCopyMenuCopiesEitherSlotIntoTheOther)
{
    juce::StringArray texts;
    const auto menu = bar.createSlotMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    EXPECT_EQ (texts, (juce::StringArray { "910001 Copy A to B", "910002 Copy B to A" }));

    FakeProcessor fake;
    bar.setPresettableProcessor (&fake);
    // B to A comes first, so the recorded order shows which ID copies which slot. 910003 and 0
    // must add no entry.
    for (const auto result : { 910002, 910001, 910003, 0 })
        bar.handleSlotMenuResult (result);
    EXPECT_EQ (fake.copiedFrom, (std::vector<Slot> { Slot::b, Slot::a }));
    // The fake is local to this test and the bar outlives it, so the bar must let go of it before
    // the test ends.
    bar.setPresettableProcessor (&processor);
}
} // namespace
} // namespace vantrel::testing
