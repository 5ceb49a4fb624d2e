#include "VantrelGUI.h"

namespace
{
constexpr float fineDragFactor = 0.1f;
} // namespace

void VantrelGUI::Knob::mouseDown (const juce::MouseEvent& e)
{
    lastMousePosition = dragPosition = e.position;
    juce::Slider::mouseDown (e);
}

// The slider measures a drag from where it began, so it is handed a position that
// moved a tenth as far while the modifier was held.
void VantrelGUI::Knob::mouseDrag (const juce::MouseEvent& e)
{
    const auto step = e.position - lastMousePosition;
    lastMousePosition = e.position;
    dragPosition += step * (e.mods.isCommandDown() ? fineDragFactor : 1.0f);
    juce::Slider::mouseDrag (e.withNewPosition (dragPosition));
}

void VantrelGUI::Knob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto scaled = wheel;
    if (e.mods.isCommandDown())
    {
        scaled.deltaX *= fineDragFactor;
        scaled.deltaY *= fineDragFactor;
    }
    juce::Slider::mouseWheelMove (e, scaled);
}
