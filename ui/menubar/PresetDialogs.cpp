#include "MenuBar.h"

#include "state/PresetFileName.h"
#include "state/StateDocument.h"

#include <cstring>

namespace
{
const juce::String nameField { "presetName" };
const juce::String nameLabel { "Preset Name:" };
const juce::String factoryNameProblem { "a factory preset has that name" };

juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}

enum class ReturnKey
{
    confirms,
    cancels
};

// Return confirms only where nothing is lost: saving and renaming. Where a preset would
// go, the confirming button never takes the keyboard focus, which would make Return
// click it, and the focus starts on "Cancel".
void addConfirmAndCancel (DialogBox& window, const juce::String& confirmText, ReturnKey returnKey)
{
    const auto confirms = returnKey == ReturnKey::confirms;
    window.addButton (confirmText, 1, confirms ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress());
    window.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window.getButton (1)->setWantsKeyboardFocus (confirms);
}

// Where the keys go when a dialog opens: the name field, whose text is selected as it
// takes the focus, else "Cancel", else the only button.
juce::Component* initialFocusOf (DialogBox& window)
{
    if (auto* field = window.getTextEditor (nameField))
        return field;
    if (auto* cancel = window.getButton (0))
        return cancel;
    return window.getButton (1);
}

juce::String describeChangeProblem (vantrel::ChangeProblem problem)
{
    using vantrel::ChangeProblem;
    switch (problem)
    {
        case ChangeProblem::none: return {};
        case ChangeProblem::missing: return "its file is missing";
        case ChangeProblem::nameTaken: return "another preset has that name";
        case ChangeProblem::noName: return "the new name is empty";
        case ChangeProblem::folderIsAFile: return "a file is in the place of the preset folder";
        case ChangeProblem::readOnly: return "the preset folder is read-only";
        case ChangeProblem::nameTooLong: return "the name is too long for the file system";
        case ChangeProblem::notWritten: return "the file system refused it";
    }
    return {};
}
} // namespace

bool MenuBar::userPresetExists (const juce::String& presetName) const
{
    return findUserPreset (presetName).isNotEmpty();
}

juce::String MenuBar::findUserPreset (const juce::String& presetName) const
{
    if (presets == nullptr)
        return {};

    // A listed name is its own file's. Names that differ only in letter case are one
    // preset to the user, whatever the file system says; the listed spelling comes first
    // because a file system that ignores case would give back the typed one.
    const auto listedNames = presets->getUserPresetNames();
    if (listedNames.contains (presetName))
        return presetName;
    for (const auto& listed : listedNames)
        if (listed.equalsIgnoreCase (presetName.trim()))
            return listed;
    return presets->getExistingUserPresetName (presetName);
}

// The current preset's name, or "MyPreset" before any is chosen, with a number from 2
// added until no preset, factory or user, has it.
juce::String MenuBar::suggestedPresetName() const
{
    auto base = presets->getCurrentPresetName().trim();
    if (base.isEmpty() || base == vantrel::noPresetCaption)
        base = "MyPreset";

    auto candidate = base;
    for (int n = 2; userPresetExists (candidate) || isFactoryPresetName (candidate); ++n)
        candidate = base + " " + juce::String (n);
    return candidate;
}

// By the name the list would show, in any letter case: the menu would list a user preset
// "punchy kicks" beside the factory one, and the arrows step from either to the first.
bool MenuBar::isFactoryPresetName (const juce::String& typedName) const
{
    const auto stem = vantrel::presetFileName (typedName).dropLastCharacters ((int) std::strlen (vantrel::presetFileExtension));
    const auto listed = vantrel::listedPresetName (stem);
    for (const auto& factory : presets->getFactoryPresetNames())
        if (listed.equalsIgnoreCase (factory))
            return true;
    return false;
}

// What the list shows of a preset just saved or renamed: characters a file name cannot
// hold are gone from it.
juce::String MenuBar::listedNameAfterChange (const juce::String& typedName) const
{
    const auto listed = presets->getExistingUserPresetName (typedName);
    return listed.isNotEmpty() ? listed : typedName;
}

std::unique_ptr<DialogBox> MenuBar::createDialog (const juce::String& title, const juce::String& message)
{
    auto window = std::make_unique<DialogBox> (title, message, this, dialogScale);
    window->setLookAndFeel (&dialogLook);
    return window;
}

// The dialog opens inside the editor, over its dimmed panel, so that it has the keyboard
// at once, wherever the editor lives; a bar on its own holds it itself.
void MenuBar::openDialog (std::unique_ptr<DialogBox> newDialog, DialogResultHandler onResult)
{
    dialog = std::move (newDialog);
    onDialogResult = std::move (onResult);
    backdrop.show (getParentComponent() != nullptr ? *getParentComponent() : *this, *dialog);
    centerDialogInWindow (*dialog);

    auto* window = dialog.get();
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([safe = SafePointer<MenuBar> (this), shown = SafePointer<juce::AlertWindow> (window)] (int result)
    {
        // A dialog that was replaced, or closed by finishDialog, has gone already.
        if (safe != nullptr && shown != nullptr)
            safe->finishDialog (result);
    }), false);

    // Entering the modal state focuses the first button, which Return would click.
    if (auto* focus = initialFocusOf (*dialog))
        focus->grabKeyboardFocus();
}

// When the window gets the X focus back from a menu's window, JUCE hands the keys to the
// control that had them before the menu, behind the dialog the menu's choice opened.
void MenuBar::globalFocusChanged (juce::Component* focusedComponent)
{
    if (dialog != nullptr && focusedComponent != nullptr && focusedComponent != dialog.get() && ! dialog->isParentOf (focusedComponent)
        && focusedComponent->getTopLevelComponent() == dialog->getTopLevelComponent())
        if (auto* focus = initialFocusOf (*dialog))
            focus->grabKeyboardFocus();
}

void MenuBar::finishDialog (int result)
{
    if (dialog == nullptr)
        return;

    const auto typedName = dialog->getTextEditorContents (nameField);
    const auto handler = std::move (onDialogResult);
    onDialogResult = nullptr;
    dialog.reset();
    if (auto* window = backdrop.getParentComponent())
        window->removeChildComponent (&backdrop);

    if (result != 0 && handler)
        handler (result, typedName);
}

void MenuBar::centerDialogInWindow (juce::AlertWindow& window)
{
    if (auto* box = dynamic_cast<DialogBox*> (&window))
        box->centreOnParent();
}

void MenuBar::showSuccessMessage (const juce::String& title, const juce::String& message)
{
    auto window = createDialog (title, message);
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    openDialog (std::move (window), {});
}

void MenuBar::showFailure (const juce::String& pastParticiple, const juce::String& presetName, const juce::String& reason,
                           const juce::String& newName)
{
    const auto title = "Preset Not " + pastParticiple.substring (0, 1).toUpperCase() + pastParticiple.substring (1);
    const auto target = newName.isEmpty() ? juce::String() : " to " + quoted (newName);
    showSuccessMessage (title, "The preset " + quoted (presetName) + " cannot be " + pastParticiple + target + ": " + reason + ".");
}

void MenuBar::showSavePresetDialog()
{
    if (presets != nullptr)
        showSaveDialogWith (suggestedPresetName());
}

// A name that is empty once trimmed is refused: the dialog comes back with the text as typed.
void MenuBar::showSaveDialogWith (const juce::String& typedName)
{
    auto window = createDialog ("Save Preset", "Enter a name:");
    window->addTextField (nameField, typedName, nameLabel);
    addConfirmAndCancel (*window, "Save", ReturnKey::confirms);
    openDialog (std::move (window), [this] (int, const juce::String& typed)
    {
        if (typed.trim().isEmpty())
            showSaveDialogWith (typed);
        else
            saveUserPresetWithOverwritePrompt (typed.trim());
    });
}

void MenuBar::saveUserPresetWithOverwritePrompt (const juce::String& presetName)
{
    if (presets == nullptr)
        return;

    if (isFactoryPresetName (presetName))
        return showFailure ("saved", presetName, factoryNameProblem);

    const auto replaced = findUserPreset (presetName);
    if (replaced.isEmpty())
        savePreset (presetName, {});
    else
        askToOverwrite (replaced, [this, presetName, replaced] { savePreset (presetName, replaced); });
}

void MenuBar::showRenamePresetDialog (const juce::String& presetName)
{
    if (presets != nullptr)
        showRenameDialogWith (presetName, presetName);
}

void MenuBar::showRenameDialogWith (const juce::String& oldName, const juce::String& typedName)
{
    auto window = createDialog ("Rename Preset", "Enter a new name:");
    window->addTextField (nameField, typedName, nameLabel);
    addConfirmAndCancel (*window, "Rename", ReturnKey::confirms);
    openDialog (std::move (window), [this, oldName] (int, const juce::String& typed)
    {
        if (typed.trim().isEmpty())
            showRenameDialogWith (oldName, typed);
        else
            renamePresetWithOverwritePrompt (oldName, typed.trim());
    });
}

// Only another preset is replaced: a new name that leads back to the old preset is a plain rename.
void MenuBar::renamePresetWithOverwritePrompt (const juce::String& oldName, const juce::String& newName)
{
    if (presets == nullptr)
        return;

    if (isFactoryPresetName (newName))
        return showFailure ("renamed", oldName, factoryNameProblem, newName);

    const auto replaced = findUserPreset (newName);
    if (replaced.isEmpty() || replaced == oldName)
        renamePreset (oldName, newName, {});
    else
        askToOverwrite (replaced, [this, oldName, newName, replaced] { renamePreset (oldName, newName, replaced); });
}

void MenuBar::confirmDeletePreset (const juce::String& presetName)
{
    if (presets == nullptr)
        return;

    auto window = createDialog ("Delete Preset?", "Are you sure you want to delete " + quoted (presetName) + "?");
    addConfirmAndCancel (*window, "Delete", ReturnKey::cancels);
    openDialog (std::move (window), [this, presetName] (int, const juce::String&) { deletePreset (presetName); });
}

// The prompt names the preset that would go, which may be spelt differently from the typed name.
void MenuBar::askToOverwrite (const juce::String& replacedName, std::function<void()> overwrite)
{
    auto window = createDialog ("Overwrite Preset?",
                                "A preset named " + quoted (replacedName) + " already exists.\nDo you want to overwrite it?");
    addConfirmAndCancel (*window, "Overwrite", ReturnKey::cancels);
    openDialog (std::move (window), [overwrite] (int, const juce::String&) { overwrite(); });
}

// With a replaced preset, it is kept aside until the save succeeds, and restored if it fails.
void MenuBar::savePreset (const juce::String& presetName, const juce::String& replacedName)
{
    const auto save = [this, presetName] { return presets->saveUserPreset (presetName); };
    const auto saved = replacedName.isEmpty() ? save() : presets->replaceUserPreset (replacedName, save);
    refreshPresetButtonText();
    if (saved)
        showSuccessMessage ("Success", "Preset " + quoted (listedNameAfterChange (presetName)) + " has been saved.");
    else
        showFailure ("saved", presetName, describeChangeProblem (saved.problem));
}

void MenuBar::renamePreset (const juce::String& oldName, const juce::String& newName, const juce::String& replacedName)
{
    const auto rename = [this, oldName, newName] { return presets->renameUserPreset (oldName, newName); };
    const auto renamed = replacedName.isEmpty() ? rename() : presets->replaceUserPreset (replacedName, rename);
    refreshPresetButtonText();
    if (renamed)
        showSuccessMessage ("Success", "Preset " + quoted (oldName) + " was renamed to " + quoted (listedNameAfterChange (newName)) + ".");
    else
        showFailure ("renamed", oldName, describeChangeProblem (renamed.problem), newName);
}

void MenuBar::deletePreset (const juce::String& presetName)
{
    const auto deleted = presets->deleteUserPreset (presetName);
    refreshPresetButtonText();
    if (deleted)
        showSuccessMessage ("Success", "Preset " + quoted (presetName) + " has been deleted.");
    else
        showFailure ("deleted", presetName, describeChangeProblem (deleted.problem));
}

void MenuBar::loadPreset (const juce::String& presetName)
{
    const auto loaded = presets->loadUserPreset (presetName);
    refreshPresetButtonText();
    if (! loaded)
        showFailure ("loaded", presetName, vantrel::describeReadProblem (loaded.problem));
}
