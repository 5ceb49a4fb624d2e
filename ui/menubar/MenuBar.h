#pragma once

#include "state/PresettableProcessor.h"
#include "state/UserPreferences.h"
#include "SlotSwitch.h"
#include "ui/style/DialogLookAndFeel.h"
#include "ui/style/IconButton.h"
#include "ui/style/MenuBarLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The strip above the main panel: undo and redo, the preset button with its menu,
// previous and next preset arrows, the save button and its dialogs, the A|B switch and its
// copy menu, and the settings
// menu of the window scale and the quality. It sees the processor only as a
// PresettableProcessor and, without one, shows defaults and does nothing. Message
// thread only.
class MenuBar : public juce::Component,
                public juce::Timer,
                private juce::FocusChangeListener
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
    ~MenuBar() override;

    // The processor outlives the bar; null leaves the bar inert.
    void setPresettableProcessor (PresettableProcessor* processorToUse);

    // The plug-in window's size against its 100 % size, which the dialogs are drawn at, as
    // the menus are drawn at the bar's height.
    void setDialogScale (float scale) noexcept { dialogScale = scale; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void refreshPresetButtonText();

    // The bar's controls in the order the keyboard reaches them, left to right.
    std::vector<juce::Component*> getFocusOrder();

    // The preset menu and what its items do; menu ids are 1000 + factory index,
    // 2000, 5000 and 8000 + user index for "Load", "Rename" and "Delete".
    void showPresetMenu();
    juce::PopupMenu createPresetMenu();
    void handlePresetMenuResult (int result);
    // One step through the factory then the user presets, wrapping at either end.
    void stepPreset (int direction);

    // The dialogs; each one replaces any dialog still open. Typing goes to the name field
    // with the name selected; the questions that lose a preset take Return as "Cancel".
    void showSavePresetDialog();
    void saveUserPresetWithOverwritePrompt (const juce::String& presetName);
    void showRenamePresetDialog (const juce::String& presetName);
    void renamePresetWithOverwritePrompt (const juce::String& oldName, const juce::String& newName);
    void confirmDeletePreset (const juce::String& presetName);
    // Every one-button message: a success, or what failed and why.
    void showSuccessMessage (const juce::String& title, const juce::String& message);
    // A user preset of that name, ignoring case, or one that a save under it would replace.
    bool userPresetExists (const juce::String& presetName) const;
    void centerDialogInWindow (juce::AlertWindow& dialog);
    // What a click on a button of the open dialog does: `result` is the button's
    // result, 0 for "Cancel"; the dialog closes first.
    void finishDialog (int result);

    // The slot menu beside the A|B switch: ids 910001 and 910002 are "Copy A to B" and "Copy B to A".
    void showSlotMenu();
    juce::PopupMenu createSlotMenu();
    void handleSlotMenuResult (int result);

    // The settings menu: ids 920001 to 920005 choose 50 % to 150 %, 920007 is "Make Default",
    // 920011, 920012 and 920013 choose Standard, HQ and Max.
    void showSettingsMenu();
    juce::PopupMenu createSettingsMenu();
    void handleSettingsMenuResult (int result);

    // The preset the settings menu ticks; -1 ticks none.
    void setCurrentScalePreset (int preset) noexcept { currentScalePreset = preset; }
    int getCurrentScalePreset() const noexcept { return currentScalePreset; }

    // The user's saved default; 100 % when none is stored.
    GuiScalePreset getSavedDefaultGuiScalePreset();

    // Installed by the editor; called when the user picks a scale.
    std::function<void (GuiScalePreset)> onScalePresetChosen;

private:
    using DialogResultHandler = std::function<void (int result, const juce::String& typedName)>;

    void timerCallback() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void refreshUndoButtons();
    void refreshSlotSwitch();
    juce::String currentPresetLabel();

    // The listed name of the user preset a save or rename to `presetName` would replace, or empty.
    juce::String findUserPreset (const juce::String& presetName) const;
    juce::String suggestedPresetName() const;
    bool isFactoryPresetName (const juce::String& typedName) const;
    juce::String listedNameAfterChange (const juce::String& typedName) const;

    std::unique_ptr<DialogBox> createDialog (const juce::String& title, const juce::String& message);
    void openDialog (std::unique_ptr<DialogBox> newDialog, DialogResultHandler onResult);
    void showSaveDialogWith (const juce::String& typedName);
    void showRenameDialogWith (const juce::String& oldName, const juce::String& typedName);
    void askToOverwrite (const juce::String& replacedName, std::function<void()> overwrite);
    // An empty `replacedName` replaces nothing.
    void savePreset (const juce::String& presetName, const juce::String& replacedName);
    void renamePreset (const juce::String& oldName, const juce::String& newName, const juce::String& replacedName);
    void deletePreset (const juce::String& presetName);
    // A file that cannot be loaded is named with the reason, in the dialogs' look.
    void loadPreset (const juce::String& presetName);
    // "Preset Not Saved" and "The preset "Kick" cannot be saved: <reason>."; a rename names its new name too.
    void showFailure (const juce::String& pastParticiple, const juce::String& presetName, const juce::String& reason,
                      const juce::String& newName = {});

    // Every menu of the bar opens under its button through here. A row clicked with the mouse
    // hands the X focus to the menu's window, which leaves nobody with it when it closes, so
    // the button takes the keyboard back, chosen or dismissed, unless the choice opened a dialog.
    void showMenuUnder (juce::Button& button, juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                        std::function<void (int result)> onResult);
    void chooseScale (int preset);
    void toggleMakeDefault();

    // Before everything they draw.
    DialogLookAndFeel dialogLook;
    MenuBarLookAndFeel popupLook;

    PresettableProcessor* presets = nullptr;
    // The current preset name the button's label was last worked out for, and that label.
    juce::String labelledName, listedLabel;

    IconButton undoButton { "Undo", IconButton::undo };
    IconButton redoButton { "Redo", IconButton::redo };
    IconButton previousButton { "Previous Preset", IconButton::chevron, true };
    IconButton nextButton { "Next Preset", IconButton::chevron };
    IconButton presetButton { "Preset" };
    IconButton saveButton { "Save Preset", IconButton::save };
    SlotSwitch slotSwitch;
    IconButton slotMenuButton { "Copy Slot", IconButton::copy };
    IconButton settingsButton { "Settings", IconButton::gear };
    bool undoRedoShown = false;

    UserPreferences preferences;
    int standardItemHeight = 0;
    int currentScalePreset = scale100;
    float dialogScale = 1.0f;

    // Last, so that an open dialog goes before its backdrop and the looks it is drawn with.
    DialogBackdrop backdrop;
    std::unique_ptr<DialogBox> dialog;
    DialogResultHandler onDialogResult;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBar)
};
