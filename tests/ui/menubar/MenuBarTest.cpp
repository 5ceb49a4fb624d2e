/*
 * Checks the bar's layout, the preset button's text, the undo and redo buttons and the preset
 * arrows without real input. Tests look a child up by title, call its onClick or change the
 * processor directly, and then call tick, because the bar picks up the processor's state in its
 * timer callback. The suite names are aliases of one fixture, so every test gets its own processor
 * and bar.
 */
#include "MenuBarFixture.h"

#include "ui/editor/PluginEditor.h"

namespace vantrel::testing
{
namespace
{
const juce::String dropMark = juce::String::fromUTF8 ("  \xe2\x96\xbe");

using MenuBarLayout = MenuBarFixture;
using PresetButton = MenuBarFixture;
using UndoButtons = MenuBarFixture;
using PresetArrows = MenuBarFixture;

TEST_F (MenuBarLayout, ButtonsSitWhereTheBarsHeightAndWidthPutThem)
{
    const struct
    {
        int width, height;
        juce::Rectangle<int> undo, redo, preset, save, settings;
    } cases[] {
        { 1000, 63, { 18, 11, 42, 42 }, { 68, 11, 42, 42 }, { 308, 8, 240, 42 }, { 558, 8, 42, 42 }, { 900, 6, 50, 50 } },
        { 500, 29, { 11, 6, 18, 18 }, { 32, 6, 18, 18 }, { 154, 6, 120, 18 }, { 279, 6, 18, 18 }, { 450, 3, 23, 23 } },
    };

    for (const auto& c : cases)
    {
        bar.setSize (c.width, c.height);
        EXPECT_EQ (child ("Undo").getBounds(), c.undo) << c.width;
        EXPECT_EQ (child ("Redo").getBounds(), c.redo) << c.width;
        EXPECT_EQ (child ("Preset").getBounds(), c.preset) << c.width;
        EXPECT_EQ (child ("Save Preset").getBounds(), c.save) << c.width;
        EXPECT_EQ (child ("Settings").getBounds(), c.settings) << c.width;
        // The arrows have no fixed bounds here, only an order: at 1000 wide both must fit between
        // Redo's right edge at 110 and the preset button at 308, without touching.
        EXPECT_LT (child ("Redo").getRight(), child ("Previous Preset").getX());
        EXPECT_LT (child ("Previous Preset").getRight(), child ("Next Preset").getX());
        EXPECT_LT (child ("Next Preset").getRight(), child ("Preset").getX());
    }
}

TEST_F (PresetButton, ShowsTheDisplayNameWithItsModifiedMark)
{
    const struct
    {
        const char* name;
        bool modified;
        const char* shown;
    } cases[] {
        { "Kick", false, "Kick" }, { "Kick", true, "Kick *" }, { "Preset", false, "Presets" },
        { "Preset", true, "Preset *" }, { "   ", false, "Presets" }, { "", false, "Presets" },
    };

    for (const auto& c : cases)
    {
        processor.setCurrentPresetInfo (c.name, true, c.modified);
        tick();
        EXPECT_EQ (child ("Preset").getButtonText(), c.shown + dropMark) << "'" << c.name << "'";
    }
}

TEST_F (PresetButton, AnEditReachesTheTextAtTheNextTick)
{
    // Starts from a factory preset, whose name must first show without the mark.
    processor.applyFactoryPreset ("Tame Pokey");
    tick();
    EXPECT_EQ (child ("Preset").getButtonText(), "Tame Pokey" + dropMark);

    processor.setParamValue ("attack", 3.0f);
    tick();
    EXPECT_EQ (child ("Preset").getButtonText(), "Tame Pokey *" + dropMark);
}

TEST_F (PresetButton, WithoutAProcessorTheBarShowsDefaultsAndDoesNothing)
{
    // Never given a processor, so each call below has to return without opening a dialog or
    // stepping.
    MenuBar alone;
    alone.setSize (1000, 63);
    alone.handlePresetMenuResult (1000);
    alone.showSavePresetDialog();
    alone.stepPreset (1);

    EXPECT_EQ (openDialog(), nullptr);
    for (auto* c : alone.getChildren())
    {
        if (c->getTitle() == "Preset")
        {
            EXPECT_EQ (dynamic_cast<juce::Button*> (c)->getButtonText(), "Presets" + dropMark);
        }
        if (c->getTitle() == "Undo" || c->getTitle() == "Redo")
        {
            // The negated "or" asks for both: hidden and disabled.
            EXPECT_FALSE (c->isVisible() || c->isEnabled()) << c->getTitle();
        }
    }
    // The fixture's own processor must not have been touched by the lone bar.
    EXPECT_EQ (processor.getCurrentPresetName(), "Presets");
}

TEST_F (PresetButton, TheEditorsBarFollowsItsProcessor)
{
    // The editor builds its own bar, separate from the fixture's, so this covers the link between
    // editor, bar and processor.
    VantrelAudioProcessorEditor editor (processor);
    processor.applyFactoryPreset ("Snare Snap");
    static_cast<juce::Timer&> (editor.getMenuBar()).timerCallback();

    for (auto* c : editor.getMenuBar().getChildren())
    {
        if (c->getTitle() == "Preset")
        {
            EXPECT_EQ (dynamic_cast<juce::Button*> (c)->getButtonText(), "Snare Snap" + dropMark);
        }
    }
}

TEST_F (UndoButtons, FollowCanUndoAndCanRedoAndStepTheHistory)
{
    auto& undo = child ("Undo");
    auto& redo = child ("Redo");
    EXPECT_TRUE (undo.isVisible());
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());

    processor.applyFactoryPreset ("Snare Snap");
    tick();
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());

    // Calling onClick directly works even on a disabled button, so the enabled state is checked
    // separately around each step.
    undo.onClick();
    tick();
    // Undo brings back the preset name along with the values.
    EXPECT_EQ (processor.getCurrentPresetName(), "Presets");
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_TRUE (redo.isEnabled());

    redo.onClick();
    tick();
    EXPECT_EQ (processor.getCurrentPresetName(), "Snare Snap");
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());
}

TEST_F (PresetArrows, StepThroughFactoryThenUserPresetsWrappingEachOneUndoStep)
{
    ASSERT_TRUE (processor.saveUserPreset ("Alpha"));
    ASSERT_TRUE (processor.saveUserPreset ("beta"));
    const auto factory = processor.getFactoryPresetNames();
    // Starting on the last factory preset makes the next step cross into the user presets; two
    // more steps reach the end and wrap to the first factory one.
    processor.applyFactoryPreset (factory[factory.size() - 1]);

    child ("Next Preset").onClick();
    EXPECT_EQ (processor.getCurrentPresetName(), "Alpha");
    EXPECT_TRUE (processor.isCurrentPresetUser());
    child ("Next Preset").onClick();
    EXPECT_EQ (processor.getCurrentPresetName(), "beta");
    child ("Next Preset").onClick();
    EXPECT_EQ (processor.getCurrentPresetName(), factory[0]);
    EXPECT_FALSE (processor.isCurrentPresetUser());
    child ("Previous Preset").onClick();
    EXPECT_EQ (processor.getCurrentPresetName(), "beta");
    // No tick comes before this, so the arrow itself has to refresh the text.
    EXPECT_EQ (child ("Preset").getButtonText(), "beta" + dropMark);

    // A single undo takes back only the last step, from "beta" to the first factory preset.
    processor.performUndo();
    EXPECT_EQ (processor.getCurrentPresetName(), factory[0]);
}

TEST_F (PresetArrows, FromOutsideTheListsForwardStartsAtTheFirstAndBackAtTheLast)
{
    ASSERT_TRUE (processor.saveUserPreset ("Alpha"));
    const auto factory = processor.getFactoryPresetNames();

    // Neither this name nor "Gone" below is in a list, so there is no position to step from.
    // "Gone" is also flagged as a user preset, as one would be whose file has been removed.
    processor.setCurrentPresetInfo ("Presets", false, false);
    child ("Next Preset").onClick();
    EXPECT_EQ (processor.getCurrentPresetName(), factory[0]);

    processor.setCurrentPresetInfo ("Gone", true, false);
    child ("Previous Preset").onClick();
    EXPECT_EQ (processor.getCurrentPresetName(), "Alpha");
}
// Where names are case-sensitive, "Kick" and "kick" are two presets, each a step of its own.
TEST_F (PresetArrows, StepOverTwoPresetsWhoseNamesDifferOnlyInCase)
{
    ASSERT_TRUE (processor.saveUserPreset ("kick"));
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    const auto factory = processor.getFactoryPresetNames();
    processor.applyFactoryPreset (factory[factory.size() - 1]);

    // The current preset must be found by its exact case. If case were ignored, "Kick" would be
    // found at the place of "kick", the next step would lead to "Kick" again, and the arrow would
    // never get to the first factory preset.
    for (const auto* expected : { "kick", "Kick" })
    {
        child ("Next Preset").onClick();
        EXPECT_EQ (processor.getCurrentPresetName(), expected);
    }
    child ("Next Preset").onClick();
    EXPECT_EQ (processor.getCurrentPresetName(), factory[0]);
}
} // namespace
} // namespace vantrel::testing
