#include "DisplayWindows.h"
#include "HostedPluginTest.h"
#include "ScreenInput.h"
#include "ui/editor/WindowSizing.h"

// What the user picks in the plug-in's settings menu, as the host meets it: for a scale,
// the host's window around the editor is asked for each new size, smaller as well as
// larger, and the editor keeps it; for a quality, the host hears the new latency and saves
// the quality with the session. The menu is driven through the X display, as the user
// drives it, since the plug-in's components live in its own copy of JUCE.
namespace vantrel::hosting
{
namespace
{
// The settings button as the menu bar lays it out: a square four fifths of the bar's
// height, from nine tenths of its width, the bar being 9 % of the editor's height.
juce::Point<int> settingsButtonOn (juce::Rectangle<int> editorOnScreen)
{
    const auto bar = juce::roundToInt (0.09f * (float) editorOnScreen.getHeight());
    const auto side = juce::roundToInt (0.8f * (float) bar);
    return editorOnScreen.getPosition()
         + juce::Point<int> (juce::roundToInt (0.9f * (float) editorOnScreen.getWidth()) + side / 2, bar / 2);
}

// The rows the arrow keys stop at, in the menu's order: the scales below their header, then
// "Make Default", then the qualities below theirs.
enum class MenuRow { percent50, percent75, percent100, percent125, percent150, makeDefault, standard, hq, max };

class EditorScaleTest : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        plugin = load();
        ASSERT_NE (plugin.instance, nullptr);
        editor.reset (plugin.instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
        ASSERT_TRUE (runLoopUntil ([this] { return showsThePluginsEditor (*editor, 0); }))
            << "the host's editor is " << editor->getBounds().toString();
    }

    void TearDown() override
    {
        runQueuedCallbacks();
        editor.reset();
        runQueuedCallbacks();
    }

    // A click on the settings button opens the menu in a window of its own; the arrow keys
    // go from its header down to the row, and Return picks it. JUCE's LV2 host keeps the
    // plug-in's window in a 1 x 1 frame until its view has been clicked, so there the click
    // is made again, as a user would, until the plug-in's window is under it; a click that
    // reaches the plug-in's window and opens nothing is a failure.
    ::testing::AssertionResult choose (MenuRow row)
    {
        const auto menuIsOpen = [] { return countWindowsOfThisProcess ("menu") > 0; };
        if (! runLoopUntil ([&] { return ! menuIsOpen(); }, 5000))
            return ::testing::AssertionFailure() << "the last menu never closed";

        auto reachedThePlugin = false;
        for (int click = 0; ! menuIsOpen(); ++click)
        {
            const auto button = settingsButtonOn (editor->getScreenBounds());
            if (reachedThePlugin || click == 5)
                return ::testing::AssertionFailure() << click << " clicks on the settings button at " << button.toString()
                                                     << " opened no menu" << (reachedThePlugin ? ", the last on the plug-in's window" : "");
            reachedThePlugin = sizeOfEmbeddedWindowAt (button.x, button.y).width > 0;
            if (! clickAt (button.x, button.y))
                return ::testing::AssertionFailure() << "no X display with the XTest extension";
            runLoopUntil (menuIsOpen, reachedThePlugin ? 5000 : 1000);
        }

        for (int step = 0; step <= (int) row; ++step)
            pressKey ("Down");
        pressKey ("Return");
        return ::testing::AssertionSuccess();
    }

    HostedPlugin plugin;
    juce::DocumentWindow window { "Host", juce::Colours::black, 0 };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Every scale chosen from every other, starting from 100 %: the host's window follows each
// request, so the editor and the window around it take the scale's own size on this
// display, and the settings button stays inside the window and on the screen.
TEST_P (EditorScaleTest, EachScaleChosenInTheSettingsMenuResizesTheHostsWindowGrowingAndShrinking)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor->getScreenBounds())->userArea;
    const auto sizeOf = [&area] (MenuRow scale)
    {
        const auto size = defaultWindowSize (AppInfo {}, area, (int) scale);
        return juce::Rectangle<int> (size.width, size.height);
    };
    ASSERT_EQ (editor->getLocalBounds(), sizeOf (MenuRow::percent100));

    using R = MenuRow;
    const MenuRow walk[] { R::percent50, R::percent75, R::percent50, R::percent100, R::percent75, R::percent100,
                           R::percent125, R::percent50, R::percent125, R::percent75, R::percent125, R::percent100,
                           R::percent150, R::percent50, R::percent150, R::percent75, R::percent150, R::percent125,
                           R::percent150, R::percent100 };
    auto previous = MenuRow::percent100;
    for (const auto scale : walk)
    {
        SCOPED_TRACE (juce::String ("scale ") + juce::String ((int) scale) + " after " + juce::String ((int) previous));
        ASSERT_TRUE (choose (scale));
        const auto expected = sizeOf (scale);
        runLoopUntil ([&] { return editor->getLocalBounds() == expected && window.getContentComponent()->getLocalBounds() == expected; }, 5000);

        EXPECT_EQ (editor->getLocalBounds(), expected);
        EXPECT_EQ (window.getContentComponent()->getLocalBounds(), expected);
        const auto button = settingsButtonOn (editor->getScreenBounds());
        EXPECT_TRUE (window.getScreenBounds().contains (button) && area.contains (button))
            << "the settings button at " << button.toString() << " in a window at " << window.getScreenBounds().toString();
        previous = scale;
    }
}

// Each oversampled quality has a latency of its own, which the host hears of as it changes.
TEST_P (EditorScaleTest, AQualityChosenInTheSettingsMenuReachesTheHostAsALatencyAndInTheSavedState)
{
    auto& instance = *plugin.instance;
    auto previousLatency = 0;
    for (const auto& [row, name] : { std::pair (MenuRow::hq, "hq"), std::pair (MenuRow::max, "max"), std::pair (MenuRow::standard, "") })
    {
        SCOPED_TRACE (*name != 0 ? name : "standard");
        ASSERT_TRUE (choose (row));
        const auto heard = [&, row = row, previousLatency]
        {
            const auto latency = instance.getLatencySamples();
            return row == MenuRow::standard ? latency == 0 : latency > 0 && latency != previousLatency;
        };
        runLoopUntil ([&] { settle (instance); return heard(); }, 5000);

        EXPECT_TRUE (heard()) << "a latency of " << instance.getLatencySamples();
        previousLatency = instance.getLatencySamples();
        const auto saved = readStateXml (GetParam(), instance);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute (quality), name);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorScaleTest, ::testing::Values (Format::vst3, Format::lv2), nameOf);
} // namespace
} // namespace vantrel::hosting
