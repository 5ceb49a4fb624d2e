/*
 * Sizes and paints the rows, panel and section headers of popup menus. JUCE first asks for each
 * entry's ideal size, then has the panel and the rows drawn in the areas it lays out. Both steps
 * share the margin constants, the "Make Default" test and the two stored font heights, so a change
 * to one side's spacing or font must be matched on the other, or text is cut short.
 */
#include "MenuBarLookAndFeel.h"

#include "FallbackFont.h"
#include "Palette.h"

namespace palette = vantrel::palette;

namespace
{
// An item's text starts this far in and ends this far before the right edge; a
// section header's keeps this far from either edge.
constexpr int textLeft = 16;
constexpr int textRightMargin = 16;
constexpr int headerMargin = 10;
// Kept clear of the text for the submenu arrow, which starts 21 px before the right edge.
constexpr int arrowRoom = 10;

// Clamps the size but not the position: a 4 px wide panel less 6 gives a width of 0, not -2.
juce::Rectangle<int> insetArea (int x, int y, int width, int height)
{
    return { x, y, std::max (0, width), std::max (0, height) };
}

// The check box hangs on the item's wording, in either case. Renaming or translating the item
// turns it into an ordinary row, both when measured and when drawn.
bool isMakeDefault (const juce::String& text)
{
    return text.equalsIgnoreCase ("Make Default");
}

// Rounds up, so that a fraction of a pixel cannot make the drawn text too wide for its row.
int widthOf (const juce::String& text, float fontHeight)
{
    return (int) std::ceil (vantrel::fontCovering (juce::Font (fontHeight, juce::Font::bold), text).getStringWidthFloat (text));
}
} // namespace

// Nothing is repainted or measured again here; later calls read the new heights. Row height
// follows the item font alone, so a larger header font does not make header rows taller.
void MenuBarLookAndFeel::setFontHeights (float item, float sectionHeader) noexcept
{
    itemFontHeight = item;
    sectionHeaderFontHeight = sectionHeader;
}

// Rounded to whole pixels: a 13 px font gives 27.86, so 28.
int MenuBarLookAndFeel::getItemHeight() const noexcept
{
    return (int) std::lround (scaled (30.0f));
}

float MenuBarLookAndFeel::scaled (float length) const noexcept
{
    return length * itemFontHeight / 14.0f;
}

// The two outlines leave one pixel of gradient between them: the outer runs along pixel 1 and the
// inner along pixel 3. Pixel 0, the rim, is not painted here.
void MenuBarLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto outer = insetArea (1, 1, width - 2, height - 2).toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (palette::popupMenu::backgroundTop, 0.0f, palette::popupMenu::backgroundBottom, (float) height));
    g.fillRect (outer);
    g.setColour (palette::chrome::outline);
    g.drawRect (outer, 1.0f);
    g.setColour (palette::popupMenu::innerOutline);
    g.drawRect (insetArea (3, 3, width - 6, height - 6).toFloat(), 1.0f);
}

// The shortcut text, icon and custom text colour are ignored, so they have no effect on a row.
void MenuBarLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                            const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        // The line stops 8 px short of either side, so a row of 16 px or less has no room for one.
        if (area.getWidth() > 16)
        {
            g.setColour (palette::popupMenu::separator);
            g.fillRect (area.getX() + 8, area.getY() + area.getHeight() / 2, area.getWidth() - 16, 1);
        }
        return;
    }

    const auto working = insetArea (area.getX() + 4, area.getY() + 1, area.getWidth() - 8, area.getHeight() - 2);
    auto textX = area.getX() + textLeft;
    // In a 200 px row with a submenu the text gets 158 px and ends at 174, 5 px before the arrow's
    // tip points begin at 179.
    auto textWidth = std::max (0, area.getWidth() - textLeft - textRightMargin - (hasSubMenu ? arrowRoom : 0));

    if (isHighlighted)
    {
        g.setColour (palette::popupMenu::highlight);
        g.fillRect (working);
    }
    // An item that cannot be chosen, such as the hint in an empty section, is dimmed.
    const auto colour = (isHighlighted ? palette::popupMenu::highlightedItemText : palette::popupMenu::itemText).withMultipliedAlpha (isActive ? 1.0f : 0.5f);

    if (isMakeDefault (text))
    {
        drawCheckBox (g, textX, working, isTicked);
        // A 30 px row moves the text by 27 px, from 16 to 43. The limit keeps the remaining width
        // from going negative in a narrow row.
        const auto shift = std::min (textWidth, juce::roundToInt (0.9f * (float) area.getHeight()));
        textX += shift;
        textWidth -= shift;
    }

    // Set after the check box, which leaves its own colour in the context. The submenu arrow is
    // stroked in this colour too, so it dims with the text.
    g.setColour (colour);
    g.setFont (vantrel::fontCovering (juce::Font (itemFontHeight, isTicked ? juce::Font::bold : juce::Font::plain), text));
    g.drawText (text, textX, area.getY() + 1, textWidth, working.getHeight(), juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        const auto ax = (float) (working.getRight() - 14);
        const auto cy = (float) working.getCentreY();
        juce::Path arrow;
        arrow.startNewSubPath (ax - 3.0f, cy - 4.0f);
        arrow.lineTo (ax + 1.5f, cy);
        arrow.lineTo (ax - 3.0f, cy + 4.0f);
        g.strokePath (arrow, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void MenuBarLookAndFeel::drawCheckBox (juce::Graphics& g, int left, juce::Rectangle<int> working, bool isTicked) const
{
    // The row's height usually decides: a 30 px row leaves 28, and 0.52 of that is 14.56, below
    // the 18 px cap at the 14 px font.
    const auto c = std::min (scaled (18.0f), 0.52f * (float) working.getHeight());
    const juce::Rectangle<float> box ((float) left, (float) working.getCentreY() - c / 2.0f, c, c);

    g.setColour (isTicked ? palette::popupMenu::checkBoxTicked : palette::popupMenu::checkBox);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (isTicked ? palette::popupMenu::checkBoxEdgeTicked : palette::popupMenu::checkBoxEdge);
    g.drawRoundedRectangle (box, 4.0f, 1.1f);

    if (! isTicked)
        return;

    // The points are fractions of the box's side, so the tick keeps its shape at other sizes; its
    // stroke stays 1.8 px thick.
    juce::Path tick;
    tick.startNewSubPath (box.getX() + 0.22f * c, box.getY() + 0.5f * c);
    tick.lineTo (box.getX() + 0.43f * c, box.getY() + c - 0.22f * c);
    tick.lineTo (box.getX() + c - 0.18f * c, box.getY() + 0.24f * c);
    g.setColour (palette::popupMenu::tick);
    g.strokePath (tick, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Upper-casing happens at drawing, which is why the width is measured on upper-case text as well.
void MenuBarLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    g.setColour (palette::popupMenu::sectionHeader);
    g.setFont (juce::Font (sectionHeaderFontHeight, juce::Font::bold));
    g.drawText (sectionName.toUpperCase(),
                insetArea (area.getX() + headerMargin, area.getY(), area.getWidth() - 2 * headerMargin, area.getHeight()),
                juce::Justification::centredLeft, true);
}

// The rows drawn and measured here build their own fonts, so changing this one alone does not
// alter them.
juce::Font MenuBarLookAndFeel::getPopupMenuFont()
{
    return juce::Font (itemFontHeight);
}

// JUCE measures a section header as an item of its text, and says nothing of a submenu,
// so each row is made wide enough to be either, with room for an arrow, in bold as when
// ticked; the check box of "Make Default" moves its text right by 0.9 of the row's height.
void MenuBarLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int,
                                                    int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = (int) std::lround (scaled (6.0f));
        return;
    }

    idealHeight = getItemHeight();
    // Must stay the same formula as the shift in drawPopupMenuItem, which applies it to the height
    // the row was really given.
    const auto checkBoxShift = isMakeDefault (text) ? juce::roundToInt (0.9f * (float) idealHeight) : 0;
    const auto asItem = textLeft + checkBoxShift + widthOf (text, itemFontHeight) + arrowRoom + textRightMargin;
    const auto asHeader = 2 * headerMargin + widthOf (text.toUpperCase(), sectionHeaderFontHeight);
    // An item adds 42 px to its text and a header 20, so the header's width wins where the
    // upper-case text is over 22 px wider. "Make Default" adds another 27 at the 14 px font.
    idealWidth = std::max (asItem, asHeader);
}
