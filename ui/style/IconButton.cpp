/*
 * Draws one button class in two forms, fixed by the constructor: a plate with text, or a bare
 * stroked icon. Icons are paths in a unit square that paintIcon mirrors if needed, scales to the
 * button and only then strokes. Both forms fade when disabled through getOpacity.
 */
#include "IconButton.h"

#include "FallbackFont.h"
#include "Palette.h"

namespace palette = vantrel::palette;

namespace
{
// Drawn in a unit square; each icon is scaled to its button afterwards so that it stays in proportion.
juce::Path chevronPath()
{
    juce::Path p;
    p.startNewSubPath (0.38f, 0.2f);
    p.lineTo (0.68f, 0.5f);
    p.lineTo (0.38f, 0.8f);
    return p;
}

juce::Path savePath()
{
    juce::Path p;
    p.addRoundedRectangle (0.14f, 0.14f, 0.72f, 0.72f, 0.1f);
    p.addRoundedRectangle (0.32f, 0.14f, 0.36f, 0.22f, 0.03f);
    p.startNewSubPath (0.3f, 0.68f);
    p.lineTo (0.7f, 0.68f);
    return p;
}

// Eight teeth around a hub: an outline that steps between the root and tip radii.
juce::Path gearPath()
{
    const juce::Point<float> centre (0.5f, 0.5f);
    // Angle 0 points up and angles grow clockwise, because y runs downwards on the screen.
    const auto at = [centre] (float radius, float angle)
    {
        return centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius;
    };

    juce::Path p;
    constexpr int teeth = 8;
    for (int tooth = 0; tooth < teeth; ++tooth)
    {
        // Teeth are an eighth of a turn apart. Tooth 2 is at a quarter turn, so its tip is centred
        // on (0.92, 0.5). Each tooth is wider at the root (0.22 radians either side) than at the
        // tip (0.14), and the line to the next tooth's first point forms the valley.
        const auto angle = juce::MathConstants<float>::twoPi * (float) tooth / (float) teeth;
        if (tooth == 0)
            p.startNewSubPath (at (0.3f, angle - 0.22f));
        else
            p.lineTo (at (0.3f, angle - 0.22f));
        p.lineTo (at (0.42f, angle - 0.14f));
        p.lineTo (at (0.42f, angle + 0.14f));
        p.lineTo (at (0.3f, angle + 0.22f));
    }
    // Joins the last tooth to the first; it has to come before the hub, which is a subpath of its
    // own.
    p.closeSubPath();
    p.addEllipse (0.38f, 0.38f, 0.24f, 0.24f);
    return p;
}

// The curved arrow of undo; redo draws it mirrored.
juce::Path undoPath()
{
    juce::Path p;
    p.startNewSubPath (0.8f, 0.8f);
    p.cubicTo (0.8f, 0.45f, 0.62f, 0.34f, 0.24f, 0.34f);
    p.startNewSubPath (0.4f, 0.16f);
    p.lineTo (0.22f, 0.34f);
    p.lineTo (0.4f, 0.52f);
    return p;
}

juce::Path copyPath()
{
    juce::Path p;
    p.addRoundedRectangle (0.18f, 0.18f, 0.44f, 0.44f, 0.06f);
    p.addRoundedRectangle (0.38f, 0.38f, 0.44f, 0.44f, 0.06f);
    return p;
}

// An unknown kind yields an empty path, so the button draws nothing.
juce::Path iconPath (int kind)
{
    switch (kind)
    {
        case IconButton::chevron: return chevronPath();
        case IconButton::save: return savePath();
        case IconButton::gear: return gearPath();
        case IconButton::undo:
        case IconButton::redo: return undoPath();
        case IconButton::copy: return copyPath();
        default: return {};
    }
}

// Pressed wins over highlighted when both are set, giving the stronger brightening.
juce::Colour brightenedFor (juce::Colour colour, bool highlighted, bool down)
{
    if (! (highlighted || down))
        return colour;
    return colour.brighter (down ? 0.18f : 0.12f);
}

juce::Rectangle<float> plateArea (const juce::Component& c)
{
    return { 0.5f, 0.5f, std::max (0.0f, (float) c.getWidth() - 1.0f), std::max (0.0f, (float) c.getHeight() - 1.0f) };
}
} // namespace

// The title is also the button's initial text, which paintLabelled draws.
IconButton::IconButton (const juce::String& title)
    : Button (title), labelled (true)
{
    setTitle (title);
}

IconButton::IconButton (const juce::String& title, int kind, bool shouldPointBack)
    : Button (title), labelled (false), iconKind (kind), pointsBack (shouldPointBack)
{
    setTitle (title);
}

// Zero or less makes the icon fill the shorter side of the button; a larger size than that side is
// cut down to it.
void IconButton::setIconSize (float side)
{
    iconSize = side;
    repaint();
}

float IconButton::getOpacity() const
{
    return isEnabled() ? 1.0f : 0.35f;
}

void IconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (labelled)
        paintLabelled (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else
        paintIcon (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void IconButton::paintLabelled (juce::Graphics& g, bool highlighted, bool down)
{
    const auto opacity = getOpacity();
    const auto area = plateArea (*this);

    g.setColour (brightenedFor (palette::chrome::buttonPlate.withAlpha (opacity), highlighted, down));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (palette::chrome::outline.withAlpha (opacity));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);

    const auto height = (float) getHeight();
    g.setColour (palette::chrome::text.withMultipliedAlpha (opacity));
    // The font is picked for the text on each paint, so a changed label still gets a typeface that
    // covers it. At a height of 30 the text is 15 high and inset by 9 at each side; below 22 it
    // stays at 11.
    g.setFont (vantrel::fontCovering (juce::Font (std::max (11.0f, 0.5f * height), juce::Font::bold), getButtonText()));
    g.drawFittedText (getButtonText(), getLocalBounds().reduced (juce::roundToInt (0.3f * height), 0),
                      juce::Justification::centredLeft, 1);
}

void IconButton::paintIcon (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto side = iconSize > 0.0f ? std::min (iconSize, std::min (bounds.getWidth(), bounds.getHeight()))
                                      : std::min (bounds.getWidth(), bounds.getHeight());
    if (side <= 0.0f)
        return;

    // A whole-pixel corner, so that the strokes fall alike at every scale.
    const juce::Point<float> corner (std::round (bounds.getCentreX() - side / 2.0f), std::round (bounds.getCentreY() - side / 2.0f));
    // Scaling comes first so that the corner stays in pixels. A 25 pixel icon in a 40 by 30 button
    // would start at (7.5, 2.5) and is moved to (8, 3).
    auto transform = juce::AffineTransform::scale (side).translated (corner);
    // Maps x to 1 - x inside the unit square, so it must run before the scaling. The chevron's tip
    // moves from 0.68 to 0.32 and the icon keeps its place.
    if ((iconKind == chevron && pointsBack) || iconKind == redo)
        transform = juce::AffineTransform (-1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f).followedBy (transform);

    auto path = iconPath (iconKind);
    path.applyTransform (transform);

    const auto colour = highlighted || down ? palette::iconButton::iconHighlighted : palette::iconButton::icon;
    g.setColour (colour.withMultipliedAlpha (getOpacity() * (down ? 0.8f : 1.0f)));
    // Stroked after the transform, so the width is in pixels: 2.16 for a 24 pixel icon, and never
    // under 1, which keeps small icons visible.
    g.strokePath (path, juce::PathStrokeType (std::max (1.0f, 0.09f * side), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
