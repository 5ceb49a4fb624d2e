#include "Knob.h"

#include "ValueText.h"

namespace
{
constexpr float fineDragFactor = 0.1f;
// Notches closer together than this are one turn of the wheel.
constexpr int wheelGestureMilliseconds = 500;
} // namespace

void vantrel::Knob::mouseDown (const juce::MouseEvent& e)
{
    endWheelGesture();
    lastMousePosition = dragPosition = e.position;
    juce::Slider::mouseDown (e);
}

// The slider measures a drag from where it began, so it is handed a position that
// moved a tenth as far while the modifier was held.
void vantrel::Knob::mouseDrag (const juce::MouseEvent& e)
{
    const auto step = e.position - lastMousePosition;
    lastMousePosition = e.position;
    dragPosition += step * (e.mods.isCommandDown() ? fineDragFactor : 1.0f);
    juce::Slider::mouseDrag (e.withNewPosition (dragPosition));
}

// As JUCE's slider reads a wheel: across for a sideways scroll, upwards otherwise.
void vantrel::Knob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto delta = (std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY)
                     * (wheel.isReversed ? -1.0f : 1.0f);
    // X can deliver one notch twice, as JUCE's slider knows; it comes with the same time.
    if (delta == 0.0f || e.mods.isAnyMouseButtonDown() || ! isEnabled() || e.eventTime == lastWheelTime)
        return;
    lastWheelTime = e.eventTime;

    if (! wheelGesture.has_value())
        wheelGesture.emplace (*this);
    setValue (vantrel::nextOnGrid (getValue(), vantrel::wheelStep (valueUnit, e.mods.isCommandDown()), delta > 0.0f ? 1 : -1),
              juce::sendNotificationSync);
    startTimer (wheelGestureMilliseconds);
}

void vantrel::Knob::timerCallback()
{
    endWheelGesture();
}

void vantrel::Knob::endWheelGesture()
{
    stopTimer();
    wheelGesture.reset();
}

std::optional<double> vantrel::Knob::valueAfter (const juce::KeyPress& key) const
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return {};

    const auto value = getValue();
    const auto step = vantrel::wheelStep (valueUnit, false);
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        return vantrel::nextOnGrid (value, step, 1);
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        return vantrel::nextOnGrid (value, step, -1);
    if (code == juce::KeyPress::pageUpKey)
        return vantrel::nextOnGrid (value, step, 10);
    if (code == juce::KeyPress::pageDownKey)
        return vantrel::nextOnGrid (value, step, -10);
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
bool vantrel::Knob::keyPressed (const juce::KeyPress& key)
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
