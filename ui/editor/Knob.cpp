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

std::optional<double> VantrelGUI::Knob::valueAfter (const juce::KeyPress& key) const
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return {};

    const auto value = getValue();
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        return value + keyStep;
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        return value - keyStep;
    if (code == juce::KeyPress::pageUpKey)
        return value + 10.0 * keyStep;
    if (code == juce::KeyPress::pageDownKey)
        return value - 10.0 * keyStep;
    if (code == juce::KeyPress::homeKey)
        return getMinimum();
    if (code == juce::KeyPress::endKey)
        return getMaximum();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        return getDoubleClickReturnValue();
    return {};
}

// Home is the knob's low end, as on a fader; a key that leaves the value where it is makes
// no gesture, so the undo history gains no empty step.
bool VantrelGUI::Knob::keyPressed (const juce::KeyPress& key)
{
    const auto target = valueAfter (key);
    if (! target)
        return false;

    const auto snapped = juce::NormalisableRange<double> (getMinimum(), getMaximum(), getInterval()).snapToLegalValue (*target);
    if (snapped != getValue())
    {
        const ScopedDragNotification gesture (*this);
        setValue (snapped, juce::sendNotificationSync);
    }
    return true;
}
