#pragma once

#include "engine/Parameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vantrel
{
// A rotary knob whose drag runs at a tenth of the speed while Ctrl (Cmd on macOS) is
// held; the key can change mid-drag without the value jumping. A wheel notch moves it
// to the next mark of its value's display grid, and notches in quick succession are one
// gesture, as a drag is. With the keyboard focus, the arrows move it a mark, PageUp and
// PageDown ten, Home and End take it to its ends and Delete or Backspace to its default,
// each key one gesture. Message thread only.
class Knob : public juce::Slider, private juce::Timer
{
public:
    void setValueUnit (ValueUnit unit) noexcept { valueUnit = unit; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void timerCallback() override;
    void endWheelGesture();

    std::optional<double> valueAfter (const juce::KeyPress& key) const;

    juce::Point<float> lastMousePosition, dragPosition;
    ValueUnit valueUnit = ValueUnit::none;
    juce::Time lastWheelTime;
    std::optional<juce::Slider::ScopedDragNotification> wheelGesture;
};
} // namespace vantrel
