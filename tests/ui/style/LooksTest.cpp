/*
 * Checks the looks by their results: rows, buttons and dialogs are drawn into images in memory,
 * and the tests read pixels, bounds or colours back. The popup tests share drawnRow, which gives
 * each row the same size and black ground, so two rows differ only by text, tick or active state.
 * Where a pixel's exact colour would depend on the typeface, the tests compare two drawings or use
 * a threshold.
 */
#include "ui/style/DialogLookAndFeel.h"
#include "ui/style/IconButton.h"
#include "ui/style/MenuBarLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
TEST (PopupLook, SeparatorRowsAreSixHighAndEveryOtherRowThirty)
{
    MenuBarLookAndFeel look;
    // Different standard heights go in and the same heights must come out, so the look may not
    // scale its rows by the value passed.
    for (const auto standardHeight : { 0, 20, 41 })
    {
        int width = 0, height = 0;
        look.getIdealPopupMenuItemSize ({}, true, standardHeight, width, height);
        EXPECT_EQ (height, 6) << standardHeight;
        look.getIdealPopupMenuItemSize ("125%", false, standardHeight, width, height);
        EXPECT_EQ (height, 30) << standardHeight;
        EXPECT_GT (width, 0);
    }
}

// A 200 x 30 row drawn on black: the check box is 14.56 px at (16, 7.72).
juce::Image drawnRow (const juce::String& text, bool ticked, bool active = true)
{
    MenuBarLookAndFeel look;
    juce::Image image (juce::Image::RGB, 200, 30, true);
    juce::Graphics g (image);
    // The flags are, in order: separator, active, highlighted, ticked and has a submenu.
    look.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, active, false, ticked, false, text, {}, nullptr, nullptr);
    return image;
}

float brightnessAt (const juce::Image& image, int x, int y)
{
    // Brightness runs from 0 for black to 1 and follows the strongest of the three colour
    // channels.
    return image.getPixelAt (x, y).getBrightness();
}

TEST (PopupLook, MakeDefaultInAnyLetterCaseGetsACheckBoxWithATickWhenTicked)
{
    // The box spans y 7.72 to 22.28 and x 16 to 30.56, so (23, 22) lies on its bottom edge, lit
    // with or without a tick. (22, 19) lies inside the box, where only the tick puts light.
    const juce::Point<int> boxBottom { 23, 22 }, tickCorner { 22, 19 };
    for (const auto* text : { "Make Default", "make default", "MAKE DEFAULT" })
    {
        EXPECT_GT (brightnessAt (drawnRow (text, false), boxBottom.x, boxBottom.y), 0.2f) << text;
        EXPECT_LT (brightnessAt (drawnRow (text, false), tickCorner.x, tickCorner.y), 0.15f) << text;
        EXPECT_GT (brightnessAt (drawnRow (text, true), tickCorner.x, tickCorner.y), 0.6f) << text;
    }

    // One letter more and the row is an ordinary one: the whole text has to match, not just its
    // start.
    for (const auto ticked : { false, true })
        EXPECT_EQ (brightnessAt (drawnRow ("Make Defaults", ticked), boxBottom.x, boxBottom.y), 0.0f);
}

// However narrow the menu, the name is cut short before it reaches the arrow.
TEST (PopupLook, ASubmenuItemsTextStopsShortOfItsArrow)
{
    MenuBarLookAndFeel look;
    const auto drawn = [&look] (const juce::String& text)
    {
        // Starts fully transparent, so a pixel with any alpha is one the look has drawn.
        juce::Image image (juce::Image::ARGB, 160, 30, true);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 160, 30 }, false, true, false, false, true, text, {}, nullptr, nullptr);
        return image;
    };

    // With an empty name only the arrow is left, which gives its place without knowing its shape.
    // Pixels that differ once the name is added belong to the name.
    const auto arrowOnly = drawn ({});
    const auto withName = drawn ("A Very Long Preset Name For The Big Room Kick");
    // Both start at "nothing found": the image's width for the leftmost arrow column, -1 for the
    // rightmost text column.
    auto arrowStart = arrowOnly.getWidth(), textEnd = -1;
    for (int y = 0; y < arrowOnly.getHeight(); ++y)
        for (int x = 0; x < arrowOnly.getWidth(); ++x)
        {
            if (arrowOnly.getPixelAt (x, y).getAlpha() != 0)
                arrowStart = std::min (arrowStart, x);
            if (withName.getPixelAt (x, y) != arrowOnly.getPixelAt (x, y))
                textEnd = std::max (textEnd, x);
        }

    // Without an arrow the next check would compare against the image's edge and prove nothing.
    ASSERT_LT (arrowStart, arrowOnly.getWidth());
    // At least one column stays clear: with an arrow starting at 140, the text may reach 138 at
    // most.
    EXPECT_LT (textEnd, arrowStart - 1);
}

TEST (PopupLook, ATickedOrdinaryItemIsBoldWithoutAMark)
{
    const auto plain = drawnRow ("100%", false);
    const auto bold = drawnRow ("100%", true);
    auto lit = [] (const juce::Image& image, int fromX, int toX)
    {
        auto sum = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = fromX; x < toX; ++x)
                sum += image.getPixelAt (x, y).getBrightness();
        return sum;
    };

    // Bold strokes cover more pixels, so the text must give over a tenth more light in total.
    // Columns 0 to 15, left of the text, must stay black, which rules out a tick mark there.
    EXPECT_GT (lit (bold, 16, 200), lit (plain, 16, 200) * 1.1f);
    EXPECT_EQ (lit (bold, 0, 16), 0.0f);
}

// Such as the hint in an empty section.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes count as different, and the loops below can then use one image's
    // bounds for both.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// A name in Chinese, Japanese or Korean is drawn in a system typeface that has its letters,
// not as the empty boxes JUCE draws for the panel's missing ones (a private-use character,
// which no typeface has, draws those boxes), in the menu, on the preset button and in a dialog's message and field.
TEST (Looks, NamesInScriptsThePanelsTypefaceLacksAreDrawnInATypefaceThatHasThem)
{
    // Swaps each character outside ASCII for the private-use one and keeps the rest, so a space in
    // a name stays a space. The two strings have the same length and differ only in the letters
    // under test.
    const auto boxed = [] (const juce::String& name)
    {
        juce::String boxes;
        for (const auto c : name)
            boxes += juce::String::charToString (c < 0x80 ? c : 0xe000);
        return boxes;
    };
    const auto onButton = [] (const juce::String& name)
    {
        IconButton button ("Preset");
        button.setButtonText (name);
        button.setSize (240, 32);
        return button.createComponentSnapshot (button.getLocalBounds());
    };

    // The saved message, with the name in its field as the save dialog holds it.
    const auto inDialog = [] (const juce::String& name)
    {
        // Declared before the dialog, so that it is destroyed after the dialog that points to it.
        DialogLookAndFeel look;
        DialogBox dialog ("Success", "Preset \"" + name + "\" has been saved.", nullptr, 1.0f);
        dialog.setLookAndFeel (&look);
        dialog.addTextField ("presetName", name, "Preset Name:");
        dialog.addButton ("OK", 1);
        dialog.layOut();
        const auto image = dialog.createComponentSnapshot (dialog.getLocalBounds());
        dialog.setLookAndFeel (nullptr);
        return image;
    };

    for (const auto* utf8 : { "\xe5\xa4\xaa\xe9\xbc\x93", "\xe3\x82\xad\xe3\x83\x83\xe3\x82\xaf", "\xed\x82\xa5 \xeb\x93\x9c\xeb\x9f\xbc" })
    {
        const auto name = juce::String::fromUTF8 (utf8);
        SCOPED_TRACE (utf8);
        const auto missing = boxed (name);
        // Equal images would mean that the name itself came out as boxes.
        EXPECT_FALSE (sameImage (drawnRow (name, false), drawnRow (missing, false))) << "drawn as boxes in the menu";
        EXPECT_FALSE (sameImage (onButton (name), onButton (missing))) << "drawn as boxes on the preset button";
        EXPECT_FALSE (sameImage (inDialog (name), inDialog (missing))) << "drawn as boxes in a dialog";
    }
}

TEST (PopupLook, AnItemThatCannotBeChosenIsDrawnDimmer)
{
    const auto brightest = [] (const juce::Image& image)
    {
        auto most = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = std::max (most, image.getPixelAt (x, y).getBrightness());
        return most;
    };

    EXPECT_LT (brightest (drawnRow ("None yet", false, false)), 0.7f * brightest (drawnRow ("None yet", false)));
}

// One case: how many buttons the dialog gets, and the bounds expected of the first of them. With
// three buttons, placed holds just two entries.
struct DialogPlacement
{
    int numButtons;
    std::vector<juce::Rectangle<int>> placed;
};

// A 400 x 200 dialog: buttons 0.3 W x 0.18 H at 0.72 H either side of a 0.03 W gap, or one 0.34 W wide.
TEST (DialogLook, PlacesOneButtonCentredAndTheFirstTwoOfMoreSideBySide)
{
    // For two buttons: 0.3 x 400 = 120 wide, 0.18 x 200 = 36 high, at y 0.72 x 200 = 144. With the
    // gap of 12 they take 252, so the first starts at (400 - 252) / 2 = 74 and the second at 74 +
    // 120 + 12 = 206. A single one is 136 wide and starts at 132.
    const DialogPlacement cases[] {
        { 1, { { 132, 144, 136, 36 } } },
        { 2, { { 74, 144, 120, 36 }, { 206, 144, 120, 36 } } },
        { 3, { { 74, 144, 120, 36 }, { 206, 144, 120, 36 } } },
    };

    DialogLookAndFeel look;
    for (const auto& c : cases)
    {
        juce::AlertWindow dialog ("Title", "Message", juce::MessageBoxIconType::NoIcon);
        dialog.setLookAndFeel (&look);
        for (int i = 0; i < c.numButtons; ++i)
            dialog.addButton ("Button " + juce::String (i), i);
        // Set after the buttons are added, because AlertWindow lays itself out and picks its own
        // size on each addButton.
        dialog.setSize (400, 200);
        juce::Image image (juce::Image::ARGB, 400, 200, true);
        juce::Graphics g (image);
        // The picture is not examined. Painting lets the look do its work before the buttons'
        // bounds and colours are read.
        dialog.paintEntireComponent (g, false);

        juce::Array<juce::Component*> buttons;
        for (auto* child : dialog.getChildren())
            if (dynamic_cast<juce::TextButton*> (child) != nullptr)
                buttons.add (child);

        // Has to stop the test on a mismatch, as the lines below index into the list.
        ASSERT_EQ (buttons.size(), c.numButtons);
        for (size_t i = 0; i < c.placed.size(); ++i)
        {
            EXPECT_EQ (buttons[(int) i]->getBounds(), c.placed[i]) << c.numButtons << " buttons, " << i;
            EXPECT_EQ (buttons[(int) i]->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff27374d));
        }
        // The third button has no expected place of its own; it must just not take either of the
        // two checked above.
        if (c.numButtons == 3)
        {
            for (const auto& place : c.placed)
                EXPECT_NE (buttons[2]->getBounds(), place);
        }
        dialog.setLookAndFeel (nullptr);
    }
}

TEST (DialogLook, ButtonsBrightenWhenHighlightedAndMoreWhenDown)
{
    // When both flags are set, down wins: the last two cases expect the same fill.
    const struct
    {
        bool highlighted, down;
        juce::Colour fill;
    } cases[] {
        { false, false, juce::Colour (0xff181e24) },
        { true, false, juce::Colour (0xff181e24).brighter (0.12f) },
        { false, true, juce::Colour (0xff181e24).brighter (0.18f) },
        { true, true, juce::Colour (0xff181e24).brighter (0.18f) },
    };

    DialogLookAndFeel look;
    juce::TextButton button;
    button.setSize (80, 30);
    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::RGB, 80, 30, true);
        juce::Graphics g (image);
        // The red passed in appears in no expected fill, so the look must use its own colour.
        look.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down);
        EXPECT_EQ (image.getPixelAt (40, 15), c.fill) << c.highlighted << c.down;
    }
}

TEST (IconButtons, AreDimmedWhileTheyOrAParentAreDisabled)
{
    juce::Component parent;
    IconButton button ("Undo", IconButton::undo);
    parent.addChildComponent (button);

    EXPECT_EQ (button.getOpacity(), 1.0f);
    button.setEnabled (false);
    EXPECT_EQ (button.getOpacity(), 0.35f);
    // Enabled again first, so that the dimming below can come from the parent alone.
    button.setEnabled (true);
    parent.setEnabled (false);
    EXPECT_EQ (button.getOpacity(), 0.35f);
}

// Each icon draws inside its square and nothing for a kind outside the list.
TEST (IconButtons, EachKindDrawsInsideItsButton)
{
    // Runs one past the last kind, to cover a value outside the list.
    for (int kind = 0; kind <= IconButton::copy + 1; ++kind)
    {
        juce::Image image (juce::Image::ARGB, 60, 60, true);
        {
            IconButton button ("Icon", kind);
            button.setBounds (10, 10, 40, 40);
            juce::Graphics g (image);
            // The button paints from its own origin, so the origin moves to where its bounds lie.
            // That leaves a margin of 10 pixels on each side, where stray drawing would be counted
            // as outside.
            g.setOrigin ({ 10, 10 });
            button.paintEntireComponent (g, false);
        }

        auto inside = 0, outside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ++(juce::Rectangle<int> (10, 10, 40, 40).contains (x, y) ? inside : outside);

        EXPECT_EQ (outside, 0) << kind;
        // Of the square's 1600 pixels more than 40 must be touched for an icon to count as drawn.
        // Comparing the two conditions checks both directions: listed kinds draw, others do not.
        EXPECT_EQ (inside > 40, kind >= IconButton::chevron && kind <= IconButton::copy) << kind;
    }
}
} // namespace
