#include "MenuBar.h"

MenuBar::MenuBar()
{
    preferences.initialise (AppInfo {});
}

void MenuBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b0d16));
    g.setColour (juce::Colour (0x14ffffff));
    g.fillRect (getLocalBounds().removeFromBottom (1));
}

MenuBar::GuiScalePreset MenuBar::getSavedDefaultGuiScalePreset()
{
    const auto stored = preferences.getDefaultGuiScalePreset();
    const juce::StringArray texts { "50", "75", "100", "125", "150" };
    const auto index = texts.indexOf (UserPreferences::sanitizeGuiScalePreset (stored));
    return index < 0 ? scale100 : static_cast<GuiScalePreset> (index);
}
