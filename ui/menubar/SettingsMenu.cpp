/*
 * Builds the settings popup afresh from current state each time it opens, then turns the chosen
 * item id back into an action. Ids carry the choice: a block for scales, one for the toggle and a
 * block for qualities, the blocks decoded by subtracting their first id. Ticks come from
 * currentScalePreset, the preferences and the presets object, so a handler only has to change that
 * state for the next menu to show it.
 */
#include "MenuBar.h"

namespace
{
// The scales take 920001 to 920005 and the qualities 920011 to 920013. A seventh scale would land
// on makeDefaultId, so widen the gaps before adding that many.
constexpr int firstScaleId = 920001;
constexpr int makeDefaultId = 920007;
constexpr int firstQualityId = 920011;
const juce::StringArray scaleTexts { "50", "75", "100", "125", "150" };

struct QualityItem
{
    vantrel::Quality quality;
    const char* text;
};

// An item's id is its index here, while its tick is found by comparing quality values, so rows can
// be reordered without touching the handlers.
constexpr QualityItem qualityItems[] { { vantrel::Quality::standard, "Standard" },
                                       { vantrel::Quality::hq, "HQ (oversampled)" },
                                       { vantrel::Quality::max, "Max (mastering)" } };

// What the preferences store for a scale preset; "100" outside the five.
juce::String storedTextOf (int preset)
{
    return juce::isPositiveAndBelow (preset, scaleTexts.size()) ? scaleTexts[preset] : juce::String ("100");
}
} // namespace

juce::PopupMenu MenuBar::createSettingsMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupLook);
    menu.addSectionHeader ("Display Size");
    for (int i = 0; i < scaleTexts.size(); ++i)
        menu.addItem (firstScaleId + i, scaleTexts[i] + "%", true, currentScalePreset == i);
    menu.addSeparator();
    menu.addItem (makeDefaultId, "Make Default", true, preferences.isReady() && preferences.isGuiScaleAutoSaveEnabled());
    menu.addSeparator();
    menu.addSectionHeader ("Quality");
    // Without a processor, Standard: what a new instance runs.
    const auto current = presets != nullptr ? presets->getQuality() : vantrel::Quality::standard;
    for (int i = 0; i < (int) std::size (qualityItems); ++i)
        menu.addItem (firstQualityId + i, qualityItems[i].text, true, qualityItems[i].quality == current);
    return menu;
}

void MenuBar::showSettingsMenu()
{
    if (! onScalePresetChosen)
        return;

    // Text, rows and width follow the bar's height. A 40 pixel bar gives fonts of 11.2 and 12.8,
    // rows of 13 and a width of 130, because 2.8 * 40 = 112 is under the minimum. The heights must
    // be set before the options and the menu that use them.
    const auto h = (float) getHeight();
    popupLook.setFontHeights (0.28f * h, 0.32f * h);
    standardItemHeight = (int) std::round (0.33f * h);

    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (std::max (130, (int) std::round (2.8f * h)))
                             .withStandardItemHeight (standardItemHeight);
    showMenuUnder (settingsButton, createSettingsMenu(), options, [this] (int result) { handleSettingsMenuResult (result); });
}

void MenuBar::handleSettingsMenuResult (int result)
{
    // JUCE reports 0 for a dismissed menu; that gives negative offsets and matches no branch.
    // 920003 gives offset 2, the "100" preset.
    if (juce::isPositiveAndBelow (result - firstScaleId, scaleTexts.size()))
        chooseScale (result - firstScaleId);
    else if (result == makeDefaultId)
        toggleMakeDefault();
    else if (juce::isPositiveAndBelow (result - firstQualityId, (int) std::size (qualityItems)) && presets != nullptr)
        presets->setQuality (qualityItems[result - firstQualityId].quality);
}

void MenuBar::chooseScale (int preset)
{
    currentScalePreset = preset;
    if (preferences.isReady() && preferences.isGuiScaleAutoSaveEnabled())
        preferences.saveDefaultGuiScalePreset (storedTextOf (preset));

    // The index is cast straight to GuiScalePreset, so the order of scaleTexts has to agree with
    // that enum.
    if (onScalePresetChosen)
        onScalePresetChosen (static_cast<GuiScalePreset> (preset));
}

// Switching it on makes the scale in use the default at once, unless the window is
// between scales; a store that is not ready ignores both writes.
void MenuBar::toggleMakeDefault()
{
    const auto wasOn = preferences.isReady() && preferences.isGuiScaleAutoSaveEnabled();
    preferences.saveGuiScaleAutoSaveEnabled (! wasOn);
    if (! wasOn && juce::isPositiveAndBelow (currentScalePreset, scaleTexts.size()))
        preferences.saveDefaultGuiScalePreset (storedTextOf (currentScalePreset));

    // Reopened so that the user sees the changed tick.
    juce::MessageManager::callAsync ([safe = SafePointer<MenuBar> (this)]
    {
        if (safe != nullptr)
            safe->showSettingsMenu();
    });
}
