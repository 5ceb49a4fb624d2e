/*
 * Draws a knob in layers: the track, the value arc over its halo, the body, then the pointer and a
 * dot on the ring. lookFor turns power, hover and press into colours and strengths. The body goes
 * through a cache, apart from the parts that turn with the value, so drawBody must depend on
 * nothing but the KnobBody it is given. Angles are in radians, clockwise from the top.
 */
#include "RotaryKnobLookAndFeel.h"

#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

namespace
{
struct KnobLook
{
    juce::Colour arcStart, arcEnd, pointer;
    float glowAlpha;
    float bodyBrightness;
};

KnobLook lookFor (bool powered, bool hovered, bool pressed)
{
    // Zero glow makes drawRotarySlider skip the halo, and equal arc colours turn its gradient into
    // a flat fill.
    if (! powered)
        return { palette::knob::arcOff, palette::knob::arcOff, palette::knob::pointerOff, 0.0f, 0.0f };

    const auto pointer = pressed ? palette::knob::pointerPressed : palette::knob::pointer;
    // Press wins over hover in the glow, but both brighten the body alike, so a press on a hovered
    // knob asks for the same body.
    return { palette::secondaryAccent, palette::accent, pointer,
             pressed ? 0.34f : (hovered ? 0.26f : 0.16f), hovered || pressed ? 0.07f : 0.0f };
}

juce::Path arcPath (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return path;
}

void strokeArc (juce::Graphics& g, const juce::Path& arc, float thickness)
{
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
}

float rimThickness (float shortSide)
{
    // The floor of one pixel applies up to a short side of 625; at 1000 the rim is 1.6 wide.
    return std::max (1.0f, 0.0016f * shortSide);
}

juce::Rectangle<float> shadowCircle (const vantrel::KnobBody& body)
{
    return circle (body.centre, 1.04f * body.radius).translated (0.0f, 0.008f * body.shortSide);
}

// With a pixel to spare for the soft edges.
juce::Rectangle<int> bodyArea (const vantrel::KnobBody& body)
{
    // This has to hold all that drawBody paints. With radius 50 and short side 600 the shadow
    // reaches 56.8 below the centre, while above it the rim sets the limit, at 51.
    return shadowCircle (body).getUnion (circle (body.centre, body.radius).expanded (rimThickness (body.shortSide)))
        .getSmallestIntegerContainer()
        .expanded (1);
}

void drawBody (juce::Graphics& g, const vantrel::KnobBody& body)
{
    const auto centre = body.centre;
    const auto radius = body.radius;

    g.setColour (palette::knob::shadow);
    g.fillEllipse (shadowCircle (body));

    g.setGradientFill ({ palette::knob::bodyTop.brighter (body.brightness), centre.x, centre.y - radius,
                         palette::knob::bodyBottom.brighter (body.brightness), centre.x, centre.y + radius, false });
    g.fillEllipse (circle (centre, radius));

    g.setGradientFill ({ palette::knob::rimTop, centre.x, centre.y - radius,
                         palette::knob::rimBottom, centre.x, centre.y + radius, false });
    g.drawEllipse (circle (centre, radius), rimThickness (body.shortSide));

    // The gradient spans the whole body, so the cap, at 0.74 of the radius, shows its middle part,
    // from 13 % to 87 %.
    g.setGradientFill ({ palette::knob::capTop, centre.x, centre.y - radius,
                         palette::knob::capBottom, centre.x, centre.y + radius, false });
    g.fillEllipse (circle (centre, 0.74f * radius));
}

void drawKnobPointer (juce::Graphics& g, juce::Point<float> centre, float radius, float angle, float thickness, juce::Colour colour)
{
    const auto at = [&] (float r) { return centre.getPointOnCircumference (r, angle); };
    g.setColour (colour);
    g.drawLine ({ at (0.3f * radius), at (0.9f * radius) }, thickness);
    // The line's ends are square; discs as wide as the line round them off.
    g.fillEllipse (juce::Rectangle<float> (thickness, thickness).withCentre (at (0.9f * radius)));
    g.fillEllipse (juce::Rectangle<float> (thickness, thickness).withCentre (at (0.3f * radius)));
}
} // namespace

void vantrel::RotaryKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                                          float startAngle, float endAngle, juce::Slider& slider)
{
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
    const auto look = lookFor (metrics.powered, slider.isMouseOverOrDragging(), slider.isMouseButtonDown());
    const auto ring = metrics.thickness (0.0085f);
    const auto centre = bounds.getCentre();
    // For a knob of 100 pixels and a ring 5 wide this is 44, and the body radius further down
    // comes to 35.5.
    const auto ringRadius = 0.5f * std::min (bounds.getWidth(), bounds.getHeight()) - 1.2f * ring;

    g.setColour (palette::knob::track);
    strokeArc (g, arcPath (centre, ringRadius, startAngle, endAngle), ring);

    // Gains that go both ways draw their arc from 0 dB at the top.
    const auto origin = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0
                            ? (float) slider.valueToProportionOfLength (0.0) : 0.0f;
    const auto angleOf = [&] (float proportion) { return startAngle + proportion * (endAngle - startAngle); };
    const auto valueAngle = angleOf (position);
    // The smaller proportion goes first, so the arc runs clockwise on either side of the origin:
    // with zero at 0.5, a value at 0.25 fills 0.25 to 0.5, and one at 0.75 fills 0.5 to 0.75.
    const auto arc = arcPath (centre, ringRadius, angleOf (std::min (origin, position)), angleOf (std::max (origin, position)));

    const juce::ColourGradient arcFill (look.arcStart, bounds.getX(), bounds.getBottom(), look.arcEnd, bounds.getRight(), bounds.getY(), false);
    if (look.glowAlpha > 0.0f)
    {
        g.setGradientFill (arcFill);
        g.setOpacity (look.glowAlpha);
        strokeArc (g, arc, 2.6f * ring);
        g.setOpacity (1.0f);
    }
    g.setGradientFill (arcFill);
    strokeArc (g, arc, ring);

    const auto bodyRadius = ringRadius - 1.7f * ring;
    const vantrel::KnobBody body { centre, bodyRadius, metrics.shortSide, look.bodyBrightness };
    bodies.draw (g, bodyArea (body), body, [&body] (juce::Graphics& image) { drawBody (image, body); });
    drawKnobPointer (g, centre, bodyRadius, valueAngle, metrics.thickness (0.0058f), look.pointer);

    g.setColour (look.pointer);
    const auto dot = 0.55f * ring;
    // Placed by the value's angle and not the arc's far end, because below the origin the value is
    // where the arc starts.
    g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre (centre.getPointOnCircumference (ringRadius, valueAngle)));
}
