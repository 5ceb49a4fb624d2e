#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the menu bar's popup menus: a near-black panel with a double outline,
// a flat highlight, bold ticked items, upper-case section headers, and a check box
// for the "Make Default" item. Rows are as tall, and as wide, as their font needs: 30 px
// at the 14 px item font, in proportion at other sizes. Message thread only.
class MenuBarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MenuBarLookAndFeel() = default;

    // The menu bar scales both with its own height.
    void setFontHeights (float item, float sectionHeader) noexcept;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

private:
    void drawCheckBox (juce::Graphics& g, int left, juce::Rectangle<int> workingArea, bool isTicked) const;
    // A length given at the 14 px item font, at the current one.
    float scaled (float length) const noexcept;
    // A row's height at the item font: 30 at 14 px.
    int getItemHeight() const noexcept;

    float itemFontHeight = 14.0f;
    float sectionHeaderFontHeight = 13.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarLookAndFeel)
};
