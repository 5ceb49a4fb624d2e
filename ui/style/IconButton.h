#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The menu bar's buttons: a labelled button (its text on a dark rounded plate) or a
// bare vector icon drawn in proportion to the button. Dimmed while it or a parent is
// disabled. Message thread only.
class IconButton : public juce::Button
{
public:
    enum IconKind : int
    {
        chevron = 1, // points right, or left with `pointsBack`
        save,
        gear,
        undo,
        redo, // the undo arrow mirrored
        copy  // two sheets, one over the other
    };

    // A labelled button.
    explicit IconButton (const juce::String& title);
    // An icon button.
    IconButton (const juce::String& title, int kind, bool pointsBack = false);

    // The side of the square the icon is drawn in, centred in the button; 0 uses the button's short side.
    void setIconSize (float side);

    float getOpacity() const;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void paintLabelled (juce::Graphics& g, bool highlighted, bool down);
    void paintIcon (juce::Graphics& g, bool highlighted, bool down);

    const bool labelled;
    const int iconKind = 0;
    const bool pointsBack = false;
    float iconSize = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
