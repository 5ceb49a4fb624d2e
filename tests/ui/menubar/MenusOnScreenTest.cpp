#include "OnScreenFixture.h"
#include "ui/editor/UiTestHelpers.h"

namespace vantrel::testing
{
namespace
{
// A row of the open menu drawn as it is, next to the same row drawn by its look where
// nothing can be cut short, so that a cut shows as pixels that differ.
class MenusOnScreen : public OnScreenFixture
{
protected:
    ~MenusOnScreen() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runQueuedMessages();
    }

    static juce::Component* openMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    }

    // A row of the open menu by its text, as a screen reader finds it.
    static juce::Component* menuRow (const juce::String& text)
    {
        if (auto* menu = openMenu())
            for (auto* row : menu->getChildren())
                if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                    return row;
        ADD_FAILURE() << "no row " << text;
        return nullptr;
    }

    static juce::Image drawn (juce::Component& row) { return row.createComponentSnapshot (row.getLocalBounds()); }

    // The item as the look draws it in `width`, as the menu does: no highlight.
    static juce::Image drawnItem (const juce::Component& row, int width, const juce::String& text, bool ticked, bool hasSubMenu)
    {
        juce::Image image (juce::Image::ARGB, width, row.getHeight(), true);
        juce::Graphics g (image);
        row.getLookAndFeel().drawPopupMenuItem (g, { width, row.getHeight() }, false, true, false, ticked, hasSubMenu, text, {},
                                                nullptr, nullptr);
        return image;
    }

    // Whether the two images agree in every column left of `columns`.
    static bool sameLeftOf (const juce::Image& a, const juce::Image& b, int columns)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < columns; ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    // The leftmost and rightmost columns where the two images differ, or where the first is drawn on when `b` is null.
    static juce::Range<int> columnsDrawn (const juce::Image& a, const juce::Image* b = nullptr)
    {
        auto first = a.getWidth(), last = -1;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (b != nullptr ? a.getPixelAt (x, y) != b->getPixelAt (x, y) : a.getPixelAt (x, y).getAlpha() != 0)
                {
                    first = std::min (first, x);
                    last = std::max (last, x);
                }
        return { first, last + 1 };
    }

    void openSettingsMenuAt (MenuBar::GuiScalePreset preset)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runQueuedMessages();
        editor.chooseScalePreset (preset);
        runQueuedMessages();
        clickBarButton ("Settings");
        ASSERT_NE (openMenu(), nullptr) << preset;
    }

    static constexpr MenuBar::GuiScalePreset scales[] { MenuBar::scale50, MenuBar::scale75, MenuBar::scale100, MenuBar::scale125,
                                                        MenuBar::scale150 };
};

// Ticked, so bold: the widest they get.
TEST_F (MenusOnScreen, MakeDefaultAndHqAreNeverCutShortAtAnyScale)
{
    UserPreferences preferences;
    preferences.initialise (AppInfo {});
    preferences.saveGuiScaleAutoSaveEnabled (true);
    processor.setQuality (Quality::hq);

    for (const auto preset : scales)
    {
        openSettingsMenuAt (preset);
        for (const auto* text : { "Make Default", "HQ (oversampled)" })
        {
            auto* row = menuRow (text);
            ASSERT_NE (row, nullptr);
            const auto roomy = drawnItem (*row, row->getWidth() + 400, text, true, false);
            EXPECT_TRUE (sameLeftOf (drawn (*row), roomy, row->getWidth())) << text << " cut at scale " << preset;
        }
    }
}

// Picked from the menu as a screen reader picks it; the panel's next tick shows the badge, which
// a screen reader reads as text, and the menu, opened again, ticks what is in use.
TEST_F (MenusOnScreen, AQualityPickedInTheMenuIsTickedShownOnThePanelAndUndone)
{
    auto& panel = editor.getMainPanel();
    auto& badge = findControl<juce::Component> (panel, "HQ");
    const auto expectInUse = [&] (Quality quality)
    {
        tick (panel);
        EXPECT_EQ (processor.getQuality(), quality);
        EXPECT_EQ (badge.isVisible(), quality == Quality::hq);
        auto* reader = badge.getAccessibilityHandler();
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getRole(), juce::AccessibilityRole::staticText);
        const auto listed = editor.getAccessibilityHandler()->getChildren();
        EXPECT_EQ (std::find (listed.begin(), listed.end(), reader) != listed.end(), quality == Quality::hq)
            << "a screen reader finds what is not shown, or misses what is";
        openSettingsMenuAt (MenuBar::scale100);
        for (const auto& [text, rowQuality] : { std::pair ("Standard", Quality::standard), std::pair ("HQ (oversampled)", Quality::hq) })
        {
            auto* row = menuRow (text);
            ASSERT_NE (row, nullptr);
            EXPECT_EQ (row->getAccessibilityHandler()->getCurrentState().isChecked(), rowQuality == quality) << text;
        }
        juce::PopupMenu::dismissAllActiveMenus();
        runQueuedMessages();
    };
    const auto pick = [this] (const char* text)
    {
        openSettingsMenuAt (MenuBar::scale100);
        auto* row = menuRow (text);
        ASSERT_NE (row, nullptr);
        row->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
        runQueuedMessages();
        EXPECT_EQ (openMenu(), nullptr) << "the menu stayed open";
    };
    // Once the bar's timer has enabled it.
    const auto clickHistoryButton = [this] (const char* title)
    {
        static_cast<juce::Timer&> (bar()).timerCallback();
        clickBarButton (title);
    };

    expectInUse (Quality::standard);
    pick ("HQ (oversampled)");
    expectInUse (Quality::hq);
    clickHistoryButton ("Undo");
    expectInUse (Quality::standard);
    clickHistoryButton ("Redo");
    expectInUse (Quality::hq);
    pick ("Standard");
    expectInUse (Quality::standard);
}

// As tall in proportion to the bar, whose height sets the fonts, at every scale.
TEST_F (MenusOnScreen, RowHeightsFollowTheFontsAtEveryScale)
{
    juce::Array<float> proportions;
    for (const auto preset : scales)
    {
        openSettingsMenuAt (preset);
        auto* row = menuRow ("100%");
        ASSERT_NE (row, nullptr);
        proportions.add ((float) row->getHeight() / (float) bar().getHeight());
    }

    const auto [lowest, highest] = std::minmax_element (proportions.begin(), proportions.end());
    EXPECT_LT (*highest - *lowest, 0.04f) << "rows against the bar from 50 % to 150 %: " << *lowest << " to " << *highest;
}

TEST_F (MenusOnScreen, ManyUserPresetsStayInOneColumnWithHeadersAndNamesWholeAndClearOfTheirArrows)
{
    const auto longest = juce::String ("A Very Long Preset Name For The Big Room Kick");
    for (int i = 0; i < 29; ++i)
        ASSERT_TRUE (processor.saveUserPreset ("Preset " + juce::String (i).paddedLeft ('0', 2)));
    ASSERT_TRUE (processor.saveUserPreset (longest));

    clickBarButton ("Preset");
    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);
    for (auto* row : menu->getChildren())
        EXPECT_EQ (row->getX(), 0) << "a second column";

    // A header's look draws inside the row's border of 2 px.
    auto* header = menuRow ("Factory Presets");
    ASSERT_NE (header, nullptr);
    juce::Image roomyHeader (juce::Image::ARGB, header->getWidth() + 400, header->getHeight(), true);
    {
        juce::Graphics g (roomyHeader);
        header->getLookAndFeel().drawPopupMenuSectionHeader (g, { 2, 0, roomyHeader.getWidth() - 4, header->getHeight() },
                                                             "Factory Presets");
    }
    EXPECT_TRUE (sameLeftOf (drawn (*header), roomyHeader, header->getWidth())) << "the header is cut";

    auto* row = menuRow (longest);
    ASSERT_NE (row, nullptr);
    const auto arrowOnly = drawnItem (*row, row->getWidth(), {}, false, true);
    const auto arrow = columnsDrawn (arrowOnly);
    const auto text = columnsDrawn (drawn (*row), &arrowOnly);
    ASSERT_FALSE (arrow.isEmpty());
    EXPECT_LT (text.getEnd(), arrow.getStart()) << "the name runs into its arrow";
    // The last saved, it is the current preset, and ticked.
    EXPECT_TRUE (sameLeftOf (drawn (*row), drawnItem (*row, row->getWidth() + 400, longest, true, false), arrow.getStart()))
        << "the name is cut";
}
} // namespace
} // namespace vantrel::testing
