/*
 * Keeps a click-through overlay fitted round the focused control by listening to the desktop's
 * focus changes. The window must outlive the ring, which holds a reference to it.
 */
#include "FocusRing.h"

#include "Palette.h"

namespace
{
constexpr int ringGap = 3;
constexpr float ringThickness = 2.0f;
} // namespace

FocusRing::FocusRing (juce::Component& windowToWatch) : window (windowToWatch)
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    window.addChildComponent (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusRing::update()
{
    auto* focused = getCurrentlyFocusedComponent();
    const auto rings = focused != nullptr && focused != &window && window.isParentOf (focused)
                    && dynamic_cast<juce::TextEditor*> (focused) == nullptr;
    // Converts from the control's coordinates, however deeply nested, to the window's. A 40 by 20
    // control gets a ring of 46 by 26.
    if (rings)
        setBounds (window.getLocalArea (focused, focused->getLocalBounds()).expanded (ringGap));
    setVisible (rings);
}

void FocusRing::paint (juce::Graphics& g)
{
    g.setColour (vantrel::palette::focus);
    // A stroke straddles its path, so without this inset half its thickness would be clipped at
    // the component's edge.
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f * ringThickness), 2.0f * ringGap, ringThickness);
}
