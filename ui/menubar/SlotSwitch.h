#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The menu bar's A|B switch: both slots' letters on one plate, the active one lit. A click,
// Space or Return switches to the other slot; screen readers hear which is active.
// Message thread only.
class SlotSwitch : public juce::Button
{
public:
    SlotSwitch();

    // Repaints only a change.
    void showActive (bool bIsActive);
    bool isBActive() const noexcept { return bActive; }

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool bActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotSwitch)
};
