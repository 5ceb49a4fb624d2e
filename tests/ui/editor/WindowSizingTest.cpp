/*
 * Checks which size the editor window gets and which size is remembered. The first tests call the
 * sizing functions directly with areas given as plain numbers, so they do not depend on the
 * screen. The EditorSizing tests build real editors on the machine's primary display and compute
 * their expected sizes with those same functions. A size passes from one editor to the next
 * through the processor, while the default scale passes through UserPreferences, which the editor
 * reads without being handed the object. A test that changes a preference therefore has to put it
 * back before it ends, or later tests would open at another scale.
 */
#include "UiTestHelpers.h"

#include "state/UserPreferences.h"
#include "ui/editor/WindowSizing.h"

namespace
{
using vantrel::PixelSize;

struct SizingCase
{
    // The area left for windows, not the full screen, which is why the heights are odd numbers
    // such as 1055.
    int displayWidth, displayHeight;
    // Indexed by preset, from the smallest scale to the largest; index 2 is the 100 % scale.
    std::array<PixelSize, 5> perPreset;
};

// The rows agree with this arithmetic: the 100 % height is 0.6 of the area's height, the width is
// 1.55 times that, and other scales multiply the rounded width. For 1440 x 875: 0.6 x 875 = 525, x
// 1.55 = 813.75, so 814; at 125 % 1017.5 becomes 1018, and 1018 / 1.55 gives 657. Results outside
// the limits are pulled to them: 50 % of 981 would be 491 and becomes 500, and 150 % of 1316 would
// be 1974 and becomes 1560.
const SizingCase sizingTable[] {
    { 1920, 1055, { { { 500, 323 }, { 736, 475 }, { 981, 633 }, { 1226, 791 }, { 1472, 950 } } } },
    { 2560, 1415, { { { 658, 425 }, { 987, 637 }, { 1316, 849 }, { 1560, 1006 }, { 1560, 1006 } } } },
    { 1440, 875, { { { 500, 323 }, { 611, 394 }, { 814, 525 }, { 1018, 657 }, { 1221, 788 } } } },
};

TEST (WindowSizing, DefaultSizesMatchTheTableForEveryDisplayAndPreset)
{
    for (const auto& row : sizingTable)
        for (int preset = 0; preset < 5; ++preset)
        {
            const auto size = vantrel::defaultWindowSize (AppInfo {}, { row.displayWidth, row.displayHeight }, preset);
            EXPECT_EQ (size.width, row.perPreset[(size_t) preset].width) << row.displayWidth << " preset " << preset;
            EXPECT_EQ (size.height, row.perPreset[(size_t) preset].height) << row.displayWidth << " preset " << preset;
        }
}

TEST (WindowSizing, PresetsOutsideTheRangeScaleByOne)
{
    // One below the first preset, one past the last, and one far off: all give the 100 % size
    // instead of failing or clamping to the nearest preset.
    for (const auto preset : { -1, 5, 99 })
        EXPECT_EQ (vantrel::defaultWindowSize (AppInfo {}, { 1920, 1055 }, preset), (PixelSize { 981, 633 }));
}

TEST (WindowSizing, LimitsOnAFullHdDisplay)
{
    // Both pairs keep the 1.55 ratio after rounding: 500 / 1.55 = 322.6 gives 323, and 1560 / 1.55
    // = 1006.5 gives 1006.
    const auto limits = vantrel::windowLimits (AppInfo {}, { 1920, 1055 });
    EXPECT_EQ (limits.minWidth, 500);
    EXPECT_EQ (limits.minHeight, 323);
    EXPECT_EQ (limits.maxWidth, 1560);
    EXPECT_EQ (limits.maxHeight, 1006);
}

// Whatever the preset, a display narrower than the minimum width keeps the window on it.
TEST (WindowSizing, NarrowDisplaysNeverGetAWiderWindow)
{
    // 499 is one pixel short of the usual minimum of 500. Below that the minimum and the maximum
    // both become the display's width, so the minimum can never exceed the maximum.
    for (const auto width : { 1, 320, 499 })
    {
        const juce::Rectangle<int> area (width, 700);
        const auto limits = vantrel::windowLimits (AppInfo {}, area);
        EXPECT_EQ (limits.minWidth, width);
        EXPECT_EQ (limits.maxWidth, width);

        for (int preset = 0; preset < 5; ++preset)
        {
            const auto size = vantrel::defaultWindowSize (AppInfo {}, area, preset);
            EXPECT_LE (size.width, width);
            EXPECT_LE (size.height, 700);
        }
    }
}

TEST (WindowSizing, LowDisplaysKeepTheirHeightAndGiveUpTheAspectRatio)
{
    // The full height is used and the width follows from it, 300 x 1.55 = 465, which lies below
    // the 500 that is the minimum on a taller area.
    EXPECT_EQ (vantrel::defaultWindowSize (AppInfo {}, { 1920, 300 }, MenuBar::scale150), (PixelSize { 465, 300 }));
}

// With no display at all (a plug-in build step) every size is still at least one pixel.
TEST (WindowSizing, AnEmptyUserAreaGivesOnePixelNotZero)
{
    const auto size = vantrel::defaultWindowSize (AppInfo {}, {}, MenuBar::scale100);
    EXPECT_EQ (size, (PixelSize { 1, 1 }));
    const auto limits = vantrel::windowLimits (AppInfo {}, {});
    EXPECT_EQ (limits.minWidth, 1);
    EXPECT_EQ (limits.minHeight, 1);
}

TEST (WindowSizing, SavedSizesAreClampedPerSideWithoutTheAspectRatio)
{
    const auto limits = vantrel::windowLimits (AppInfo {}, { 1920, 1055 });
    // Each side is clamped by itself, so 2000 x 1000 keeps its height of 1000 while the width
    // drops to 1560. The last case fixes the rounding: halves go to the even neighbour, so 700.5
    // becomes 700 but 451.5 becomes 452.
    const struct
    {
        vantrel::WindowSize saved;
        PixelSize expected;
    } cases[] {
        { { 2000.0f, 1000.0f, true }, { 1560, 1000 } },
        { { 100.0f, 50.0f, true }, { 500, 323 } },
        { { 3000.0f, 3000.0f, true }, { 1560, 1006 } },
        { { 700.5f, 451.5f, true }, { 700, 452 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantrel::restoredWindowSize (c.saved, limits), c.expected) << c.saved.width << " x " << c.saved.height;
}

// On a 1920 x 1055 area, whose scales are 500 x 323, 736 x 475, 981 x 633, 1226 x 791 and 1472 x 950.
TEST (WindowSizing, AHostWindowShowsTheAskedSizeWhereItFitsElseTheLargestScaleThatDoes)
{
    // An asked size that fits is kept, and its preset is reported if it equals a scale, otherwise
    // -1, as for 1100 x 710. A scale has to fit in both directions: 1471 x 2000 is one pixel too
    // narrow for 1472, so 125 % is shown despite the height to spare. When even the smallest scale
    // is too big, as in 400 x 300, the window's own size is used, again with -1.
    const struct
    {
        PixelSize asked, window;
        vantrel::ShownSize expected;
    } cases[] {
        { { 1472, 950 }, { 1472, 950 }, { { 1472, 950 }, MenuBar::scale150 } },
        { { 736, 475 }, { 1472, 950 }, { { 736, 475 }, MenuBar::scale75 } },
        { { 1472, 950 }, { 1004, 682 }, { { 981, 633 }, MenuBar::scale100 } },
        { { 1472, 950 }, { 1471, 2000 }, { { 1226, 791 }, MenuBar::scale125 } },
        { { 1226, 791 }, { 700, 400 }, { { 500, 323 }, MenuBar::scale50 } },
        { { 1100, 710 }, { 1100, 710 }, { { 1100, 710 }, -1 } },
        { { 981, 633 }, { 400, 300 }, { { 400, 300 }, -1 } },
    };

    for (const auto& c : cases)
    {
        const auto shown = vantrel::sizeShownInHostWindow (AppInfo {}, { 1920, 1055 }, c.asked, c.window);
        EXPECT_EQ (shown.size, c.expected.size) << c.asked.width << " asked in " << c.window.width << " x " << c.window.height;
        EXPECT_EQ (shown.scalePreset, c.expected.scalePreset) << c.asked.width << " asked in " << c.window.width << " x " << c.window.height;
    }
}

TEST (WindowSizing, TheDisplayOverlappingMostWinsAndTiesGoToTheLater)
{
    juce::Displays::Display left, right;
    left.totalArea = left.userArea = { 0, 0, 1920, 1080 };
    right.totalArea = right.userArea = { 1920, 0, 2560, 1440 };
    const juce::Array<juce::Displays::Display> displays { left, right };

    EXPECT_EQ (vantrel::userAreaOverlapping (displays, { 100, 100, 800, 500 }), left.userArea);
    // This window covers 120 x 500 pixels of the left display and 680 x 500 of the right one.
    EXPECT_EQ (vantrel::userAreaOverlapping (displays, { 1800, 100, 800, 500 }), right.userArea);
    // An empty window overlaps both displays by nothing, which is a tie, so the later one wins.
    EXPECT_EQ (vantrel::userAreaOverlapping (displays, { 0, 0, 0, 0 }), right.userArea);
    EXPECT_FALSE (vantrel::userAreaOverlapping ({}, { 0, 0, 100, 100 }).has_value());
}

// The editor on the test display: the processor's remembered size and the host's resizes.
struct EditorSizing : public ::testing::Test
{
    static juce::Rectangle<int> userArea()
    {
        // Needs a machine with a display, since JUCE gives a null pointer when there is none.
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    static PixelSize sizeOf (const juce::Component& c) { return { c.getWidth(), c.getHeight() }; }

    // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one. The casts drop any fraction.
    static PixelSize savedSize (VantrelAudioProcessor& p)
    {
        const auto saved = p.getSavedWindowSize();
        EXPECT_TRUE (saved.isSet);
        return { (int) saved.width, (int) saved.height };
    }

    // The editor is not a member, because it picks its size while being constructed: a test must
    // first be able to set a saved size or a preference, or to open a second editor on the same
    // processor.
    VantrelAudioProcessor processor;
};

TEST_F (EditorSizing, ANewInstanceOpensAtTheDefaultSizeAndRemembersIt)
{
    VantrelAudioProcessorEditor editor (processor);
    const auto expected = vantrel::defaultWindowSize (AppInfo {}, userArea(), MenuBar::scale100);
    EXPECT_EQ (sizeOf (editor), expected);
    // Opening alone stores the size, with no resize by the user or the host.
    EXPECT_EQ (savedSize (processor), expected);
}

TEST_F (EditorSizing, ASavedSizeReopensClampedToTheDisplay)
{
    processor.setSavedWindowSize ({ 5000.0f, 4000.0f, true });
    VantrelAudioProcessorEditor editor (processor);
    const auto limits = vantrel::windowLimits (AppInfo {}, userArea());
    EXPECT_EQ (sizeOf (editor), (PixelSize { limits.maxWidth, limits.maxHeight }));
}

TEST_F (EditorSizing, HostResizesBelowTheMinimumAreLaidOutButNotRemembered)
{
    VantrelAudioProcessorEditor editor (processor);
    editor.setSize (700, 452);
    EXPECT_EQ (savedSize (processor), (PixelSize { 700, 452 }));

    // Each size misses one minimum by a single pixel, 500 in width or 323 in height, while the
    // other side is large enough. One side too small is enough to keep a size from being
    // remembered.
    for (const auto& tooSmall : { PixelSize { 499, 400 }, PixelSize { 600, 322 } })
    {
        editor.setSize (tooSmall.width, tooSmall.height);
        EXPECT_EQ (editor.getMainPanel().getBottom(), tooSmall.height);
        EXPECT_EQ (savedSize (processor), (PixelSize { 700, 452 }));
    }
}

TEST_F (EditorSizing, TheMenuBarTakesNinePercentAndThePanelTheRest)
{
    VantrelAudioProcessorEditor editor (processor);
    editor.setSize (1000, 700);
    // 0.09 x 700 = 63, and the panel gets the remaining 637, so the two meet without a gap.
    EXPECT_EQ (editor.getMenuBar().getBounds(), juce::Rectangle<int> (0, 0, 1000, 63));
    EXPECT_EQ (editor.getMainPanel().getBounds(), juce::Rectangle<int> (0, 63, 1000, 637));
}

TEST_F (EditorSizing, ChoosingAScaleDiscardsADraggedSizeAndRemembersTheNewOne)
{
    VantrelAudioProcessorEditor editor (processor);
    editor.setSize (700, 452);

    // Calls the callback directly, as a choice in the menu would, without opening the menu.
    editor.getMenuBar().onScalePresetChosen (MenuBar::scale50);

    const auto expected = vantrel::defaultWindowSize (AppInfo {}, userArea(), MenuBar::scale50);
    EXPECT_EQ (sizeOf (editor), expected);
    EXPECT_EQ (savedSize (processor), expected);
    EXPECT_EQ (editor.getMenuBar().getCurrentScalePreset(), MenuBar::scale50);
}

TEST_F (EditorSizing, ANewWindowStartsAtTheUsersDefaultScale)
{
    UserPreferences preferences;
    preferences.initialise (AppInfo {});
    // Must be saved before the editor is constructed, as the starting scale is chosen then.
    preferences.saveDefaultGuiScalePreset ("75");

    VantrelAudioProcessorEditor editor (processor);
    EXPECT_EQ (sizeOf (editor), vantrel::defaultWindowSize (AppInfo {}, userArea(), MenuBar::scale75));
    EXPECT_EQ (editor.getMenuBar().getCurrentScalePreset(), MenuBar::scale75);

    preferences.saveDefaultGuiScalePreset ("100");
}

// The settings menu as the user reads it: the scales it ticks.
juce::StringArray tickedScales (MenuBar& bar)
{
    juce::StringArray ticked;
    const auto menu = bar.createSettingsMenu();
    // The iterator does not enter submenus by default, so the scales have to be items of the
    // menu's top level. Ticked items whose text does not end in a percent sign are left out.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (const auto& item = it.getItem(); item.isTicked && item.text.endsWith ("%"))
            ticked.add (item.text);
    return ticked;
}

// 150 % made the default, then 100 % chosen without Make Default: the window reopens at
// 100 %, which is what the menu ticks, and a dragged size between scales ticks none.
TEST_F (EditorSizing, TheSettingsMenuTicksTheScaleTheWindowHas)
{
    UserPreferences preferences;
    preferences.initialise (AppInfo {});
    preferences.saveGuiScaleAutoSaveEnabled (true);
    {
        VantrelAudioProcessorEditor editor (processor);
        // The order matters: the default is stored while 150 % is the current scale, and the last
        // call changes the window alone.
        editor.getMenuBar().handleSettingsMenuResult (920005);
        editor.getMenuBar().handleSettingsMenuResult (920007);
        editor.getMenuBar().handleSettingsMenuResult (920003);
        EXPECT_EQ (tickedScales (editor.getMenuBar()), juce::StringArray { "100%" });
    }
    // With the default at 150 %, a window reopening at 100 % can only have its size from the
    // processor.
    ASSERT_EQ (preferences.getDefaultGuiScalePreset(), "150");

    VantrelAudioProcessorEditor reopened (processor);
    EXPECT_EQ (sizeOf (reopened), vantrel::defaultWindowSize (AppInfo {}, userArea(), MenuBar::scale100));
    EXPECT_EQ (tickedScales (reopened.getMenuBar()), juce::StringArray { "100%" });

    // 1.2 times the 100 % size lies between the 100 % and 125 % scales, for example 1177 between
    // 981 and 1226.
    reopened.setSize (juce::roundToInt (1.2f * (float) reopened.getWidth()), juce::roundToInt (1.2f * (float) reopened.getHeight()));
    EXPECT_EQ (tickedScales (reopened.getMenuBar()), juce::StringArray());

    const auto at75 = vantrel::defaultWindowSize (AppInfo {}, userArea(), MenuBar::scale75);
    // No scale is chosen here, yet 75 % is ticked: the tick follows the window's size, not the
    // last choice.
    reopened.setSize (at75.width, at75.height);
    EXPECT_EQ (tickedScales (reopened.getMenuBar()), juce::StringArray { "75%" });

    preferences.saveDefaultGuiScalePreset ("100");
    preferences.saveGuiScaleAutoSaveEnabled (false);
}

// The editor in a host's window that answers a scale with a size of its own: a smaller
// window shows the largest scale that fits, ticked, a larger one the chosen scale centred
// on the panel's background, and neither is remembered; a size the host gives later is
// the user's, who dragged its window, and the editor fills it and remembers it.
TEST_F (EditorSizing, AHostWindowThatAnswersWithAnotherSizeShowsEveryControl)
{
    VantrelAudioProcessorEditor editor (processor);
    juce::Component host;
    host.addAndMakeVisible (editor);
    const auto area = userArea();
    const auto scale = [&area] (int preset) { return vantrel::defaultWindowSize (AppInfo {}, area, preset); };
    // The rectangle the controls cover within the editor, which is smaller than the editor when
    // there is a margin.
    const auto shown = [&editor] { return editor.getMenuBar().getBounds().getUnion (editor.getMainPanel().getBounds()); };

    struct Step
    {
        MenuBar::GuiScalePreset chosen;
        PixelSize window;
        MenuBar::GuiScalePreset expected;
        const char* ticked;
    };
    const auto at150 = scale (MenuBar::scale150);
    // The last step needs a display on which 50 % fits into 600 x 400 and 75 % does not. That
    // holds for a 1920 x 1055 area, with 500 x 323 and 736 x 475, but on 2560 x 1415 the 50 %
    // scale is already 658 wide.
    const Step steps[] {
        { MenuBar::scale150, { scale (MenuBar::scale100).width + 20, scale (MenuBar::scale100).height + 40 }, MenuBar::scale100, "100%" },
        { MenuBar::scale75, at150, MenuBar::scale75, "75%" },
        { MenuBar::scale125, { 600, 400 }, MenuBar::scale50, "50%" },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.chosen);
        editor.getMenuBar().onScalePresetChosen (step.chosen);
        // Coming straight after the choice, this resize counts as the host's answer, so the saved
        // size below stays that of the chosen scale.
        editor.setSize (step.window.width, step.window.height);

        const auto expected = scale (step.expected);
        EXPECT_EQ (shown(), juce::Rectangle<int> (expected.width, expected.height).withCentre (editor.getLocalBounds().getCentre()));
        EXPECT_EQ (tickedScales (editor.getMenuBar()), juce::StringArray { step.ticked });
        EXPECT_EQ (savedSize (processor), scale (step.chosen));
    }

    // The margin is the panel's background, not the host's window behind the editor.
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    // Column 2 and its mirror image, width - 3, both lie in the margins beside the centred
    // controls.
    EXPECT_EQ (image.getPixelAt (2, editor.getHeight() / 2).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (2, editor.getHeight() / 2).getBrightness(), image.getPixelAt (editor.getWidth() - 3, editor.getHeight() / 2).getBrightness());

    // Lets enough time pass for the next resize to count as the user's. Sleeping blocks the
    // message thread, so no timer callback can run meanwhile and the editor has to go by the time
    // elapsed.
    juce::Thread::sleep (2100);
    editor.setSize (1100, 720);
    EXPECT_EQ (shown(), editor.getLocalBounds());
    EXPECT_EQ (savedSize (processor), (PixelSize { 1100, 720 }));
    EXPECT_EQ (tickedScales (editor.getMenuBar()), juce::StringArray());
}

// The editor says it is opaque, so that a host's wrapper paints nothing under it; then it
// must cover every pixel itself, in a window of its own size and in one a host made larger
// or smaller, at one and at one and a half pixels per pixel. At a fractional density the
// panel's cached images are drawn back resampled, which leaves their last column a shade
// short of opaque (253 of 255 seen), the same over a wrapper's black as over nothing.
TEST_F (EditorSizing, TheEditorIsOpaqueAndCoversEveryPixelAtEverySizeAndDensity)
{
    VantrelAudioProcessorEditor editor (processor);
    juce::Component host;
    host.addAndMakeVisible (editor);
    EXPECT_TRUE (editor.isOpaque());

    const auto own = vantrel::defaultWindowSize (AppInfo {}, userArea(), MenuBar::scale100);
    struct Row { PixelSize window; float density; int leastAlpha; const char* what; };
    // The odd surplus of 37 x 61 cannot be split evenly, so the margins differ by a pixel, such as
    // 18 and 19. The limit of 250 at density 1.5 leaves room for the slightly translucent last
    // column.
    const Row table[] {
        { own, 1.0f, 255, "its own size" },
        { own, 1.5f, 250, "its own size, denser" },
        { { own.width + 37, own.height + 61 }, 1.0f, 255, "a larger host window" },
        { { own.width + 37, own.height + 61 }, 1.5f, 250, "a larger host window, denser" },
        { { 600, 400 }, 1.0f, 255, "a smaller host window" },
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        editor.setSize (row.window.width, row.window.height);
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, row.density);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        auto uncovered = 0;
        // Runs over the image's own size, which at density 1.5 is larger than the editor's. The
        // pixels are counted and checked once, since an EXPECT for each would mean over 600,000
        // checks for a 981 x 633 window.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                uncovered += pixels.getPixelColour (x, y).getAlpha() < row.leastAlpha ? 1 : 0;
        EXPECT_EQ (uncovered, 0);
    }
}

TEST_F (EditorSizing, DraggingKeepsTheAspectRatio)
{
    VantrelAudioProcessorEditor editor (processor);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The ratio belongs to the constrainer, which a plain setSize() does not consult; that is why
    // the tests above can set sizes of other shapes.
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1.55, 1.0e-6);
    EXPECT_TRUE (editor.isResizable());
}
} // namespace
