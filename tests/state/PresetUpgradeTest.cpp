#include "HostileFiles.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

namespace vantrel::testing
{
namespace
{
// Preset folders that older versions left beside this version's, as an upgrade finds them.
class PresetUpgradeTest : public FreshCompanyFolder
{
protected:
    juce::File presetsOf (const juce::String& version) const
    {
        return companyFolder.getChildFile ("Vantrel Q7/version_" + version + "/Presets");
    }

    void writeOlderPreset (const juce::String& version, const juce::String& fileName,
                           const juce::String& text = "<PARAMETERS><PARAM id=\"attack\" value=\"5\"/></PARAMETERS>") const
    {
        ASSERT_TRUE (presetsOf (version).createDirectory());
        ASSERT_TRUE (presetsOf (version).getChildFile (fileName).replaceWithText (text));
    }

    // Every entry's name, hidden ones too, with the text of each small regular file.
    static juce::StringArray entriesOf (const juce::File& folder)
    {
        juce::StringArray entries;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            entries.add (entry.getFileName());
        entries.sort (false);
        for (auto& name : entries)
            if (const auto file = folder.getChildFile (name); isRegularFile (file) && file.getSize() < 1000)
                name << ": " << file.loadFileAsString();
        return entries;
    }

    const juce::File currentPresets = presetsOf ("1.0.1");
    VantrelAudioProcessor processor;
};

// Older is by version number, whatever the folder names' order as text.
TEST_F (PresetUpgradeTest, ThePresetsOfTheNewestOlderVersionThatHasAnyAreCopied)
{
    struct Row { std::vector<const char*> withPresets, withoutPresets; const char* copiedFrom; };
    const Row table[] {
        { { "1.0.0", "0.9.0" }, {}, "1.0.0" },
        { { "0.9.0", "0.10.0" }, {}, "0.10.0" },
        { { "1.0.0", "1.0.2", "1.1", "1.0.1.1", "2.0.0" }, {}, "1.0.0" },
        { { "0.9", "1.0.1-beta", "beta", "1..0", "1.0.", "" }, {}, "0.9" },
        { { "0.9.0" }, { "1.0.0" }, "0.9.0" },
        { { "2.0.0" }, {}, nullptr },
        { {}, {}, nullptr },
    };

    for (const auto& row : table)
    {
        clearFolders();
        for (const auto* version : row.withPresets)
            writeOlderPreset (version, "From v" + juce::String (version).replaceCharacter ('.', '_') + ".xml");
        for (const auto* version : row.withoutPresets)
            ASSERT_TRUE (presetsOf (version).getParentDirectory().createDirectory());

        VantrelAudioProcessor upgraded;
        const auto copied = upgraded.getUserPresetNames();
        if (row.copiedFrom == nullptr)
        {
            EXPECT_TRUE (copied.isEmpty()) << copied.joinIntoString (", ");
            EXPECT_FALSE (currentPresets.exists());
            continue;
        }

        const auto name = "From v" + juce::String (row.copiedFrom).replaceCharacter ('.', '_');
        EXPECT_EQ (copied.joinIntoString ("|"), name) << row.copiedFrom;
        EXPECT_TRUE (upgraded.loadUserPreset (name)) << name;
        EXPECT_EQ (plainValue (upgraded, "attack"), 5.0f);
    }
}

// What the older version listed comes over byte for byte when it reads within the document
// limits, without blocking on a FIFO or reading a huge file; the older folder keeps it all.
TEST_F (PresetUpgradeTest, TheCopyIsTheListedFilesAsTheyAreAndLeavesTheOlderFolderAsItWas)
{
    const auto older = presetsOf ("1.0.0");
    writeOlderPreset ("1.0.0", "Kick.xml");
    writeOlderPreset ("1.0.0", "Broken.xml", "<PARAMETERS><PAR");
    writeOlderPreset ("1.0.0", "Notes.txt", "not a preset");
    writeOlderPreset ("1.0.0", ".hidden.xml");
    writeOlderPreset ("1.0.0", "Caps.XML");
    ASSERT_TRUE (older.getChildFile ("Empty.xml").create().wasOk());
    ASSERT_TRUE (older.getChildFile ("folder.xml").createDirectory());
    ASSERT_TRUE (companyFolder.getChildFile ("elsewhere.xml").replaceWithText ("<PARAMETERS/>"));
    ASSERT_TRUE (companyFolder.getChildFile ("elsewhere.xml").createSymbolicLink (older.getChildFile ("Linked.xml"), false));
    for (const auto& [kind, name] : { std::pair { Hostile::linkToDevZero, "Zero" }, { Hostile::fifo, "Pipe" },
                                      { Hostile::danglingLink, "Gone" }, { Hostile::noPermission, "Locked" },
                                      { Hostile::sparse3GB, "Huge" } })
        makeHostile (kind, older.getChildFile (juce::String (name) + ".xml"));
    const auto olderBefore = entriesOf (older);

    const FifoWatchdog watchdog (older.getChildFile ("Pipe.xml"));
    const auto readBefore = bytesReadSoFar();
    const auto listed = [this]
    {
        const WithoutRootOverride asAUser;
        return processor.getUserPresetNames();
    }();

    EXPECT_LT (bytesReadSoFar() - readBefore, (juce::int64) maxDocumentBytes);
    EXPECT_EQ (listed.joinIntoString ("|"), "Broken|Empty|Kick|Linked");
    EXPECT_EQ (entriesOf (currentPresets).joinIntoString ("|"),
               "Broken.xml: <PARAMETERS><PAR|Empty.xml: |Kick.xml: <PARAMETERS><PARAM id=\"attack\" value=\"5\"/></PARAMETERS>|"
               "Linked.xml: <PARAMETERS/>");
    EXPECT_EQ (entriesOf (older).joinIntoString ("|"), olderBefore.joinIntoString ("|"));
    EXPECT_EQ (entriesOf (currentPresets.getParentDirectory()).joinIntoString ("|"), "Presets");
}

// Names a save would not write, up to the 255 bytes a file system takes, are copied as
// they are, and listed as they were there.
TEST_F (PresetUpgradeTest, ListedFilesOfAnyNameAreCopiedUnderTheirNames)
{
    const auto longest = juce::String::repeatedString ("a", 251);
    const juce::StringArray stems { " two\nlines ", "Kick", "My.Preset", longest };
    ASSERT_TRUE (presetsOf ("1.0.0").createDirectory());
    for (const auto& stem : stems)
    {
        // In place: JUCE's replaceWithText writes a temporary file first, whose longer name
        // does not fit beside a name of 255 bytes.
        std::ofstream file (presetsOf ("1.0.0").getChildFile (stem + ".xml").getFullPathName().toStdString(), std::ios::binary);
        file << "<PARAMETERS/>";
        ASSERT_TRUE (file.flush().good()) << stem;
    }

    EXPECT_EQ (processor.getUserPresetNames(), (juce::StringArray { "<U+0020>two<U+000A>lines<U+0020>", longest, "Kick", "My.Preset" }));
    EXPECT_EQ (fileNamesIn (currentPresets), fileNamesIn (presetsOf ("1.0.0")));
}

// Whichever operation first needs the presets finds the older ones in place; afterwards the
// older folder is never read again, so presets deleted here stay deleted.
TEST_F (PresetUpgradeTest, TheCopyIsMadeOnceByTheFirstOperationThatNeedsThePresets)
{
    using Action = std::function<bool (VantrelAudioProcessor&)>;
    const std::tuple<const char*, Action, juce::StringArray> table[] {
        { "list", [] (auto& p) { return p.getUserPresetNames().size() == 2; }, { "Kick", "Snare" } },
        { "load", [] (auto& p) { return (bool) p.loadUserPreset ("Kick"); }, { "Kick", "Snare" } },
        { "ask before saving", [] (auto& p) { return p.getExistingUserPresetName ("Kick") == "Kick"; }, { "Kick", "Snare" } },
        { "save", [] (auto& p) { return (bool) p.saveUserPreset ("New"); }, { "Kick", "New", "Snare" } },
        { "replace", [] (auto& p) { return (bool) p.replaceUserPreset ("Kick", [&p] { return p.saveUserPreset ("Kick"); }); }, { "Kick", "Snare" } },
        { "rename", [] (auto& p) { return (bool) p.renameUserPreset ("Kick", "Old Kick"); }, { "Old Kick", "Snare" } },
        { "delete", [] (auto& p) { return (bool) p.deleteUserPreset ("Kick"); }, { "Snare" } },
    };

    for (const auto& [action, act, listedAfter] : table)
    {
        clearFolders();
        writeOlderPreset ("1.0.0", "Kick.xml");
        writeOlderPreset ("1.0.0", "Snare.xml");
        VantrelAudioProcessor upgraded;
        EXPECT_FALSE (currentPresets.exists()) << action;

        EXPECT_TRUE (act (upgraded)) << action;
        EXPECT_EQ (upgraded.getUserPresetNames(), listedAfter) << action << ": " << upgraded.getUserPresetNames().joinIntoString ("|");

        for (const auto& name : listedAfter)
            ASSERT_TRUE (upgraded.deleteUserPreset (name)) << action;
        writeOlderPreset ("1.0.0", "Late.xml");
        EXPECT_TRUE (VantrelAudioProcessor().getUserPresetNames().isEmpty()) << action;
        EXPECT_EQ (presetsOf ("1.0.0").getNumberOfChildFiles (juce::File::findFiles), 3) << action;
    }
}

// An interrupted copy left only its hidden folder, which is discarded and the copy made again.
TEST_F (PresetUpgradeTest, AnExistingPresetFolderIsNeverFilledAndAnInterruptedCopyIsMadeAgain)
{
    const std::tuple<const char*, std::function<void()>, juce::StringArray> table[] {
        { "empty", [&] { ASSERT_TRUE (currentPresets.createDirectory()); }, {} },
        { "with a preset", [&] { ASSERT_TRUE (processor.saveUserPreset ("Mine")); }, { "Mine" } },
        { "interrupted",
          [&] { ASSERT_TRUE (currentPresets.getSiblingFile (".Presets being copied/Stray.xml").create().wasOk()); },
          { "Kick" } },
    };

    for (const auto& [state, leave, listed] : table)
    {
        clearFolders();
        leave();
        writeOlderPreset ("1.0.0", "Kick.xml");
        const auto names = VantrelAudioProcessor().getUserPresetNames();
        EXPECT_EQ (names, listed) << state << ": " << names.joinIntoString ("|");
        EXPECT_EQ (entriesOf (currentPresets.getParentDirectory()).joinIntoString ("|"), "Presets") << state;
    }
}

// A copy that could not be made, for want of a folder to write or because the older one
// cannot be read, is tried again when the plug-in is next loaded, not on every call meanwhile.
TEST_F (PresetUpgradeTest, ACopyThatFailsIsMadeByTheNextInstance)
{
    const auto versionFolder = currentPresets.getParentDirectory();
    const std::tuple<const char*, juce::File, mode_t> table[] {
        { "version folder read-only", versionFolder, 0500 },
        { "older folder unreadable", presetsOf ("1.0.0"), 0 },
    };

    for (const auto& [why, locked, mode] : table)
    {
        clearFolders();
        writeOlderPreset ("1.0.0", "Kick.xml");
        ASSERT_TRUE (versionFolder.createDirectory());
        ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), mode), 0);

        VantrelAudioProcessor first;
        const auto listedWhileLocked = [&first]
        {
            const WithoutRootOverride asAUser;
            return first.getUserPresetNames();
        }();
        ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0755), 0);

        EXPECT_TRUE (listedWhileLocked.isEmpty()) << why << ": " << listedWhileLocked.joinIntoString ("|");
        EXPECT_TRUE (first.getUserPresetNames().isEmpty()) << why;
        EXPECT_EQ (VantrelAudioProcessor().getUserPresetNames(), juce::StringArray { "Kick" }) << why;
    }
}
} // namespace
} // namespace vantrel::testing
