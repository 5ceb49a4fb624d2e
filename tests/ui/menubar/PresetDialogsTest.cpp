/*
 * Runs the menu bar's preset dialogs from the opening call to the final notice. A test opens a
 * dialog through the bar, finishes it with a button's result, 1 for the action and 0 for cancel,
 * and then looks at the dialog open next, the files in the preset folder and the processor's
 * current preset. Bar, processor and folder are shared by the steps of a test, so a dialog or file
 * left by one step is where the next one starts. A save, rename or delete that was carried out or
 * refused ends in a one-button notice, which takes a further 1 to close.
 */
#include "MenuBarFixture.h"

#include "ui/editor/PluginEditor.h"

namespace vantrel::testing
{
namespace
{
// The buttons of a dialog in the order they were added, as "text=result".
juce::StringArray buttonsOf (juce::AlertWindow& dialog)
{
    // AlertWindow stores a button's result as its command ID, so the result can be read without
    // pressing the button. The cast passes over children that are not text buttons, such as the
    // name field.
    juce::StringArray buttons;
    for (auto* c : dialog.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (c))
            buttons.add (button->getButtonText() + "=" + juce::String (button->getCommandID()));
    return buttons;
}

// The Return and Escape shortcuts of a dialog's buttons, as "text=keys text=keys".
juce::String shortcutsOf (juce::AlertWindow& dialog)
{
    juce::StringArray shortcuts;
    for (auto* c : dialog.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (c))
        {
            juce::StringArray keys;
            for (const auto& [name, key] : { std::pair { "Return", juce::KeyPress::returnKey }, { "Escape", juce::KeyPress::escapeKey } })
                if (button->isRegisteredForShortcut (juce::KeyPress (key)))
                    keys.add (name);
            // A button that takes neither key keeps its entry with nothing after the equals sign,
            // so "Delete= Cancel=Escape" says that Return does not delete. One that took both
            // would read "OK=Return+Escape".
            shortcuts.add (button->getButtonText() + "=" + keys.joinIntoString ("+"));
        }
    return shortcuts.joinIntoString (" ");
}

// Adds what shows the effect of a dialog on the disk, the file names and file texts of the preset
// folder, and the two sequences the tests repeat: saving under a typed name, and checking a notice
// and closing it.
class PresetDialogs : public MenuBarFixture
{
protected:
    juce::StringArray presetFiles() const { return fileNamesIn (presetFolder); }

    // A missing file reads as an empty string, so a test that looks for a value in the text fails
    // on it too.
    juce::String fileText (const juce::String& fileName) const { return presetFolder.getChildFile (fileName).loadFileAsString(); }

    void expectSuccess (const juce::String& message) { expectNotice ("Success", message); }

    // A one-button message, which OK closes.
    void expectNotice (const juce::String& title, const juce::String& message)
    {
        EXPECT_EQ (openDialogTitle(), title);
        EXPECT_EQ (openDialogMessage(), message);
        // Stops before the dereference below when no dialog is open. It returns from this helper
        // only; the calling test goes on.
        ASSERT_NE (openDialog(), nullptr);
        EXPECT_EQ (buttonsOf (*openDialog()), juce::StringArray { "OK=1" });
        bar.finishDialog (1);
        EXPECT_EQ (openDialog(), nullptr);
    }

    void saveThroughTheDialog (const juce::String& typed)
    {
        // Returns with whatever the name led to still open: the success notice for a free name,
        // the overwrite question for a taken one, the refusal for a factory name, or the save
        // dialog itself for a blank name. The caller has to finish it.
        bar.showSavePresetDialog();
        answer (1, typed);
    }
};

TEST_F (PresetDialogs, EachDialogHasItsTitleMessageFieldAndButtons)
{
    // Saving also makes "Kick" the current preset, which is why the save dialog suggests "Kick 2".
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    const struct
    {
        std::function<void (MenuBar&)> open;
        const char* title;
        const char* message;
        // Empty for a dialog without a text field; the loop then expects no "presetName" editor.
        const char* field;
        juce::StringArray buttons;
    } cases[] {
        { [] (MenuBar& b) { b.showSavePresetDialog(); }, "Save Preset", "Enter a name:", "Kick 2", { "Save=1", "Cancel=0" } },
        { [] (MenuBar& b) { b.showRenamePresetDialog ("Kick"); }, "Rename Preset", "Enter a new name:", "Kick", { "Rename=1", "Cancel=0" } },
        { [] (MenuBar& b) { b.saveUserPresetWithOverwritePrompt ("Kick"); }, "Overwrite Preset?",
          "A preset named \"Kick\" already exists.\nDo you want to overwrite it?", "", { "Overwrite=1", "Cancel=0" } },
        { [] (MenuBar& b) { b.confirmDeletePreset ("Kick"); }, "Delete Preset?", "Are you sure you want to delete \"Kick\"?", "",
          { "Delete=1", "Cancel=0" } },
        { [] (MenuBar& b) { b.showSuccessMessage ("Success", "Done."); }, "Success", "Done.", "", { "OK=1" } },
    };

    for (const auto& c : cases)
    {
        c.open (bar);
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr) << c.title;
        EXPECT_EQ (dialog->getName(), c.title);
        EXPECT_EQ (openDialogMessage(), c.message);
        EXPECT_EQ (dialog->getTextEditor ("presetName") != nullptr, juce::String (c.field).isNotEmpty()) << c.title;
        EXPECT_EQ (openDialogField(), c.field);
        EXPECT_EQ (buttonsOf (*dialog), c.buttons) << c.title;
        // This bar is what its dialogs are centred on; DialogsAreCentredOnTheEditorNotTheBar
        // covers a bar that sits in an editor.
        EXPECT_EQ (dialog->getScreenBounds().getCentre(), bar.getScreenBounds().getCentre()) << c.title;
        // 0 closes the success message as well, although its one button gives 1.
        bar.finishDialog (0);
        EXPECT_EQ (openDialog(), nullptr);
    }
}

// Return only where nothing is lost.
TEST_F (PresetDialogs, SaveAndRenameTakeReturnAndEveryDialogTakesEscapeAsCancel)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    const struct
    {
        const char* title;
        std::function<void (MenuBar&)> open;
        const char* shortcuts;
    } cases[] {
        { "Save Preset", [] (MenuBar& b) { b.showSavePresetDialog(); }, "Save=Return Cancel=Escape" },
        { "Rename Preset", [] (MenuBar& b) { b.showRenamePresetDialog ("Kick"); }, "Rename=Return Cancel=Escape" },
        { "Overwrite Preset?", [] (MenuBar& b) { b.saveUserPresetWithOverwritePrompt ("Kick"); }, "Overwrite= Cancel=Escape" },
        { "Delete Preset?", [] (MenuBar& b) { b.confirmDeletePreset ("Kick"); }, "Delete= Cancel=Escape" },
    };

    for (const auto& c : cases)
    {
        c.open (bar);
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr) << c.title;
        EXPECT_EQ (dialog->getName(), c.title);
        EXPECT_EQ (shortcutsOf (*dialog), c.shortcuts) << c.title;
        bar.finishDialog (0);
    }
}

// Factory names are taken too: a user preset of one would stand twice in the menu.
TEST_F (PresetDialogs, TheSuggestedNameNeverCollidesWithAnyPreset)
{
    // Names are compared without regard to letter case, and the first free number from 2 up is
    // taken: with "MyPreset", "MYPRESET 2" and "MyPreset 3" saved, the suggestion is "MyPreset 4".
    // "Presets", which the button shows when no preset is current, gives way to "MyPreset".
    // "Kick#" counts as taken by "Kick", because both lead to Kick.xml.
    const struct
    {
        const char* current;
        bool isUser;
        juce::StringArray existing;
        const char* suggested;
    } cases[] {
        { "Presets", false, {}, "MyPreset" },
        { "Presets", false, { "mypreset" }, "MyPreset 2" },
        { "Presets", false, { "MyPreset", "MYPRESET 2", "MyPreset 3" }, "MyPreset 4" },
        { "Tame Pokey", false, {}, "Tame Pokey 2" },
        { "Punchy Kicks", false, { "Punchy Kicks 2" }, "Punchy Kicks 3" },
        { "Kick", true, { "Kick" }, "Kick 2" },
        { "Kick#", true, { "Kick" }, "Kick# 2" },
    };

    for (const auto& c : cases)
    {
        // Presets saved for one case would otherwise take names, and so shift the numbers, in the
        // next.
        clearFolders();
        for (const auto& name : c.existing)
            ASSERT_TRUE (processor.saveUserPreset (name));
        // Has to follow the saves, since a save makes its own preset the current one.
        processor.setCurrentPresetInfo (c.current, c.isUser, false);

        bar.showSavePresetDialog();
        EXPECT_EQ (openDialogField(), c.suggested) << c.current;
        bar.finishDialog (0);
    }
}

// A user preset of a factory name would stand twice in the menu, in any letter case; the
// refusal says why, and nothing is written.
TEST_F (PresetDialogs, AFactoryNameIsRefusedForASaveAndARename)
{
    // Gives the rename case a preset to start from, and the folder a known content that each
    // refusal must leave alone.
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    // The refusal quotes the name as typed, without its outer spaces: " snare snap " becomes
    // "snare snap" but keeps its small letters. "Tame Pokey?" is refused as "Tame Pokey" would be,
    // yet is quoted with its question mark.
    const struct
    {
        std::function<void()> open;
        const char* typed;
        const char* title;
        const char* refusal;
    } cases[] {
        { [this] { bar.showSavePresetDialog(); }, "Punchy Kicks", "Preset Not Saved", "The preset \"Punchy Kicks\" cannot be saved: a factory preset has that name." },
        { [this] { bar.showSavePresetDialog(); }, " snare snap ", "Preset Not Saved", "The preset \"snare snap\" cannot be saved: a factory preset has that name." },
        { [this] { bar.showSavePresetDialog(); }, "Tame Pokey?", "Preset Not Saved", "The preset \"Tame Pokey?\" cannot be saved: a factory preset has that name." },
        { [this] { bar.showRenamePresetDialog ("Kick"); }, "Bass Knock", "Preset Not Renamed",
          "The preset \"Kick\" cannot be renamed to \"Bass Knock\": a factory preset has that name." },
    };

    for (const auto& c : cases)
    {
        c.open();
        answer (1, c.typed);
        // Closes the refusal too, so the next case opens its dialog with no other in the way.
        expectNotice (c.title, c.refusal);
        EXPECT_EQ (presetFiles(), juce::StringArray { "Kick.xml" }) << c.typed;
    }
}

TEST_F (PresetDialogs, SavingANewNameSavesTheTrimmedNameAndSaysSo)
{
    saveThroughTheDialog ("  Big Kick ");
    EXPECT_EQ (presetFiles(), juce::StringArray { "Big Kick.xml" });
    EXPECT_EQ (processor.getCurrentPresetName(), "Big Kick");
    // The suffix holds bytes outside ASCII, which juce::String takes through fromUTF8 and not
    // through its plain char constructor.
    EXPECT_EQ (child ("Preset").getButtonText(), "Big Kick" + juce::String::fromUTF8 ("  \xe2\x96\xbe"));
    expectSuccess ("Preset \"Big Kick\" has been saved.");
}

TEST_F (PresetDialogs, ANameEmptyOnceTrimmedIsRefusedAndTheDialogKeepsTheText)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    for (const auto* typed : { "", "   \t" })
    {
        saveThroughTheDialog (typed);
        EXPECT_EQ (openDialogTitle(), "Save Preset");
        // The field is compared with the raw text, so the spaces and the tab must come back
        // untrimmed.
        EXPECT_EQ (openDialogField(), typed);
        bar.finishDialog (0);

        bar.showRenamePresetDialog ("Kick");
        answer (1, typed);
        EXPECT_EQ (openDialogTitle(), "Rename Preset");
        EXPECT_EQ (openDialogField(), typed);
        // Answers the same rename dialog again, without reopening it: a refused name must leave it
        // working.
        answer (1, "Kick 2");
        EXPECT_EQ (presetFiles(), juce::StringArray { "Kick 2.xml" });
        // Closes the success notice of the rename.
        bar.finishDialog (1);
        // Puts the name back, so the second blank text meets the same folder as the first.
        ASSERT_TRUE (processor.renameUserPreset ("Kick 2", "Kick"));
    }
    EXPECT_EQ (presetFiles(), juce::StringArray { "Kick.xml" });
}

TEST_F (PresetDialogs, ANameThatWouldReplaceAPresetAsksFirstNamingThatPreset)
{
    processor.setParamValue ("attack", 4.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Kick 1"));
    const auto original = fileText ("Kick 1.xml");
    // Changed after the save, so that a file written by mistake would differ from the original
    // text compared below.
    processor.setParamValue ("attack", -4.0f);

    // All four lead to Kick 1.xml: by the exact name, by other letter case, with outer spaces, and
    // with a "#" that the file name drops. The question names the preset on disk, "Kick 1", and
    // not what was typed.
    for (const auto* typed : { "Kick 1", "kick 1", " KICK 1 ", "Kick# 1" })
    {
        saveThroughTheDialog (typed);
        EXPECT_EQ (openDialogTitle(), "Overwrite Preset?") << typed;
        EXPECT_EQ (openDialogMessage(), "A preset named \"Kick 1\" already exists.\nDo you want to overwrite it?");
        bar.finishDialog (0);
        EXPECT_EQ (openDialog(), nullptr);
        EXPECT_EQ (presetFiles(), juce::StringArray { "Kick 1.xml" });
        EXPECT_EQ (fileText ("Kick 1.xml"), original);
    }
}

// Letter case: on a file system that tells "Kick" from "kick" the old file must still go.
TEST_F (PresetDialogs, OverwritingReplacesTheOldPresetUnderTheNewName)
{
    // The file takes the letter case just typed, so "kick 1" leaves kick 1.xml, while "Kick# 1"
    // loses its "#" and lands on Kick 1.xml again.
    const struct
    {
        const char* typed;
        const char* file;
    } cases[] { { "Kick 1", "Kick 1.xml" }, { "kick 1", "kick 1.xml" }, { "Kick# 1", "Kick 1.xml" } };

    for (const auto& c : cases)
    {
        clearFolders();
        processor.setParamValue ("attack", 4.0f);
        ASSERT_TRUE (processor.saveUserPreset ("Kick 1"));
        processor.setParamValue ("attack", -4.0f);

        saveThroughTheDialog (c.typed);
        bar.finishDialog (1);
        EXPECT_EQ (presetFiles(), juce::StringArray { c.file }) << c.typed;
        // An old file left beside the new one would be listed as a second preset.
        EXPECT_EQ (processor.getUserPresetNames().size(), 1);
        // The file was first saved with 4, so -4 shows that it now holds the current parameters.
        EXPECT_TRUE (fileText (c.file).contains ("value=\"-4\"")) << fileText (c.file);
        // The notice gives the name the preset ended up with: after typing "Kick# 1" it says "Kick
        // 1".
        expectSuccess ("Preset \"" + juce::String (c.file).upToLastOccurrenceOf (".xml", false, false) + "\" has been saved.");
    }
}

// A preset file not named as a save would name it, beside the file that would be: the
// button shows the listed name, and overwriting it, by a save or a rename, replaces that
// file and leaves the other as it was.
TEST_F (PresetDialogs, ALoadedListedPresetIsShownAndOverwrittenUnderItsOwnName)
{
    // Each route stops at the overwrite question, which the loop checks and answers.
    const std::function<void()> overwrites[] {
        [this] { saveThroughTheDialog ("My.Preset"); },
        [this]
        {
            // Saved here and not before the loop, because the route runs after attack has been set
            // to -4; Source.xml then carries the value looked for in My.Preset.xml.
            ASSERT_TRUE (processor.saveUserPreset ("Source"));
            bar.showRenamePresetDialog ("Source");
            answer (1, "My.Preset");
        },
    };
    for (const auto& overwrite : overwrites)
    {
        clearFolders();
        ASSERT_TRUE (presetFolder.createDirectory());
        // Written by hand, since a save would name the file MyPreset.xml. The two values, 7 and 8,
        // tell which of the files a load has read.
        ASSERT_TRUE (presetFolder.getChildFile ("My.Preset.xml").replaceWithText ("<PARAMETERS><PARAM id=\"attack\" value=\"7\"/></PARAMETERS>"));
        ASSERT_TRUE (presetFolder.getChildFile ("MyPreset.xml").replaceWithText ("<PARAMETERS><PARAM id=\"attack\" value=\"8\"/></PARAMETERS>"));
        const auto other = fileText ("MyPreset.xml");

        // Loads the first user preset in the list, which is "My.Preset".
        bar.handlePresetMenuResult (2000);
        EXPECT_EQ (plainValue (processor, "attack"), 7.0f);
        tick();
        EXPECT_EQ (child ("Preset").getButtonText(), "My.Preset" + juce::String::fromUTF8 ("  \xe2\x96\xbe"));

        processor.setParamValue ("attack", -4.0f);
        overwrite();
        EXPECT_EQ (openDialogMessage(), "A preset named \"My.Preset\" already exists.\nDo you want to overwrite it?");
        // The first 1 confirms the overwrite, the second closes the success notice that follows.
        bar.finishDialog (1);
        bar.finishDialog (1);
        // The rename route must also have removed Source.xml. The extra parentheses keep the macro
        // from splitting the list at its comma.
        EXPECT_EQ (presetFiles(), (juce::StringArray { "My.Preset.xml", "MyPreset.xml" }));
        EXPECT_TRUE (fileText ("My.Preset.xml").contains ("value=\"-4\"")) << fileText ("My.Preset.xml");
        EXPECT_EQ (fileText ("MyPreset.xml"), other);
    }
}

// Where names are case-sensitive, "Kick" and "kick" are two presets: a save under either
// asks about that one and replaces only its file.
TEST_F (PresetDialogs, OverwritingOneOfTwoNamesThatDifferOnlyInCaseLeavesTheOther)
{
    // An exact name wins over one that differs in case: with both files there, typing "kick" asks
    // about "kick". Where only "Kick 1" exists, "kick 1" asks about "Kick 1".
    for (const auto* typed : { "Kick", "kick" })
    {
        clearFolders();
        // The two saves give two files only on a file system that tells letter case apart, which
        // this test relies on.
        ASSERT_TRUE (processor.saveUserPreset ("kick"));
        ASSERT_TRUE (processor.saveUserPreset ("Kick"));
        const auto other = juce::String (typed) == "Kick" ? "kick.xml" : "Kick.xml";
        const auto otherText = fileText (other);

        processor.setParamValue ("attack", -4.0f);
        saveThroughTheDialog (typed);
        EXPECT_EQ (openDialogMessage(), "A preset named \"" + juce::String (typed) + "\" already exists.\nDo you want to overwrite it?");
        bar.finishDialog (1);
        bar.finishDialog (1);
        EXPECT_EQ (presetFiles(), (juce::StringArray { "Kick.xml", "kick.xml" })) << typed;
        EXPECT_TRUE (fileText (juce::String (typed) + ".xml").contains ("value=\"-4\"")) << typed;
        // Compares the whole text, so a rewrite of the other file with the new value would show.
        EXPECT_EQ (fileText (other), otherText) << typed;
    }
}

TEST_F (PresetDialogs, RenamingToAFreeNameRenamesAndSaysSo)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    bar.showRenamePresetDialog ("Kick");
    answer (1, " Snare ");
    EXPECT_EQ (presetFiles(), juce::StringArray { "Snare.xml" });
    // "Kick" was current after its save, and the rename carries the current name along.
    EXPECT_EQ (processor.getCurrentPresetName(), "Snare");
    expectSuccess ("Preset \"Kick\" was renamed to \"Snare\".");
}

TEST_F (PresetDialogs, RenamingToANameOfTheSamePresetAsksNothing)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    bar.showRenamePresetDialog ("Kick");
    // "Kick#" leads to Kick.xml, the file being renamed, so there is no other preset to ask about.
    // The notice gives the resulting name, "Kick", and not the typed one.
    answer (1, "Kick#");
    expectSuccess ("Preset \"Kick\" was renamed to \"Kick\".");
    EXPECT_EQ (presetFiles(), juce::StringArray { "Kick.xml" });
}

TEST_F (PresetDialogs, RenamingOverAnotherPresetAsksThenReplacesItLeavingNoCopy)
{
    // Kick is saved with 4 and Snare with -4, so the value in the file that remains tells whose
    // content it is.
    processor.setParamValue ("attack", 4.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    processor.setParamValue ("attack", -4.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Snare"));

    bar.showRenamePresetDialog ("Kick");
    answer (1, "snare");
    EXPECT_EQ (openDialogMessage(), "A preset named \"Snare\" already exists.\nDo you want to overwrite it?");
    // Cancelling must leave both files; the rename is then started afresh.
    bar.finishDialog (0);
    EXPECT_EQ (presetFiles(), (juce::StringArray { "Kick.xml", "Snare.xml" }));

    bar.showRenamePresetDialog ("Kick");
    answer (1, "snare");
    bar.finishDialog (1);
    // Both old files are gone: Kick.xml by the rename, and Snare.xml although the new name differs
    // from it in letter case.
    EXPECT_EQ (presetFiles(), juce::StringArray { "snare.xml" });
    EXPECT_TRUE (fileText ("snare.xml").contains ("value=\"4\""));
    expectSuccess ("Preset \"Kick\" was renamed to \"snare\".");
}

TEST_F (PresetDialogs, AFailedRenameOverAnotherPresetPutsThatPresetBack)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    ASSERT_TRUE (processor.saveUserPreset ("Snare"));
    // Kept to show that the preset about to be replaced comes back with its content, not just its
    // name.
    const auto snare = fileText ("Snare.xml");

    bar.showRenamePresetDialog ("Kick");
    answer (1, "Snare");
    // Gone behind the dialog's back, so the rename itself fails.
    ASSERT_TRUE (presetFolder.getChildFile ("Kick.xml").deleteFile());
    // Confirms the overwrite with the source file already gone.
    bar.finishDialog (1);

    expectNotice ("Preset Not Renamed", "The preset \"Kick\" cannot be renamed to \"Snare\": its file is missing.");
    EXPECT_EQ (presetFiles(), juce::StringArray { "Snare.xml" });
    EXPECT_EQ (fileText ("Snare.xml"), snare);
    EXPECT_EQ (processor.getUserPresetNames(), juce::StringArray { "Snare" });
}

TEST_F (PresetDialogs, DeletingAsksThenDeletesAndSaysSo)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    bar.confirmDeletePreset ("Kick");
    bar.finishDialog (0);
    EXPECT_EQ (presetFiles(), juce::StringArray { "Kick.xml" });

    bar.confirmDeletePreset ("Kick");
    bar.finishDialog (1);
    EXPECT_TRUE (presetFiles().isEmpty());
    // The deleted preset was the current one, so the button falls back to "Presets".
    EXPECT_EQ (child ("Preset").getButtonText(), "Presets" + juce::String::fromUTF8 ("  \xe2\x96\xbe"));
    expectSuccess ("Preset \"Kick\" has been deleted.");

    // Deleted already: the notice says so.
    bar.confirmDeletePreset ("Kick");
    // The question is still asked for a missing preset; the failure is reported once it is
    // confirmed.
    bar.finishDialog (1);
    expectNotice ("Preset Not Deleted", "The preset \"Kick\" cannot be deleted: its file is missing.");
}

TEST_F (PresetDialogs, DialogsAreCentredOnTheEditorNotTheBar)
{
    // A second editor on the same processor, used because its bar is a part of it: the two centres
    // differ unless the dialog is placed by the editor.
    VantrelAudioProcessorEditor editor (processor);
    editor.getMenuBar().showSuccessMessage ("Success", "Done.");
    ASSERT_NE (openDialog(), nullptr);
    EXPECT_EQ (openDialog()->getScreenBounds().getCentre(), editor.getScreenBounds().getCentre());
    editor.getMenuBar().finishDialog (0);
}

TEST_F (PresetDialogs, ClosingTheBarClosesItsDialog)
{
    {
        // Lives only to the end of the inner block, so it is destroyed while its message is still
        // open.
        MenuBar other;
        other.setPresettableProcessor (&processor);
        other.showSuccessMessage ("Success", "Done.");
        EXPECT_NE (openDialog(), nullptr);
    }
    EXPECT_EQ (openDialog(), nullptr);
}
} // namespace
} // namespace vantrel::testing
