/*
 * Lays out the menu bar's buttons and keeps them in step with a preset processor, which may be
 * absent. Clicks go straight to the processor or open a menu or dialog, while a 100 ms timer reads
 * the preset name, the undo state and the active slot back. Changes made elsewhere therefore reach
 * the bar without any notification. Menus answer asynchronously, so their callback has to cope
 * with the bar or the button being gone by then.
 */
#include "MenuBar.h"

#include "state/PresetFileName.h"
#include "ui/style/Palette.h"

#include <cstring>

namespace
{
// Halves away from zero, unlike juce::roundToInt.
int nearest (float x)
{
    return (int) std::round (x);
}
} // namespace

MenuBar::MenuBar()
{
    preferences.initialise (AppInfo {});

    // The handlers look at the pointer on each click, since the processor is set later and can be
    // replaced or cleared.
    undoButton.onClick = [this] { if (presets != nullptr) presets->performUndo(); };
    redoButton.onClick = [this] { if (presets != nullptr) presets->performRedo(); };
    previousButton.onClick = [this] { stepPreset (-1); };
    nextButton.onClick = [this] { stepPreset (1); };
    presetButton.onClick = [this] { showPresetMenu(); };
    saveButton.onClick = [this] { showSavePresetDialog(); };
    // The slot's preset shows at once, with the switch.
    slotSwitch.onClick = [this]
    {
        if (presets != nullptr)
            presets->selectSlot (vantrel::otherSlot (presets->getActiveSlot()));
        // Runs a refresh now instead of waiting up to 100 ms for the next tick.
        timerCallback();
    };
    slotMenuButton.onClick = [this] { showSlotMenu(); };
    settingsButton.onClick = [this] { showSettingsMenu(); };

    // The focus order is also the list of children to add: a button left out of it would not
    // appear.
    for (auto* button : getFocusOrder())
        addAndMakeVisible (button);

    juce::Desktop::getInstance().addFocusChangeListener (this);
    timerCallback();
    // Fast enough that an undo or a host's preset change shows at once, slow enough to cost nothing.
    startTimer (100);
}

MenuBar::~MenuBar()
{
    // The desktop holds a plain pointer to its listener, so it must be removed before the bar
    // goes.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void MenuBar::setPresettableProcessor (PresettableProcessor* processorToUse)
{
    presets = processorToUse;
    // Forces a new lookup, as the next processor may have a preset of the same name with another
    // label.
    labelledName.clear();
    undoRedoShown = presets != nullptr;
    timerCallback();
}

void MenuBar::paint (juce::Graphics& g)
{
    g.fillAll (vantrel::palette::menuBar::background);
    g.setColour (vantrel::palette::menuBar::bottomLine);
    g.fillRect (getLocalBounds().removeFromBottom (1));
}

void MenuBar::resized()
{
    const auto h = (float) getHeight();
    const auto w = (float) getWidth();

    popupLook.setFontHeights (0.28f * h, 0.32f * h);
    standardItemHeight = nearest (0.33f * h);

    // For a bar 40 high the margin e is 6 and the side s is max (18, 36 - 12) = 24; the lower
    // limits keep the buttons usable in a very low bar.
    const auto e = std::max (6.0f, 0.12f * h);
    const auto s = std::max (18.0f, 0.9f * h - 2.0f * e);
    const auto l = nearest (s);
    const auto y0 = nearest ((h - (float) l) / 2.0f);

    undoButton.setBounds (nearest (0.01f * w + e), y0, l, l);
    redoButton.setBounds (undoButton.getRight() + std::max (1, (int) (0.2f * s)), y0, l, l);

    const auto u = nearest (0.24f * w);
    // Everything in the middle hangs off this button, so its bounds must be set before those of
    // the save button, the slot controls and the arrows. In a bar 1000 wide and 40 high it is 240
    // wide and starts at 500 - 192 = 308, which puts the save button at 548 + 10 = 558.
    presetButton.setBounds (nearest (0.5f * w - 0.8f * (float) u), nearest (e), u, l);
    saveButton.setBounds (presetButton.getRight() + nearest (0.01f * w), presetButton.getY(), l, l);
    // The A|B switch and its menu right of the save button.
    slotSwitch.setBounds (saveButton.getRight() + nearest (0.02f * w), presetButton.getY(), nearest (1.6f * (float) l), l);
    slotMenuButton.setBounds (slotSwitch.getRight() + std::max (1, nearest (0.1f * (float) l)), presetButton.getY(), nearest (0.8f * (float) l), l);

    // The arrows sit left of the preset button, previous first.
    const auto arrowWidth = nearest (0.6f * (float) l);
    const auto arrowGap = std::max (1, nearest (0.1f * (float) l));
    // Placed from right to left: with the preset button at 308, a gap of 2 and a width of 14, next
    // starts at 292 and previous at 276.
    nextButton.setBounds (presetButton.getX() - arrowGap - arrowWidth, presetButton.getY(), arrowWidth, l);
    previousButton.setBounds (nextButton.getX() - arrowGap - arrowWidth, presetButton.getY(), arrowWidth, l);

    const auto a = nearest (0.8f * h);
    settingsButton.setBounds (nearest (0.9f * w), (getHeight() - a) / 2, a, a);

    undoButton.setIconSize (0.56f * (float) a);
    redoButton.setIconSize (0.56f * (float) a);
    settingsButton.setIconSize (0.5f * (float) a);
    saveButton.setIconSize (0.5f * (float) a);
    slotMenuButton.setIconSize (0.5f * (float) a);
    previousButton.setIconSize (0.5f * (float) l);
    nextButton.setIconSize (0.5f * (float) l);
}

std::vector<juce::Component*> MenuBar::getFocusOrder()
{
    return { &undoButton, &redoButton, &previousButton, &nextButton, &presetButton, &saveButton, &slotSwitch, &slotMenuButton, &settingsButton };
}

void MenuBar::refreshPresetButtonText()
{
    juce::String name ("Presets");
    if (presets != nullptr)
    {
        // An empty name and the bare name "Preset" both leave the general caption in place.
        const auto current = currentPresetLabel().trim();
        if (current.isNotEmpty() && current != "Preset")
            name = current;
    }

    // Repaints only a changed name.
    presetButton.setButtonText (name + juce::String::fromUTF8 ("  \xe2\x96\xbe"));
}

// A user preset goes by the name the list shows for its file, which a typed name such as
// "My/Kick ../x" is not; the display name is the name and then its modified mark. The disk
// is asked once for each current name, not at every tick.
juce::String MenuBar::currentPresetLabel()
{
    // The caller must have checked that there is a processor.
    const auto display = presets->getCurrentPresetDisplayName();
    if (! presets->isCurrentPresetUser())
        return display;

    const auto name = presets->getCurrentPresetName();
    // The label is kept until the name changes or another processor is set, so a file renamed or
    // removed on disk meanwhile does not alter it.
    if (name != labelledName)
    {
        labelledName = name;
        listedLabel = presets->getExistingUserPresetName (name);
        if (listedLabel.isEmpty())
            listedLabel = vantrel::presetFileName (name).dropLastCharacters ((int) std::strlen (vantrel::presetFileExtension));
    }
    // Swaps only the leading name and keeps what follows: with the name "A/B", the label "A-B" and
    // the display name "A/B *", the result is "A-B *". A display name that starts otherwise is
    // shown unchanged.
    return display.startsWith (name) ? listedLabel + display.substring (name.length()) : display;
}

// Also called directly, with or without a processor, so each refresh has to handle a null pointer.
void MenuBar::timerCallback()
{
    refreshPresetButtonText();
    refreshUndoButtons();
    refreshSlotSwitch();
}

void MenuBar::refreshSlotSwitch()
{
    slotSwitch.showActive (presets != nullptr && presets->getActiveSlot() == vantrel::Slot::b);
}

void MenuBar::refreshUndoButtons()
{
    undoButton.setVisible (undoRedoShown);
    redoButton.setVisible (undoRedoShown);
    // The null test comes before canUndo, which the short circuit then skips when there is no
    // processor.
    undoButton.setEnabled (undoRedoShown && presets != nullptr && presets->canUndo());
    redoButton.setEnabled (undoRedoShown && presets != nullptr && presets->canRedo());
}

void MenuBar::showMenuUnder (juce::Button& button, juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                             std::function<void (int result)> onResult)
{
    // The menu outlives this call, so the callback holds safe pointers and its own copy of
    // onResult. Dismissing the menu calls it too, with a result of 0.
    menu.showMenuAsync (options.withTargetComponent (&button),
                        [safe = SafePointer<MenuBar> (this), opener = SafePointer<juce::Button> (&button), onResult] (int result)
    {
        if (safe == nullptr)
            return;
        onResult (result);
        // A dialog the choice opened keeps the keys.
        if (opener != nullptr && opener->isShowing() && juce::Component::getCurrentlyModalComponent() == nullptr)
            opener->grabKeyboardFocus();
    });
}

MenuBar::GuiScalePreset MenuBar::getSavedDefaultGuiScalePreset()
{
    const auto stored = preferences.getDefaultGuiScalePreset();
    // The position in this list becomes the preset number, so the order must match the
    // enumeration: "125" is 3, for which scaleFactorOf gives 1.25. A text not listed falls back to
    // 100 %.
    const juce::StringArray texts { "50", "75", "100", "125", "150" };
    const auto index = texts.indexOf (UserPreferences::sanitizeGuiScalePreset (stored));
    return index < 0 ? scale100 : static_cast<GuiScalePreset> (index);
}
