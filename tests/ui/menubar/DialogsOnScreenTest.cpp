/*
 * Drives the preset dialogs of an on-screen menu bar with typed text, Return, Escape, Tab and
 * button clicks, then checks what the user and the disk are left with. A test usually seeds a
 * preset, opens a dialog from the bar or through handlePresetMenuResult, answers it, and reads
 * back the open dialog and the files in the preset folder. Return serves twice in many tests: once
 * to confirm the dialog and once to close the notice that follows. Other tests look at how the
 * dialogs are drawn, sized and laid out, and at the text the preset button shows afterwards.
 */
#include "OnScreenFixture.h"

#include <sys/stat.h>

namespace vantrel::testing
{
namespace
{
// The two leading spaces belong to the suffix, so tests append it straight to the expected name.
const juce::String dropMark = juce::String::fromUTF8 ("  \xe2\x96\xbe");
const juce::String longName = "My Extraordinarily Long Kick Drum Preset Name";

class DialogsOnScreen : public OnScreenFixture
{
protected:
    // Finds the button by its title, since the bar's children are reached here as plain
    // components. The cast is not checked, so the child titled "Preset" has to be a juce::Button;
    // with no such child the result is an empty string.
    juce::String presetButtonText()
    {
        for (auto* c : bar().getChildren())
            if (c->getTitle() == "Preset")
                return dynamic_cast<juce::Button*> (c)->getButtonText();
        return {};
    }

    // A missing file reads as empty text, so comparing with text read earlier also catches a
    // deleted preset.
    juce::String fileText (const juce::String& fileName) const { return presetFolder.getChildFile (fileName).loadFileAsString(); }

    // "Kick" saved with attack at 4 dB, then attack set to -4 dB, so that a save over it shows.
    void saveKickThenEdit()
    {
        processor.setParamValue ("attack", 4.0f);
        ASSERT_TRUE (processor.saveUserPreset ("Kick"));
        processor.setParamValue ("attack", -4.0f);
    }

    // Needs a saved "Kick", since only a name already taken leads from the save dialog to the
    // question. The ASSERT leaves just this helper, which is why callers check the dialog title
    // again.
    void askToOverwriteKick()
    {
        clickBarButton ("Save Preset");
        type ("Kick");
        pressReturn();
        ASSERT_EQ (openDialogTitle(), "Overwrite Preset?");
    }
};

// With "Kick" as the one saved preset, menu result 5000 opens the rename dialog for it.
TEST_F (DialogsOnScreen, TypingReplacesTheSuggestedNameAndReturnConfirmsIt)
{
    const struct
    {
        const char* dialog;
        std::function<void()> open;
        juce::StringArray filesAfter;
        const char* success;
    } cases[] {
        { "Save Preset", [this] { clickBarButton ("Save Preset"); }, { "Kick.xml", "Snare.xml" }, "Preset \"Snare\" has been saved." },
        { "Rename Preset", [this] { bar().handlePresetMenuResult (5000); }, { "Snare.xml" },
          "Preset \"Kick\" was renamed to \"Snare\"." },
    };

    for (const auto& c : cases)
    {
        // Starts each case with "Kick" alone; otherwise the Snare.xml of the save case would
        // already be there when the rename case wants that name.
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset ("Kick"));
        c.open();
        ASSERT_EQ (openDialogTitle(), c.dialog);

        // Nothing clears the field first. If the suggested name were not selected, its letters
        // would stay and turn up in the file name.
        type ("Snare");
        pressReturn();
        EXPECT_EQ (presetFiles(), c.filesAfter) << c.dialog;
        EXPECT_EQ (openDialogMessage(), c.success) << c.dialog;

        pressReturn();
        EXPECT_EQ (openDialog(), nullptr) << "Return closes the notice after " << c.dialog;
    }
}

// The folder is seeded once and not reset between cases, so each cancelled dialog must leave it
// fit for the next.
TEST_F (DialogsOnScreen, EscapeCancelsEveryDialogAndChangesNothing)
{
    const std::pair<const char*, std::function<void()>> cases[] {
        { "Save Preset", [this] { clickBarButton ("Save Preset"); } },
        { "Rename Preset", [this] { bar().handlePresetMenuResult (5000); } },
        { "Delete Preset?", [this] { bar().handlePresetMenuResult (8000); } },
        { "Overwrite Preset?", [this] { askToOverwriteKick(); } },
        { "Success", [this] { bar().showSuccessMessage ("Success", "Done."); } },
    };

    saveKickThenEdit();
    // The file holds attack at 4 dB while the processor is at -4 dB, so a save slipping through
    // would change this text.
    const auto kick = fileText ("Kick.xml");
    for (const auto& [title, open] : cases)
    {
        open();
        ASSERT_EQ (openDialogTitle(), title);
        pressEscape();
        EXPECT_EQ (openDialog(), nullptr) << title;
        EXPECT_EQ (presetFiles(), juce::StringArray { "Kick.xml" }) << title;
        EXPECT_EQ (fileText ("Kick.xml"), kick) << title;
    }
}

// Not even once Tab has moved the focus on.
TEST_F (DialogsOnScreen, ReturnNeverConfirmsDeletingOrOverwriting)
{
    const std::pair<const char*, std::function<void()>> questions[] {
        { "Delete Preset?", [this] { bar().handlePresetMenuResult (8000); } },
        { "Overwrite Preset?", [this] { askToOverwriteKick(); } },
    };

    saveKickThenEdit();
    const auto kick = fileText ("Kick.xml");
    for (const auto& [title, open] : questions)
        for (const auto tabs : { 0, 1, 2 })
        {
            open();
            ASSERT_EQ (openDialogTitle(), title);
            for (int i = 0; i < tabs; ++i)
                pressTab();
            pressReturn();

            EXPECT_EQ (openDialog(), nullptr) << title << ", " << tabs << " tabs: Return is Cancel";
            EXPECT_EQ (fileText ("Kick.xml"), kick) << title << ", " << tabs << " tabs";
        }
}

TEST_F (DialogsOnScreen, AFailedSaveRenameOrDeleteSaysWhatFailedAndWhyAndLosesNothing)
{
    // Mode 0555 still lets the folder be listed and read, but no file in it can be created,
    // renamed or removed.
    const auto readOnlyFolder = [this] { ASSERT_EQ (::chmod (presetFolder.getFullPathName().toRawUTF8(), 0555), 0); };
    const auto fileGoes = [this] { ASSERT_TRUE (presetFolder.getChildFile ("Kick.xml").deleteFile()); };
    // Types no name, so the save goes ahead under the suggestion, which the expected messages give
    // as "MyPreset".
    const auto saveTheSuggestedName = [this] { clickBarButton ("Save Preset"); pressReturn(); };
    const auto renameKickToSnare = [this] { bar().handlePresetMenuResult (5000); type ("Snare"); pressReturn(); };
    // Clicks the confirming button, because Return on this question means Cancel.
    const auto deleteKick = [this] { bar().handlePresetMenuResult (8000); clickDialogButton (1); };

    const struct
    {
        const char* what;
        // The two cases of a file that went leave breakTheFolder empty: their file must vanish
        // while the dialog is open, so act removes it between opening and answering.
        std::function<void()> breakTheFolder, act;
        juce::StringArray filesAfter;
        const char* title;
        const char* message;
    } cases[] {
        { "a file in the folder's place",
          [this] { ASSERT_TRUE (presetFolder.deleteRecursively() && presetFolder.replaceWithText ("not a folder")); },
          saveTheSuggestedName, {}, "Preset Not Saved",
          "The preset \"MyPreset\" cannot be saved: a file is in the place of the preset folder." },
        { "a save in a read-only folder", readOnlyFolder, saveTheSuggestedName, { "Kick.xml" }, "Preset Not Saved",
          "The preset \"MyPreset\" cannot be saved: the preset folder is read-only." },
        { "a rename in a read-only folder", readOnlyFolder, renameKickToSnare, { "Kick.xml" }, "Preset Not Renamed",
          "The preset \"Kick\" cannot be renamed to \"Snare\": the preset folder is read-only." },
        { "a delete in a read-only folder", readOnlyFolder, deleteKick, { "Kick.xml" }, "Preset Not Deleted",
          "The preset \"Kick\" cannot be deleted: the preset folder is read-only." },
        { "a rename of a file that went", {}, [&] { bar().handlePresetMenuResult (5000); fileGoes(); type ("Snare"); pressReturn(); }, {},
          "Preset Not Renamed", "The preset \"Kick\" cannot be renamed to \"Snare\": its file is missing." },
        { "a delete of a file that went", {}, [&] { bar().handlePresetMenuResult (8000); fileGoes(); clickDialogButton (1); }, {},
          "Preset Not Deleted", "The preset \"Kick\" cannot be deleted: its file is missing." },
    };

    for (const auto& c : cases)
    {
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset ("Kick"));
        // Moves the current preset off "Kick", so that the save dialog suggests "MyPreset" and no
        // overwrite question gets in the way.
        processor.setCurrentPresetInfo ("Presets", false, false);
        // Calling an empty std::function throws, hence the test.
        if (c.breakTheFolder)
            c.breakTheFolder();
        {
            // Permission bits do not hold root back, so the read-only cases can fail as expected
            // only without that power. The inner scope ends this before the checks and before the
            // mode is put back.
            const WithoutRootOverride asAUser;
            c.act();
        }

        EXPECT_EQ (openDialogTitle(), c.title) << c.what;
        EXPECT_EQ (openDialogMessage(), c.message) << c.what;
        pressReturn();
        EXPECT_EQ (openDialog(), nullptr) << c.what;
        ::chmod (presetFolder.getFullPathName().toRawUTF8(), 0755);
        // The folder is writable again by now, which the next round's clearFolders needs to remove
        // Kick.xml. An empty list is expected both when the file went and when a plain file stands
        // in the folder's place.
        EXPECT_EQ (presetFiles(), c.filesAfter) << c.what;
    }
}

// Points the settings folder, and so the preset folder, elsewhere while alive.
class ConfigHome
{
public:
    explicit ConfigHome (const juce::File& folder) { ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1); }
    ~ConfigHome() { ::setenv ("XDG_CONFIG_HOME", original.toRawUTF8(), 1); }

    // A copy would put the variable back when it died, while the first object was still meant to
    // hold it.
    ConfigHome (const ConfigHome&) = delete;
    ConfigHome& operator= (const ConfigHome&) = delete;

private:
    // Member initialisers run before the constructor's body, so this reads the value from before
    // the change, ready for the destructor.
    const juce::String original { std::getenv ("XDG_CONFIG_HOME") };
};

// A settings folder so deep that the preset folder fits in a path and a long name does not.
TEST_F (DialogsOnScreen, ANameTooLongForTheFileSystemIsSaidToBeAndAShorterOneSaves)
{
    // Linux limits a path to 4096 bytes. 3900 plus a 200-letter name is over that before the
    // folders between are counted, while "Kick.xml" leaves room to spare.
    constexpr int depth = 3900;
    const auto top = companyFolder.getParentDirectory().getChildFile ("deep");
    auto deep = top;
    while ((int) deep.getFullPathName().getNumBytesAsUTF8() < depth)
    {
        // The 1 is for the separator. At 3700 bytes room is 199, and separator and name bring the
        // path to exactly 3900; at 3899 room is 0, jlimit raises it to 1, and the path ends at
        // 3901. The cap of 200 keeps each folder name within the usual 255-byte limit.
        const auto room = depth - (int) deep.getFullPathName().getNumBytesAsUTF8() - 1;
        deep = deep.getChildFile (juce::String::repeatedString ("d", juce::jlimit (1, 200, room)));
    }
    ASSERT_TRUE (deep.createDirectory());
    const ConfigHome deepSettings (deep);

    // With its extension this is still a legal length for a single file name, so it is the whole
    // path that is too long.
    const auto name = juce::String::repeatedString ("a", 200);
    clickBarButton ("Save Preset");
    type (name);
    pressReturn();
    EXPECT_EQ (openDialogTitle(), "Preset Not Saved");
    EXPECT_EQ (openDialogMessage(), "The preset \"" + name + "\" cannot be saved: the name is too long for the file system.");
    pressReturn();

    // The same folder takes a short name, which shows that the length of the name was the cause
    // and that the bar still works after the failure.
    clickBarButton ("Save Preset");
    type ("Kick");
    pressReturn();
    EXPECT_EQ (openDialogTitle(), "Success");
    pressReturn();
    top.deleteRecursively();
}

TEST_F (DialogsOnScreen, TheNameFieldIsOutlinedAllRoundInTheFocusColourWhileItHasTheFocus)
{
    // Samples the middle of the left, right, top and bottom edges. In a 100 x 20 field those are
    // (0, 10), (99, 10), (50, 0) and (50, 19), so an outline missing on one side shows as a
    // differing colour.
    const auto outlineOf = [] (juce::TextEditor& field)
    {
        const auto image = field.createComponentSnapshot (field.getLocalBounds());
        const auto w = image.getWidth(), h = image.getHeight();
        return std::vector<juce::Colour> { image.getPixelAt (0, h / 2), image.getPixelAt (w - 1, h / 2),
                                           image.getPixelAt (w / 2, 0), image.getPixelAt (w / 2, h - 1) };
    };

    clickBarButton ("Save Preset");
    auto* field = openDialog()->getTextEditor ("presetName");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (outlineOf (*field), std::vector<juce::Colour> (4, juce::Colour (0xff4eff24)));

    // The focus has to leave the field, not the dialog, for the same field to be drawn again in
    // its other colour.
    pressTab();
    ASSERT_FALSE (field->hasKeyboardFocus (true));
    EXPECT_EQ (outlineOf (*field), std::vector<juce::Colour> (4, juce::Colour (0xff384452)));
    pressEscape();
}

// Keeps what a dialog hands its look to draw: the lines of its title and message, and
// where the text ends, the fields end and the buttons start.
struct LayoutSpy : public DialogLookAndFeel
{
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& layout) override
    {
        DialogLookAndFeel::drawAlertBox (g, alert, textArea, layout);

        // The line ranges count characters in the text that was laid out: title, blank line,
        // message. That text is rebuilt from the description, so "Success. Done." under the title
        // "Success" becomes "Success", an empty line and "Done.".
        const auto text = alert.getName() + "\n\n" + alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
        lines.clear();
        for (int i = 0; i < layout.getNumLines(); ++i)
        {
            const auto range = layout.getLine (i).stringRange;
            lines.add (text.substring (range.getStart(), range.getEnd()).trim());
        }
        // Takes the text to start a tenth of the area's height below its top. An area at y 20 and
        // 100 high with a 60 high layout gives 20 + 10 + 60 = 90.
        textBottom = (float) textArea.getY() + 0.1f * (float) textArea.getHeight() + layout.getHeight();
        textFits = layout.getWidth() <= (float) textArea.getWidth();

        // Both start at the value that loses every comparison: without buttons the limit is the
        // dialog's bottom, and without fields the field check holds by itself.
        buttonsTop = alert.getHeight();
        fieldsBottom = 0;
        for (auto* child : alert.getChildren())
        {
            if (dynamic_cast<juce::TextButton*> (child) != nullptr)
                buttonsTop = std::min (buttonsTop, child->getY());
            if (dynamic_cast<juce::TextEditor*> (child) != nullptr)
                fieldsBottom = std::max (fieldsBottom, child->getBottom());
        }
    }

    juce::StringArray lines;
    float textBottom = 0.0f;
    bool textFits = false;
    int buttonsTop = 0, fieldsBottom = 0;
};

TEST_F (DialogsOnScreen, EveryLineOfAMessageStaysWholeAndAboveTheButtonsWithTheField)
{
    const struct
    {
        const char* dialog;
        std::function<void()> open;
        // Must match one entry of the spy's lines exactly. A sentence wrapped in two becomes two
        // entries, and neither equals it.
        juce::String wholeLine;
    } cases[] {
        { "overwrite", [this] { clickBarButton ("Save Preset"); type (longName); pressReturn(); },
          "A preset named \"" + longName + "\" already exists." },
        { "delete", [this] { bar().handlePresetMenuResult (8000); }, "Are you sure you want to delete \"" + longName + "\"?" },
        { "failure", [this] { bar().showSuccessMessage ("Preset Not Saved", "The preset \"" + longName + "\" cannot be saved: its file is missing."); },
          "The preset \"" + longName + "\" cannot be saved: its file is missing." },
        { "save", [this] { clickBarButton ("Save Preset"); }, "Enter a name:" },
    };

    // Serves the first two cases: the name must be taken for the overwrite question, and there
    // must be a preset to delete.
    ASSERT_TRUE (processor.saveUserPreset (longName));
    // Declared outside the loop so that it outlives every dialog that draws with it.
    LayoutSpy spy;
    for (const auto& c : cases)
    {
        c.open();
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr) << c.dialog;
        dialog->setLookAndFeel (&spy);
        // Taking a snapshot paints the dialog at once, which fills the spy without waiting for a
        // repaint.
        dialog->createComponentSnapshot (dialog->getLocalBounds());

        EXPECT_TRUE (spy.lines.contains (c.wholeLine)) << c.dialog << ": " << spy.lines.joinIntoString (" | ");
        EXPECT_TRUE (spy.textFits) << c.dialog;
        EXPECT_LE (spy.textBottom, (float) spy.buttonsTop) << c.dialog;
        EXPECT_LE (spy.fieldsBottom, spy.buttonsTop) << c.dialog;
        pressEscape();
        ASSERT_EQ (openDialog(), nullptr);
    }
}

// The bar's height is what the menus are drawn at.
TEST_F (DialogsOnScreen, DialogsGrowWithTheWindowAsTheMenusDoAndStayCentredOnIt)
{
    // Returns the dialog's width on screen with the bar's height at that scale. Queued messages
    // run first, so that the new size is in place before anything is measured.
    const auto measure = [this] (MenuBar::GuiScalePreset preset)
    {
        editor.chooseScalePreset (preset);
        runQueuedMessages();
        bar().showSuccessMessage ("Success", "Done.");
        const auto onScreen = openDialog()->getScreenBounds();
        EXPECT_LE (onScreen.getCentre().getDistanceFrom (editor.getScreenBounds().getCentre()), 1) << preset;
        pressReturn();
        return std::pair { (float) onScreen.getWidth(), (float) bar().getHeight() };
    };

    const auto [width100, bar100] = measure (MenuBar::scale100);
    for (const auto preset : { MenuBar::scale50, MenuBar::scale75, MenuBar::scale125, MenuBar::scale150 })
    {
        const auto [width, barHeight] = measure (preset);
        // Compares growth, not sizes. If the bar went from 60 to 90, the ratio is 1.5 and the
        // dialog must be 1.47 to 1.53 times as wide as at 100%.
        EXPECT_NEAR (width / width100, barHeight / bar100, 0.03f) << preset;
    }
}

TEST_F (DialogsOnScreen, AfterASaveOrARenameTheButtonShowsTheNameTheListShows)
{
    // Runs the bar's periodic update now. timerCallback is public in juce::Timer, so going through
    // the base works whatever access MenuBar gives it.
    const auto tick = [this] { static_cast<juce::Timer&> (bar()).timerCallback(); };

    clickBarButton ("Save Preset");
    type ("My/Kick ../x");
    pressReturn();
    pressReturn();
    tick();
    ASSERT_EQ (processor.getUserPresetNames().size(), 1);
    // Proves that the stored name differs from the typed one; if they were equal, the next check
    // could not tell which of the two the button shows.
    EXPECT_NE (processor.getUserPresetNames()[0], "My/Kick ../x");
    EXPECT_EQ (presetButtonText(), processor.getUserPresetNames()[0] + dropMark);

    bar().handlePresetMenuResult (5000);
    type ("Snare #2");
    pressReturn();
    pressReturn();
    tick();
    ASSERT_EQ (processor.getUserPresetNames().size(), 1);
    EXPECT_EQ (presetButtonText(), processor.getUserPresetNames()[0] + dropMark);

    // An edit after the rename puts the modified mark between the name and the drop mark.
    processor.setParamValue ("attack", 3.0f);
    tick();
    EXPECT_EQ (presetButtonText(), processor.getUserPresetNames()[0] + " *" + dropMark);
}
} // namespace
} // namespace vantrel::testing
