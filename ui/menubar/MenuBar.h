#pragma once

#include "state/UserPreferences.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The strip above the main panel. For now it holds the window-scale state that the
// editor and the settings menu share, and reads the user's default scale. Message thread only.
class MenuBar : public juce::Component
{
public:
    // 0 to 4: 50 %, 75 %, 100 %, 125 %, 150 %.
    enum GuiScalePreset : int
    {
        scale50,
        scale75,
        scale100,
        scale125,
        scale150
    };

    MenuBar();

    void paint (juce::Graphics& g) override;

    // The preset the settings menu ticks.
    void setCurrentScalePreset (int preset) noexcept { currentScalePreset = preset; }
    int getCurrentScalePreset() const noexcept { return currentScalePreset; }

    // The user's saved default; 100 % when none is stored.
    GuiScalePreset getSavedDefaultGuiScalePreset();

    // Installed by the editor; called when the user picks a scale.
    std::function<void (GuiScalePreset)> onScalePresetChosen;

private:
    UserPreferences preferences;
    int currentScalePreset = scale100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBar)
};
