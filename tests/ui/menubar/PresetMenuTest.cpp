/*
 * Checks the preset menu as data: the menu is built but not shown, flattened into rows and
 * compared, and a choice is made by handing an item's ID to the bar. The rows are a header, the
 * factory presets, a separator, a second header, then the user presets or one disabled line in
 * their place. An ID is a base plus a position in its list: 1000 applies a factory preset, while
 * 2000, 5000 and 8000 load, rename and delete a user preset, so 2001 loads the second one.
 */
#include "MenuBarFixture.h"
#include "state/HostileFiles.h"

namespace vantrel::testing
{
namespace
{
// One menu item reduced to what the tests compare. A submenu becomes strings of ID and text, such
// as "2000 Load", and stays empty for an item without one.
struct Row
{
    int id;
    juce::String text;
    bool ticked, header, separator, enabled;
    juce::StringArray subMenu;
};

// Copies what it needs, so the rows outlive the menu, which the callers pass as a temporary.
std::vector<Row> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<Row> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::StringArray sub;
        // The outer iterator does not go into submenus, so each is walked here, one level deep.
        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator s (*item.subMenu); s.next();)
                sub.add (juce::String (s.getItem().itemID) + " " + s.getItem().text);
        rows.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader, item.isSeparator, item.isEnabled, sub });
    }
    return rows;
}

// Starts each test with two user presets, "Alpha" at position 0 and "beta" at position 1. The last
// saved, "beta", is the current preset until a test changes that.
class PresetMenu : public MenuBarFixture
{
protected:
    void SetUp() override
    {
        MenuBarFixture::SetUp();
        for (const auto* name : { "Alpha", "beta" })
            ASSERT_TRUE (processor.saveUserPreset (name));
    }

    // Initialised after the base class, so the processor it asks already exists.
    const juce::StringArray factory = processor.getFactoryPresetNames();
};

TEST_F (PresetMenu, ListsFactoryItemsThenAUserSubmenuEach)
{
    // Moves the tick from "beta" to the second factory item.
    processor.applyFactoryPreset (factory[1]);
    const auto rows = rowsOf (bar.createPresetMenu());

    // The five further rows are two headers, a separator and the two user presets.
    ASSERT_EQ (rows.size(), (size_t) factory.size() + 5);
    EXPECT_TRUE (rows[0].header);
    EXPECT_EQ (rows[0].text, "Factory Presets");
    for (int i = 0; i < factory.size(); ++i)
    {
        const auto& row = rows[(size_t) i + 1];
        EXPECT_EQ (row.id, 1000 + i);
        EXPECT_EQ (row.text, factory[i]);
        EXPECT_EQ (row.ticked, i == 1) << i;
    }

    // Points at the separator, just past the first header and the factory rows.
    const auto user = rows.begin() + factory.size() + 1;
    EXPECT_TRUE (user[0].separator);
    EXPECT_TRUE (user[1].header);
    EXPECT_EQ (user[1].text, "User Presets");
    EXPECT_EQ (user[2].text, "Alpha");
    EXPECT_EQ (user[2].subMenu, (juce::StringArray { "2000 Load", "5000 Rename", "8000 Delete" }));
    EXPECT_EQ (user[3].text, "beta");
    EXPECT_EQ (user[3].subMenu, (juce::StringArray { "2001 Load", "5001 Rename", "8001 Delete" }));
}

TEST_F (PresetMenu, AnEmptyUserSectionSaysHowToAddAPreset)
{
    clearFolders();
    const auto rows = rowsOf (bar.createPresetMenu());

    // One row fewer than with two user presets: a single hint takes their place.
    ASSERT_EQ (rows.size(), (size_t) factory.size() + 4);
    EXPECT_EQ (rows[rows.size() - 2].text, "User Presets");
    const auto& hint = rows.back();
    EXPECT_EQ (hint.text, "None yet: the save button adds one");
    EXPECT_FALSE (hint.enabled);
    EXPECT_TRUE (hint.subMenu.isEmpty());
}

// A user preset named like a factory one does not tick the factory item.
TEST_F (PresetMenu, TicksOnlyAFactoryItemOfExactlyTheCurrentName)
{
    // An index of -1 matches no row, so it means that no factory item may be ticked. The
    // lower-case name shows that the comparison is exact, and the last case that a user preset
    // does not count.
    const struct
    {
        juce::String name;
        bool isUser;
        int tickedIndex;
    } cases[] { { factory[2], false, 2 }, { factory[2].toLowerCase(), false, -1 }, { factory[2], true, -1 } };

    for (const auto& c : cases)
    {
        processor.setCurrentPresetInfo (c.name, c.isUser, false);
        const auto rows = rowsOf (bar.createPresetMenu());
        for (int i = 0; i < factory.size(); ++i)
            EXPECT_EQ (rows[(size_t) i + 1].ticked, i == c.tickedIndex) << c.name << " " << i;
    }
}

// The entry of the current user preset is ticked, by the file its name leads to; none is
// ticked while a factory preset of a like name is current.
TEST_F (PresetMenu, TicksTheEntryOfTheCurrentUserPreset)
{
    // " beta " leads to the file of "beta" and ticks it, while "Gone" has no file and ticks
    // nothing.
    const struct
    {
        const char* name;
        bool isUser;
        const char* ticked;
    } cases[] { { "beta", true, "beta" }, { " beta ", true, "beta" }, { "Alpha", true, "Alpha" }, { "Alpha", false, "" }, { "Gone", true, "" } };

    for (const auto& c : cases)
    {
        processor.setCurrentPresetInfo (c.name, c.isUser, true);
        juce::StringArray ticked;
        for (const auto& row : rowsOf (bar.createPresetMenu()))
            if (row.ticked)
                ticked.add (row.text);
        // Rows of both sections are gathered, so a second tick would show up as "Alpha|beta" and a
        // factory tick would spoil an expected empty string.
        EXPECT_EQ (ticked.joinIntoString ("|"), c.ticked) << "'" << c.name << "'";
    }
}

TEST_F (PresetMenu, AFactoryIdAppliesThatPresetAsOneUndoStep)
{
    bar.handlePresetMenuResult (1003);
    EXPECT_EQ (processor.getCurrentPresetName(), factory[3]);
    EXPECT_FALSE (processor.isCurrentPresetUser());
    EXPECT_TRUE (processor.canUndo());
    // Factory position 3 is row 4, because row 0 is the header.
    EXPECT_TRUE (rowsOf (bar.createPresetMenu())[4].ticked);
    EXPECT_EQ (child ("Preset").getButtonText(), factory[3] + juce::String::fromUTF8 ("  \xe2\x96\xbe"));
}

TEST_F (PresetMenu, UserIdsLoadRenameAndDeleteByIndex)
{
    processor.setParamValue ("attack", 9.0f);
    // Saves over the "beta" of SetUp, which the processor does without asking; the question
    // belongs to the bar's dialogs.
    ASSERT_TRUE (processor.saveUserPreset ("beta"));
    // Makes another preset current, so that the name "beta" below can only come from the load.
    processor.applyFactoryPreset (factory[0]);

    bar.handlePresetMenuResult (2001);
    EXPECT_EQ (processor.getCurrentPresetName(), "beta");
    EXPECT_EQ (plainValue (processor, "attack"), 9.0f);

    bar.handlePresetMenuResult (5000);
    EXPECT_EQ (openDialogTitle(), "Rename Preset");
    EXPECT_EQ (openDialogField(), "Alpha");

    // The rename dialog has not been answered yet; the delete question must be the one found open
    // now.
    bar.handlePresetMenuResult (8001);
    EXPECT_EQ (openDialogTitle(), "Delete Preset?");
    EXPECT_EQ (openDialogMessage(), "Are you sure you want to delete \"beta\"?");
    bar.finishDialog (0);
}

TEST_F (PresetMenu, IdsBeyondTheListsAndZeroDoNothing)
{
    const auto before = processor.createFullState();
    // 0 is what a popup menu gives when it is dismissed. 999 lies just below the factory IDs and
    // 1000 plus their count just above them; 2002, 5002 and 8002 are the first positions past the
    // two user presets.
    for (const auto id : { 0, 999, 1000 + factory.size(), 2002, 4999, 5002, 8002, 920001 })
    {
        bar.handlePresetMenuResult (id);
        EXPECT_EQ (openDialog(), nullptr) << id;
        EXPECT_TRUE (processor.createFullState().isEquivalentTo (before)) << id;
    }
    // Holds for SetUp as well: saving presets leaves no undo step behind.
    EXPECT_FALSE (processor.canUndo());
}

// From the menu's "Load" and from the arrow that steps onto the preset.
TEST_F (PresetMenu, ALoadThatFailsSaysWhyInADialogAndChangesNothing)
{
    const std::pair<Hostile, const char*> table[] {
        { Hostile::nested100000, "its file is damaged" },
        { Hostile::sparse3GB, "its file is larger than 1 MB" },
    };
    const std::function<void()> routes[] {
        [this] { bar.handlePresetMenuResult (2001); },
        [this] { child ("Next Preset").onClick(); },
    };
    // The arrow steps from the current preset to the next, so from "Alpha" it lands on "beta", the
    // file about to be spoilt. A failed load leaves "Alpha" current, which keeps this true for
    // each round.
    processor.setCurrentPresetInfo ("Alpha", true, false);

    for (const auto& [kind, reason] : table)
        for (const auto& load : routes)
        {
            makeHostile (kind, presetFolder.getChildFile ("beta.xml"));
            // Taken anew in each round, just before the load it is compared with.
            const auto before = processor.createFullState();

            load();
            EXPECT_EQ (openDialogTitle(), "Preset Not Loaded");
            EXPECT_EQ (openDialogMessage(), "The preset \"beta\" cannot be loaded: " + juce::String (reason) + ".");
            EXPECT_TRUE (processor.createFullState().isEquivalentTo (before)) << reason;
            EXPECT_FALSE (processor.canUndo());
            bar.finishDialog (1);
        }
}
// A file named with a newline or a character that reverses the text after it is one
// readable entry, which loads that file and no other.
TEST_F (PresetMenu, AFileNamedWithInvisibleCharactersIsOneReadableEntryThatLoadsIt)
{
    clearFolders();
    ASSERT_TRUE (presetFolder.createDirectory());
    // The last literal is split because the letters of "dcba" are hex digits and would be read as
    // part of the escape before them. Each file has its own attack value, which later tells which
    // one was loaded.
    const std::pair<const char*, float> files[] { { "two\nlines", 7.0f }, { "twolines", 8.0f }, { "abc\xe2\x80\xae" "dcba", 9.0f } };
    for (const auto& [stem, attack] : files)
        ASSERT_TRUE (presetFolder.getChildFile (juce::String::fromUTF8 (stem) + ".xml")
                         .replaceWithText ("<PARAMETERS><PARAM id=\"attack\" value=\"" + juce::String (attack) + "\"/></PARAMETERS>"));

    const auto rows = rowsOf (bar.createPresetMenu());
    // Skips the factory rows, both headers and the separator, and so points at the first user
    // preset.
    const auto user = rows.begin() + factory.size() + 3;
    ASSERT_EQ (rows.end() - user, 3);
    // In the order of the menu, which is not the order the files were written in. An invisible
    // character is shown by its code, which keeps "two<U+000A>lines" apart from "twolines".
    const std::pair<const char*, float> entries[] { { "abc<U+202E>dcba", 9.0f }, { "two<U+000A>lines", 7.0f }, { "twolines", 8.0f } };
    for (int i = 0; i < 3; ++i)
    {
        const auto& [text, attack] = entries[i];
        EXPECT_EQ (user[i].text, text);
        bar.handlePresetMenuResult (2000 + i);
        EXPECT_EQ (plainValue (processor, "attack"), attack) << text;
        tick();
        EXPECT_EQ (child ("Preset").getButtonText(), text + juce::String::fromUTF8 ("  \xe2\x96\xbe"));
    }
}

// Why the user section is empty, when it is not for want of presets; as a user, for
// whom permissions count even where the test runs as root.
TEST_F (PresetMenu, AnEmptyUserSectionSaysWhyWhenThePresetsCannotBeListed)
{
    const auto olderPresets = companyFolder.getChildFile ("Vantrel Q7/version_1.0.0/Presets");
    const auto chmod = [] (const juce::File& f, mode_t mode) { ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), mode), 0); };
    // Each row has a label, a step that makes the presets unlistable, the step that undoes it, and
    // the line expected in the menu. Mode 0300 leaves out reading the folder and 0600 leaves out
    // entering it, and both give the same message. In the last row the presets are moved to the
    // older version's folder, which is then closed to the copy.
    const std::tuple<const char*, std::function<void()>, std::function<void()>, const char*> table[] {
        { "no read", [&] { chmod (presetFolder, 0300); }, [&] { chmod (presetFolder, 0700); },
          "Cannot be listed: the preset folder is not readable (permission denied)" },
        { "no search", [&] { chmod (presetFolder, 0600); }, [&] { chmod (presetFolder, 0700); },
          "Cannot be listed: the preset folder is not readable (permission denied)" },
        { "a file", [&] { ASSERT_TRUE (presetFolder.deleteRecursively() && presetFolder.replaceWithText ("x")); }, [] {},
          "Cannot be listed: a file is in the place of the preset folder" },
        { "older unreadable",
          [&] { ASSERT_TRUE (olderPresets.getParentDirectory().createDirectory() && presetFolder.moveFileTo (olderPresets)); chmod (olderPresets, 0); }, [&] { chmod (olderPresets, 0700); },
          "Cannot be listed: the presets of the older version could not be copied" },
    };

    for (const auto& [why, lock, unlock, text] : table)
    {
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset ("Kick"));
        lock();
        // Made after the lock, so that the list cannot come from anything an earlier processor or
        // bar has read.
        VantrelAudioProcessor fresh;
        MenuBar freshBar;
        freshBar.setPresettableProcessor (&fresh);
        const auto rows = [&freshBar]
        {
            // Lasts only for this lambda, which builds the menu and copies its rows; the steps
            // after it run with the rights the test had before.
            const WithoutRootOverride asAUser;
            return rowsOf (freshBar.createPresetMenu());
        }();
        // Comes before the assertions, because a failing one leaves the test and the folder would
        // stay locked for whatever has to clear it.
        unlock();

        ASSERT_EQ (rows.size(), (size_t) factory.size() + 4) << why;
        EXPECT_EQ (rows.back().text, text) << why;
        EXPECT_FALSE (rows.back().enabled) << why;
    }
}
} // namespace
} // namespace vantrel::testing
