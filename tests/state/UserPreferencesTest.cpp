/*
 * Checks that the GUI scale preset and the auto-save switch survive on disk, and that a file that
 * is damaged, foreign or hostile reads as the defaults, 100 and on. The fixture starts each test
 * without a company folder, and ready initialises an object and hands it back for chaining. Most
 * tests save through one object and then read through a new one, usually called later, because
 * only that shows what reached the file.
 */
#include "../fuzz/DocumentShapes.h"
#include "HostileFiles.h"
#include "StateHelpers.h"
#include "state/DocumentLimits.h"
#include "state/UserPreferences.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
class UserPreferencesTest : public FreshCompanyFolder
{
protected:
    static UserPreferences& ready (UserPreferences& preferences)
    {
        preferences.initialise (AppInfo {});
        return preferences;
    }

    // Base class members are initialised first, so companyFolder can be used here.
    const juce::File settingsFile = companyFolder.getChildFile ("Vantrel Q7").getChildFile ("Vantrel Q7.settings");
};

TEST_F (UserPreferencesTest, ScaleTextIsTrimmedAndAnythingButTheFivePresetsIsOneHundred)
{
    // White space goes from the ends only, and then the whole text has to match: " 125 " becomes
    // 125, while "1 25" keeps its inner space and "125%" its sign, so both give 100.
    const std::pair<const char*, const char*> table[] {
        { "125", "125" }, { " 125 ", "125" }, { "\t50\n", "50" }, { "75", "75" }, { "150", "150" },
        { "125%", "100" }, { "200", "100" }, { "", "100" }, { "1 25", "100" }, { "ABC", "100" },
    };
    for (const auto& [stored, expected] : table)
        EXPECT_EQ (UserPreferences::sanitizeGuiScalePreset (stored), expected) << "'" << stored << "'";
}

TEST_F (UserPreferencesTest, EverySaveIsOnDiskAtOnce)
{
    UserPreferences preferences;
    ready (preferences).saveDefaultGuiScalePreset (" 125 ");
    ASSERT_TRUE (settingsFile.existsAsFile());
    // This second save must keep the scale from the first; both are read back below.
    preferences.saveGuiScaleAutoSaveEnabled (false);

    UserPreferences later;
    EXPECT_EQ (ready (later).getDefaultGuiScalePreset(), "125");
    EXPECT_FALSE (later.isGuiScaleAutoSaveEnabled());
}

TEST_F (UserPreferencesTest, NothingIsReadOrWrittenBeforeInitialising)
{
    UserPreferences preferences;
    EXPECT_FALSE (preferences.isReady());
    // Saves made before initialising leave no trace on disk or in the object, whose getters still
    // give the defaults.
    preferences.saveDefaultGuiScalePreset ("75");
    preferences.saveGuiScaleAutoSaveEnabled (false);
    EXPECT_FALSE (companyFolder.exists());
    EXPECT_EQ (preferences.getDefaultGuiScalePreset(), "100");
    EXPECT_TRUE (preferences.isGuiScaleAutoSaveEnabled());
}

TEST_F (UserPreferencesTest, DamagedOrForeignFilesReadAsDefaultsAndTheNextSaveReplacesThem)
{
    // The value is 75 and maxValueLength - 1 spaces, one character over the limit. Trimmed, it
    // would be a valid 75, so a result of 100 shows that it was refused for its length.
    const auto longScaleFile = "<PROPERTIES><VALUE name=\"defaultGuiScalePreset\" val=\"75" + std::string ((size_t) maxValueLength - 1, ' ')
                             + "\"/></PROPERTIES>";
    // The foreign root also holds a valid 75, so a result of 100 there shows that the root tag is
    // checked.
    const std::pair<const char*, const char*> table[] {
        { "empty", "" },
        { "not XML", "\x01\x02garbage\xff" },
        { "truncated", "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"defaultGuiScalePreset\" val=\"7" },
        { "foreign root", "<SETTINGS><VALUE name=\"defaultGuiScalePreset\" val=\"75\"/></SETTINGS>" },
        { "a scale of no preset", "<PROPERTIES><VALUE name=\"defaultGuiScalePreset\" val=\"200\"/></PROPERTIES>" },
        { "a value longer than is read", longScaleFile.c_str() },
    };

    for (const auto& [name, content] : table)
    {
        ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile.replaceWithText (content));

        UserPreferences preferences;
        EXPECT_EQ (ready (preferences).getDefaultGuiScalePreset(), "100") << name;
        EXPECT_TRUE (preferences.isGuiScaleAutoSaveEnabled()) << name;

        preferences.saveDefaultGuiScalePreset ("50");
        UserPreferences later;
        EXPECT_EQ (ready (later).getDefaultGuiScalePreset(), "50") << name;
    }
}

// The largest file read: the two settings, then settings of another's, each value as long
// as is read, in characters that JUCE writes longer than it reads (each an entity). What
// a save writes after it reads back.
TEST_F (UserPreferencesTest, ASaveAfterReadingTheLargestFileReadsBack)
{
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"defaultGuiScalePreset\" val=\"75\"/>"
                              "<VALUE name=\"guiScaleAutoSaveEnabled\" val=\"1\"/>";
    const std::string end = "</PROPERTIES>";
    for (const std::string unit : { "\xc3\xa9", "\n" })
    {
        SCOPED_TRACE (unit);
        std::string value;
        for (int k = 0; k < maxValueLength; ++k)
            value += unit;
        // The settings fill what the limit leaves after start and end, so the whole document stays
        // within maxDocumentBytes.
        const auto others = fuzz::repeatedTo (maxDocumentBytes - start.size() - end.size(), [&] (int k)
                                              { return "<VALUE name=\"other" + std::to_string (k) + "\" val=\"" + value + "\"/>"; });
        const auto text = start + others + end;
        // Makes sure the file is one that is read at all; otherwise the test would say nothing
        // about saving after a read.
        ASSERT_TRUE (fitsDocumentLimits (text, LongValues::refused));
        ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory());
        // Written as raw bytes, since replaceWithText converts line breaks by default and would
        // change the size.
        ASSERT_TRUE (settingsFile.replaceWithData (text.data(), text.size()));

        UserPreferences preferences;
        EXPECT_EQ (ready (preferences).getDefaultGuiScalePreset(), "75");
        // Only the switch is saved, so a scale of 75 read back shows that the save carried over
        // what it had read.
        preferences.saveGuiScaleAutoSaveEnabled (false);

        UserPreferences later;
        EXPECT_FALSE (ready (later).isGuiScaleAutoSaveEnabled());
        EXPECT_EQ (later.getDefaultGuiScalePreset(), "75");
    }
}

// Such a file is never read, so it reads as a damaged one does.
TEST_F (UserPreferencesTest, HostileFilesReadAsDefaultsWithoutBeingReadAndTheNextSaveReplacesThem)
{
    for (const auto kind : { Hostile::nested100000, Hostile::linkToDevZero, Hostile::fifo, Hostile::sparse3GB })
    {
        makeHostile (kind, settingsFile);
        // Made before anything reads the file: a blocking open of a FIFO for reading waits until
        // someone opens it for writing.
        const FifoWatchdog watchdog (settingsFile);
        const auto readBefore = bytesReadSoFar();

        UserPreferences preferences;
        EXPECT_EQ (ready (preferences).getDefaultGuiScalePreset(), "100") << (int) kind;
        // The count runs on from one kind to the next, so only the difference belongs to this one.
        EXPECT_LE (bytesReadSoFar() - readBefore, (juce::int64) maxDocumentBytes) << (int) kind;
        EXPECT_TRUE (preferences.isGuiScaleAutoSaveEnabled()) << (int) kind;

        preferences.saveDefaultGuiScalePreset ("50");
        UserPreferences later;
        EXPECT_EQ (ready (later).getDefaultGuiScalePreset(), "50") << (int) kind;
    }
}

TEST_F (UserPreferencesTest, AFileThatTurnsHostileLeavesWhatWasReadBefore)
{
    UserPreferences preferences;
    ready (preferences).saveDefaultGuiScalePreset ("75");
    // A new object facing such a file gives 100, as the test above shows; one that already holds
    // 75 has to keep it.
    makeHostile (Hostile::nested100000, settingsFile);
    EXPECT_EQ (preferences.getDefaultGuiScalePreset(), "75");
}

TEST_F (UserPreferencesTest, TwoInstancesDoNotUndoEachOthersSaves)
{
    UserPreferences first, second;
    // Both objects read before either saves, so each holds the defaults. If second wrote out
    // everything it held, it would switch auto-save on again.
    ready (first).getDefaultGuiScalePreset();
    ready (second).getDefaultGuiScalePreset();

    first.saveGuiScaleAutoSaveEnabled (false);
    second.saveDefaultGuiScalePreset ("75");

    UserPreferences later;
    EXPECT_EQ (ready (later).getDefaultGuiScalePreset(), "75");
    EXPECT_FALSE (later.isGuiScaleAutoSaveEnabled());
}

TEST_F (UserPreferencesTest, AFolderThatCannotBeMadeStoresNothing)
{
    ASSERT_TRUE (companyFolder.replaceWithText ("a file where the folder should be"));

    UserPreferences preferences;
    ready (preferences).saveDefaultGuiScalePreset ("150");
    preferences.saveGuiScaleAutoSaveEnabled (false);
    // The file in the way has to survive: a save may not delete it to make room for the folder.
    EXPECT_TRUE (companyFolder.existsAsFile());

    UserPreferences later;
    EXPECT_EQ (ready (later).getDefaultGuiScalePreset(), "100");
    EXPECT_TRUE (later.isGuiScaleAutoSaveEnabled());
    companyFolder.deleteFile();
}
} // namespace
} // namespace vantrel::testing
