#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The outline round whichever control of a window has the keyboard focus, over everything
// else in the window, in the palette's focus colour. It shows nothing while the window
// itself, a text field (which outlines itself) or nothing in the window has the focus.
// Message thread only.
class FocusRing : public juce::Component,
                  private juce::FocusChangeListener
{
public:
    explicit FocusRing (juce::Component& window);
    ~FocusRing() override;

    // Follows the focused control; the window calls it once it has laid out its controls.
    void update();

    void paint (juce::Graphics& g) override;

private:
    void globalFocusChanged (juce::Component*) override { update(); }

    juce::Component& window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRing)
};
