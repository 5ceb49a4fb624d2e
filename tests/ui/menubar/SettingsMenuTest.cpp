/*
 * Checks the bar's settings menu from both ends: what createSettingsMenu lists and ticks, and what
 * handleSettingsMenuResult does with an item ID. No menu is opened; the tests pass the IDs in by
 * hand. A scale pick shows in the bar's current scale, in the callback's list and, with Make
 * Default on, in the stored preferences. A quality pick goes to the processor, where it can be
 * undone.
 */
#include "MenuBarFixture.h"

namespace vantrel::testing
{
namespace
{
class SettingsMenu : public MenuBarFixture
{
protected:
    SettingsMenu()
    {
        preferences.initialise (AppInfo {});
        // Takes the place of a window that would resize: it only notes the preset, so an empty
        // list means that no resize was asked for.
        bar.onScalePresetChosen = [this] (MenuBar::GuiScalePreset preset) { chosen.push_back (preset); };
    }

    void setPreferences (bool makeDefault, const juce::String& defaultScale)
    {
        preferences.saveGuiScaleAutoSaveEnabled (makeDefault);
        preferences.saveDefaultGuiScalePreset (defaultScale);
    }

    // "id text", with " ticked", " disabled" and " header" as they apply; "---" for a separator.
    juce::StringArray rows()
    {
        juce::StringArray texts;
        const auto menu = bar.createSettingsMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Separators are told apart first and get no ID or text. A ticked scale comes out as
            // "920004 125% ticked", a section header with ID 0.
            texts.add (item.isSeparator ? juce::String ("---")
                                        : juce::String (item.itemID) + " " + item.text + (item.isTicked ? " ticked" : "")
                                              + (item.isEnabled ? "" : " disabled") + (item.isSectionHeader ? " header" : ""));
        }
        return texts;
    }

    // The texts of the ticked quality items.
    juce::String tickedQuality()
    {
        // The menu is built afresh on each call, so a change made in the processor between two
        // calls can show. The ID bound leaves out the scales (920001 to 920005) and Make Default
        // (920007), which can be ticked at the same time. Joining the names makes a missing or a
        // second tick fail the comparison.
        juce::StringArray ticked;
        const auto menu = bar.createSettingsMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (const auto& item = it.getItem(); item.isTicked && item.itemID >= 920011)
                ticked.add (item.text);
        return ticked.joinIntoString (", ");
    }

    UserPreferences preferences;
    std::vector<int> chosen;
};

TEST_F (SettingsMenu, ListsTheScalesTickingTheCurrentOneThenMakeDefaultThenTheQualities)
{
    for (const auto makeDefault : { false, true })
    {
        // The stored default differs from the scale in use, so the tick on 125% has to come from
        // the latter.
        setPreferences (makeDefault, "100");
        bar.setCurrentScalePreset (MenuBar::scale125);

        EXPECT_EQ (rows(), (juce::StringArray { "0 Display Size header", "920001 50%", "920002 75%", "920003 100%",
                                                 "920004 125% ticked", "920005 150%", "---",
                                                 juce::String ("920007 Make Default") + (makeDefault ? " ticked" : ""), "---",
                                                 "0 Quality header", "920011 Standard ticked", "920012 HQ (oversampled)",
                                                 "920013 Max (mastering)" }));
    }
}

// The menu asks the processor each time it opens, so that it ticks what an undo put back too.
// The quality is not part of the preset: the preset is not marked as changed.
TEST_F (SettingsMenu, PickingAQualitySetsItAsOneUndoStepAndTicksIt)
{
    processor.setCurrentPresetInfo ("Bass Knock", false, false);
    EXPECT_EQ (tickedQuality(), "Standard");

    bar.handleSettingsMenuResult (920012);
    EXPECT_EQ (processor.getQuality(), Quality::hq);
    EXPECT_EQ (tickedQuality(), "HQ (oversampled)");
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Bass Knock");
    EXPECT_TRUE (chosen.empty()) << "the window was resized";

    // The quality in use, picked again, records nothing.
    bar.handleSettingsMenuResult (920012);
    // One undo must reach Standard and leave the history empty. Had the repeated pick recorded a
    // step, this undo would still give HQ or canUndo would stay true.
    processor.performUndo();
    EXPECT_EQ (processor.getQuality(), Quality::standard);
    EXPECT_EQ (tickedQuality(), "Standard");
    EXPECT_FALSE (processor.canUndo());

    processor.performRedo();
    EXPECT_EQ (processor.getQuality(), Quality::hq);
    EXPECT_EQ (tickedQuality(), "HQ (oversampled)");

    bar.handleSettingsMenuResult (920011);
    EXPECT_EQ (processor.getQuality(), Quality::standard);
    processor.performUndo();
    EXPECT_EQ (processor.getQuality(), Quality::hq);

    // HQ is in use again after the undo above, so undoing Max must lead back to HQ and not to
    // Standard.
    bar.handleSettingsMenuResult (920013);
    EXPECT_EQ (processor.getQuality(), Quality::max);
    EXPECT_EQ (tickedQuality(), "Max (mastering)");
    processor.performUndo();
    EXPECT_EQ (processor.getQuality(), Quality::hq);
    EXPECT_EQ (tickedQuality(), "HQ (oversampled)");
}

TEST_F (SettingsMenu, WithoutAProcessorStandardIsTickedAndAQualityPickDoesNothing)
{
    bar.setPresettableProcessor (nullptr);
    EXPECT_EQ (tickedQuality(), "Standard");
    bar.handleSettingsMenuResult (920012);
    EXPECT_EQ (tickedQuality(), "Standard");
    EXPECT_EQ (processor.getQuality(), Quality::standard);
}

TEST_F (SettingsMenu, AChosenScaleResizesAndBecomesTheDefaultOnlyWithMakeDefault)
{
    const juce::StringArray texts { "50", "75", "100", "125", "150" };
    for (const auto makeDefault : { true, false })
        for (int preset = 0; preset < 5; ++preset)
        {
            // Reset on each pass, as a pass with Make Default on overwrites the stored scale.
            setPreferences (makeDefault, "75");
            chosen.clear();

            // The ID is 920001 plus the preset's index: index 3 gives 920004, the 125% item,
            // stored as "125".
            bar.handleSettingsMenuResult (920001 + preset);

            EXPECT_EQ (chosen, std::vector<int> { preset });
            EXPECT_EQ (bar.getCurrentScalePreset(), preset);
            EXPECT_EQ (preferences.getDefaultGuiScalePreset(), makeDefault ? texts[preset] : "75") << preset;
            EXPECT_EQ (bar.getSavedDefaultGuiScalePreset(), makeDefault ? preset : MenuBar::scale75);
        }
}

TEST_F (SettingsMenu, TickingMakeDefaultStoresTheScaleInUseAtOnce)
{
    // The stored scale and the one in use differ, so that the save shows.
    setPreferences (false, "150");
    bar.setCurrentScalePreset (MenuBar::scale75);

    bar.handleSettingsMenuResult (920007);
    EXPECT_TRUE (preferences.isGuiScaleAutoSaveEnabled());
    EXPECT_EQ (preferences.getDefaultGuiScalePreset(), "75");
    EXPECT_TRUE (chosen.empty());
}

TEST_F (SettingsMenu, UntickingMakeDefaultKeepsTheStoredDefault)
{
    setPreferences (true, "150");
    bar.setCurrentScalePreset (MenuBar::scale75);

    bar.handleSettingsMenuResult (920007);
    EXPECT_FALSE (preferences.isGuiScaleAutoSaveEnabled());
    EXPECT_EQ (preferences.getDefaultGuiScalePreset(), "150");
}

TEST_F (SettingsMenu, OtherResultsDoNothing)
{
    setPreferences (true, "150");
    // These are the IDs next to the used ones: below the scales, either side of Make Default, and
    // either side of the qualities. JUCE gives 0 for a menu closed without a choice.
    for (const auto result : { 0, 920000, 920006, 920008, 920010, 920014, 1000 })
        bar.handleSettingsMenuResult (result);
    EXPECT_TRUE (chosen.empty());
    EXPECT_EQ (processor.getQuality(), Quality::standard);
    EXPECT_FALSE (processor.canUndo());
    EXPECT_EQ (bar.getCurrentScalePreset(), MenuBar::scale100);
    EXPECT_EQ (preferences.getDefaultGuiScalePreset(), "150");
    EXPECT_TRUE (preferences.isGuiScaleAutoSaveEnabled());
}
} // namespace
} // namespace vantrel::testing
