/*
 * Exercises user presets on real files: how a name becomes a file name, what is written, which
 * files are listed, and how load, save, rename, replace and delete treat ordinary, damaged and
 * hostile files. Tests act through the fixture's processor and then check the folder or the file
 * text directly. Files that a save would not produce are put there with writePresetFile or
 * makeHostile. Tables whose rows need an empty folder clear it for each row, while the processor
 * and its undo history carry on from row to row.
 */
#include "HostileFiles.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel::testing
{
namespace
{
class UserPresetsTest : public FreshCompanyFolder
{
protected:
    // Lists directories and files of any extension, unlike fileNamesIn, which leaves directories
    // out, so a leftover temporary or backup file shows up in a comparison. The sort heeds case,
    // so expected lists have to be in that order too.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& file : presetFolder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    // In place, as another program would: JUCE's replaceWithText writes a temporary file
    // first, whose longer name does not fit beside a name of 255 bytes.
    void writePresetFile (const juce::String& fileName, const juce::String& content) const
    {
        // A failed ASSERT returns from this helper only; the test is marked as failed but carries
        // on after the call.
        ASSERT_TRUE (presetFolder.createDirectory());
        std::ofstream file (presetFolder.getChildFile (fileName).getFullPathName().toStdString(), std::ios::binary);
        file << content.toStdString();
        // The flush pushes buffered text out before the check, so a write that fails only at that
        // point is caught as well.
        ASSERT_TRUE (file.flush().good()) << fileName;
    }

    // Spelled out by hand, not asked of the processor. If the processor's folder changes, this has
    // to follow, or the tests put files where nothing looks for them.
    const juce::File presetFolder = companyFolder.getChildFile ("Vantrel Q7/version_1.0.1/Presets");
    // Built together with the fixture, so before SetUp clears the folder, and destroyed after
    // TearDown has cleared it again.
    VantrelAudioProcessor processor;
};

TEST_F (UserPresetsTest, NamesBecomeFileNamesOfTheAllowedCharacters)
{
    // Characters that are not allowed are dropped, not replaced. " x . y " loses its dot and its
    // outer spaces but keeps both inner ones, giving "x  y", and "../../escape" loses its dots and
    // slashes, so it cannot climb out of the folder. When nothing is left, the file is called
    // Preset.
    const std::pair<const char*, const char*> table[] {
        { "Kick", "Kick.xml" },
        { "  Big Kick \t", "Big Kick.xml" },
        { "Snare/Room #2", "SnareRoom 2.xml" },
        { "../../escape", "escape.xml" },
        { "a_b-c", "a_b-c.xml" },
        { " x . y ", "x  y.xml" },
        { "/#?*:", "Preset.xml" },
        { "   ", "Preset.xml" },
        { "", "Preset.xml" },
    };

    for (const auto& [name, fileName] : table)
    {
        // Three rows end in Preset.xml, so a file left from one would hide a save that wrote
        // nothing in the next.
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset (name)) << "'" << name << "'";
        EXPECT_EQ (fileNames(), juce::StringArray { fileName }) << "'" << name << "'";
        // The current name stays as typed, not as cleaned for the file: "  Big Kick \t" keeps its
        // white space here. A name made of spaces is not empty, so it stays as it is too.
        EXPECT_EQ (processor.getCurrentPresetName(), juce::String (name).isEmpty() ? "Presets" : name);
        EXPECT_TRUE (processor.isCurrentPresetUser());
    }
}

// Each value the shortest text that reads back as its float: 7.1, not 7.100000381469727.
TEST_F (UserPresetsTest, PresetFileIsTheParameterTreeInTheDefaultTextFormat)
{
    const std::pair<const char*, float> values[] {
        { "attack", 7.1f }, { "sustain", -11.99f }, { "mix", 33.33f }, { "punch", 100.0f }, { "output", 0.01f }, { "clip", 0.0f },
    };
    for (const auto& [id, value] : values)
        processor.setParamValue (id, value);
    // Read back from the processor, not taken from the table, so the comparison after the load
    // covers every parameter and not just the six set here.
    const auto saved = plainValues (processor);
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    EXPECT_FALSE (processor.isCurrentPresetModified());

    const auto text = presetFolder.getChildFile ("Kick.xml").loadFileAsString();
    // Pins the declaration, the CRLF line ends, the blank line, the root tag and the indent of two
    // spaces, so a change in how the file is written shows up here.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n  <PARAM ")) << text;
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // Counted from the parameter table, so the expected number follows when a parameter is added
    // or its storedAtDefault changes.
    EXPECT_EQ (xml->getNumChildElements(), numStoredAtDefault());
    const std::pair<const char*, const char*> texts[] {
        { "attack", "7.1" }, { "sustain", "-11.99" }, { "mix", "33.33" }, { "punch", "100" }, { "output", "0.01" }, { "clip", "0" },
    };
    for (const auto& [id, written] : texts)
        EXPECT_EQ (xml->getChildByAttribute ("id", id)->getStringAttribute ("value"), written) << id;

    // Another preset goes in between, so the load has to bring the values back and cannot just
    // find them in place.
    processor.applyFactoryPreset ("Tame Pokey");
    ASSERT_TRUE (processor.loadUserPreset ("Kick"));
    EXPECT_EQ (plainValues (processor), saved);
}

TEST_F (UserPresetsTest, ListIsTheXmlFilesSortedIgnoringCaseAndEmptyWithoutAFolder)
{
    // Nothing has been saved yet, so the folder does not exist; that has to give an empty list,
    // not a failure.
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());
    for (const auto* name : { "gamma", " beta ", "Delta", "alpha", "Alpha2" })
        ASSERT_TRUE (processor.saveUserPreset (name));
    // None of the next three may be listed: a file with another extension, a hidden file although
    // it ends in .xml, and a directory although it is named like a preset.
    writePresetFile ("notes.txt", "not a preset");
    writePresetFile (".hidden.xml", "<PARAMETERS/>");
    ASSERT_TRUE (presetFolder.getChildFile ("folder.xml").createDirectory());

    EXPECT_EQ (processor.getUserPresetNames(), (juce::StringArray { "alpha", "Alpha2", "beta", "Delta", "gamma" }));
}

// A letter sorts with its base letter, whatever its case and accents, in any locale.
TEST_F (UserPresetsTest, ListSortsAccentedLettersWithTheirBaseLetter)
{
    // The literals are split after an escape because a hex escape takes in every hex digit that
    // follows: without the split, the b of "bersteuert" would be read as part of \x9c.
    for (const auto* name : { "Z last one", "\xc3\x9c" "bersteuert", "\xc3\x87" "al" "\xc4\xb1\xc5\x9f" "ma", "\xc3\x85" "nd " "\xc3\x98" "rsted",
                              "\xc3\xa9" "clair", "Echo", "ober", "apple" })
        ASSERT_TRUE (processor.saveUserPreset (juce::String::fromUTF8 (name)));

    // Sorted by code point, the names that begin with an accented letter would all come after
    // "ober". Here Å comes before apple, Ç between apple and Echo, and é right after Echo, since c
    // comes before h only once the first letters count as equal and Ec and éc tie.
    juce::StringArray expected;
    for (const auto* name : { "\xc3\x85" "nd " "\xc3\x98" "rsted", "apple", "\xc3\x87" "al" "\xc4\xb1\xc5\x9f" "ma", "Echo", "\xc3\xa9" "clair",
                              "ober", "\xc3\x9c" "bersteuert", "Z last one" })
        expected.add (juce::String::fromUTF8 (name));
    // Joined into one text, so that a failure prints both orders in full.
    EXPECT_EQ (processor.getUserPresetNames().joinIntoString ("|"), expected.joinIntoString ("|"));
}

TEST_F (UserPresetsTest, ASaveSaysWhichPresetItWouldReplace)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick 1"));
    // The answer is the name of the preset whose file a save would land on. "Kick# 1" loses its
    // sign and so meets Kick 1, while "Kick" meets nothing, although Kick 1 begins with it.
    const std::pair<const char*, const char*> table[] {
        { "Kick 1", "Kick 1" }, { " Kick 1 ", "Kick 1" }, { "Kick# 1", "Kick 1" }, { "Kick 2", "" }, { "Kick", "" },
    };
    for (const auto& [name, existing] : table)
        EXPECT_EQ (processor.getExistingUserPresetName (name), existing) << name;
}

TEST_F (UserPresetsTest, LoadingRestoresTheFileAndIsOneUndoStep)
{
    processor.setParamValue ("attack", 7.0f);
    processor.setParamValue ("mode", 2.0f);
    ASSERT_TRUE (processor.saveUserPreset (" Kick "));
    const auto saved = plainValues (processor);

    // The state that the undo has to return to: a factory preset with one change on top, hence the
    // star in the name expected after it.
    processor.applyFactoryPreset ("Tame Pokey");
    processor.setParamValue ("mix", 20.0f);
    const auto beforeLoad = plainValues (processor);

    ASSERT_TRUE (processor.loadUserPreset ("Kick"));
    EXPECT_EQ (plainValues (processor), saved);
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Kick");
    EXPECT_TRUE (processor.isCurrentPresetUser());
    // A load may not leave the processor suspended, because JUCE's plugin wrappers do not call
    // processBlock while it is.
    EXPECT_FALSE (processor.isSuspended());

    // A single undo brings back the values, the displayed name and the user flag together, so the
    // load recorded them as one step.
    processor.performUndo();
    EXPECT_EQ (plainValues (processor), beforeLoad);
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Tame Pokey *");
    EXPECT_FALSE (processor.isCurrentPresetUser());

    processor.performRedo();
    EXPECT_EQ (plainValues (processor), saved);
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Kick");
}

// What is listened to is monitoring, as the quality is a setting: a save leaves it out, a
// load, its undo and a factory preset keep the one in use, even where an older file names
// another, and moving it leaves the preset unmodified.
TEST_F (UserPresetsTest, PresetsNeitherStoreNorChangeWhatIsListenedTo)
{
    processor.setParamValue ("listen", 3.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Saved On Sustain"));
    EXPECT_FALSE (presetFolder.getChildFile ("Saved On Sustain.xml").loadFileAsString().contains ("listen"));
    writePresetFile ("Names Delta.xml", "<PARAMETERS><PARAM id=\"listen\" value=\"1.0\"/><PARAM id=\"punch\" value=\"64\"/></PARAMETERS>");

    // The first preset was saved while listen was 3 and the second file names 1. No row uses its
    // own preset's number, so a load that took listen from the file or from the time of the save
    // would show.
    const std::pair<float, const char*> table[] {
        { 0.0f, "Saved On Sustain" }, { 2.0f, "Saved On Sustain" }, { 0.0f, "Names Delta" }, { 3.0f, "Names Delta" },
    };
    for (const auto& [inUse, preset] : table)
    {
        SCOPED_TRACE (preset + juce::String (" while listening to ") + juce::String (inUse));
        processor.setParamValue ("listen", inUse);
        // Moved off 100 so that the load changes something and its undo has a value to bring back.
        processor.setParamValue ("mix", 20.0f);
        ASSERT_TRUE (processor.loadUserPreset (preset));
        // "Names Delta" does not mention mix, so the 100 shows that a parameter missing from a
        // file goes to its default and does not keep the 20.
        EXPECT_EQ (plainValue (processor, "mix"), 100.0f);
        EXPECT_EQ (plainValue (processor, "listen"), inUse);

        // Moves listen about and ends on inUse again, so the checks after the undo can expect that
        // value. The name must come out without a star.
        for (const auto listen : { 1.0f, 0.0f, inUse })
            processor.setParamValue ("listen", listen);
        EXPECT_EQ (processor.getCurrentPresetDisplayName(), preset);

        // The moves of listen just made must not count as a step: this undo has to reach the load
        // and bring mix back to 20.
        processor.performUndo();
        EXPECT_EQ (plainValue (processor, "mix"), 20.0f);
        EXPECT_EQ (plainValue (processor, "listen"), inUse);
        processor.applyFactoryPreset ("Tame Pokey");
        EXPECT_EQ (plainValue (processor, "listen"), inUse);
    }
}

// The quality belongs to the instance: a save leaves it out, and a load, its undo and a factory
// preset keep the one in use, even where the file names another.
TEST_F (UserPresetsTest, PresetsNeitherStoreNorChangeTheQuality)
{
    processor.setQuality (Quality::hq);
    ASSERT_TRUE (processor.saveUserPreset ("Saved In Hq"));
    EXPECT_FALSE (presetFolder.getChildFile ("Saved In Hq.xml").loadFileAsString().contains ("quality"));
    writePresetFile ("Names Hq.xml", "<PARAMETERS quality=\"hq\"><PARAM id=\"punch\" value=\"64\"/></PARAMETERS>");

    // Both files are loaded in both qualities. The last row is the telling one: a load that obeyed
    // the file would switch standard to hq.
    const std::pair<Quality, const char*> table[] {
        { Quality::hq, "Saved In Hq" }, { Quality::standard, "Saved In Hq" },
        { Quality::hq, "Names Hq" }, { Quality::standard, "Names Hq" },
    };
    for (const auto& [inUse, preset] : table)
    {
        SCOPED_TRACE (preset);
        processor.setQuality (inUse);
        // Away from both presets, so that the load is a step of its own to undo.
        processor.setParamValue ("mix", 20.0f);
        ASSERT_TRUE (processor.loadUserPreset (preset));
        EXPECT_EQ (processor.getQuality(), inUse);
        processor.performUndo();
        EXPECT_EQ (plainValue (processor, "mix"), 20.0f);
        EXPECT_EQ (processor.getQuality(), inUse);
        processor.applyFactoryPreset ("Tame Pokey");
        EXPECT_EQ (processor.getQuality(), inUse);
    }
}

TEST_F (UserPresetsTest, FilesWithRootPropertiesAndDamagedValuesAreAccepted)
{
    writePresetFile ("Old.xml", "<PARAMETERS uiCurrentPresetName=\"Other\" uiSavedWindowWidth=\"1111\" "
                                "uiSavedWindowHeight=\"717\" uiSavedWindowSizeSet=\"1\">"
                                "<PARAM id=\"sustain\" value=\"nan\"/><PARAM id=\"punch\" value=\"64\"/></PARAMETERS>");
    // Set to 6 so that the -2.5 below shows the default being put in for the damaged value, where
    // keeping the old value would leave 6.
    processor.setParamValue ("sustain", 6.0f);

    ASSERT_TRUE (processor.loadUserPreset ("Old"));
    EXPECT_EQ (plainValue (processor, "sustain"), -2.5f);
    EXPECT_EQ (plainValue (processor, "punch"), 64.0f);
    // The name comes from the file, not from the "Other" stored in its root, while the window size
    // in the same root is taken over.
    EXPECT_EQ (processor.getCurrentPresetName(), "Old");
    EXPECT_EQ (processor.getSavedWindowSize().width, 1111.0f);
}

TEST_F (UserPresetsTest, DamagedFilesAreRefusedAndChangeNothing)
{
    const std::pair<const char*, const char*> table[] {
        { "Empty", "" },
        { "Truncated", "<?xml version=\"1.0\"?><PARAMETERS><PARAM id=\"attack\" val" },
        { "Garbage", "\x01\x02\x03 not xml" },
    };
    for (const auto& [name, content] : table)
        writePresetFile (juce::String (name) + ".xml", content);

    // Applying the preset leaves one step to undo and none to redo. The loop checks that a refused
    // load adds or removes neither.
    processor.applyFactoryPreset ("Snare Snap");
    processor.setParamValue ("clip", 90.0f);
    const auto before = processor.createFullState();

    // "Missing" has no file at all and has to be refused in the same way as the damaged ones.
    for (const auto* name : { "Empty", "Truncated", "Garbage", "Missing" })
    {
        EXPECT_FALSE (processor.loadUserPreset (name)) << name;
        EXPECT_TRUE (processor.createFullState().isEquivalentTo (before)) << name;
        EXPECT_TRUE (processor.canUndo()) << name;
        EXPECT_FALSE (processor.canRedo()) << name;
    }
}

TEST_F (UserPresetsTest, RenameRules)
{
    struct Row { const char* from; const char* to; bool succeeds; juce::StringArray filesAfter; };
    // The target is cleaned before it is compared. " Kick " comes down to the preset's own file
    // and counts as a success, while "Sna#re" comes down to Snare, which exists, and is refused. A
    // name of spaces is refused here, although a save under it would write Preset.xml.
    const Row table[] {
        { "Kick", "Big Kick", true, { "Big Kick.xml", "Snare.xml" } },
        { "Kick", " Kick ", true, { "Kick.xml", "Snare.xml" } },
        { "Kick", "Kick", true, { "Kick.xml", "Snare.xml" } },
        { "Kick", "Snare", false, { "Kick.xml", "Snare.xml" } },
        { "Kick", "Sna#re", false, { "Kick.xml", "Snare.xml" } },
        { "Kick", "   ", false, { "Kick.xml", "Snare.xml" } },
        { "Missing", "Other", false, { "Kick.xml", "Snare.xml" } },
    };

    for (const auto& row : table)
    {
        // Each row starts again from the same two files, since the first row renames one of them.
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset ("Snare"));
        ASSERT_TRUE (processor.saveUserPreset ("Kick"));
        EXPECT_EQ ((bool) processor.renameUserPreset (row.from, row.to), row.succeeds) << row.from << " -> " << row.to;
        EXPECT_EQ (fileNames(), row.filesAfter) << row.from << " -> " << row.to;
    }
}

TEST_F (UserPresetsTest, RenamingTheCurrentPresetFollowsItAndKeepsItsUnsavedMark)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    ASSERT_TRUE (processor.saveUserPreset ("Snare"));
    // Snare was saved last and is the current preset, so renaming Kick has to leave the displayed
    // name alone.
    ASSERT_TRUE (processor.renameUserPreset ("Kick", "Old Kick"));
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Snare");

    // Puts the unsaved mark on Snare, which the rename has to carry over to the new name.
    processor.setParamValue ("attack", 1.0f);
    ASSERT_TRUE (processor.renameUserPreset ("Snare", "Snare 2"));
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Snare 2 *");
    EXPECT_TRUE (processor.isCurrentPresetUser());
}

TEST_F (UserPresetsTest, DeletingTheCurrentPresetResetsTheNameAndOthersLeaveItAlone)
{
    ASSERT_TRUE (processor.saveUserPreset ("Snare"));
    ASSERT_TRUE (processor.saveUserPreset (" Kick "));

    EXPECT_FALSE (processor.deleteUserPreset ("Missing"));
    EXPECT_TRUE (processor.deleteUserPreset ("Snare"));
    EXPECT_EQ (processor.getCurrentPresetName(), " Kick ");

    // The current name is " Kick " as typed, while the file is Kick.xml. The delete has to see
    // that both mean one preset, or the name of a deleted preset would stay on display.
    EXPECT_TRUE (processor.deleteUserPreset ("Kick"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Presets");
    EXPECT_FALSE (processor.isCurrentPresetUser());
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());
}

TEST_F (UserPresetsTest, DeletingAUserPresetLeavesAFactoryPresetOfTheSameName)
{
    ASSERT_TRUE (processor.saveUserPreset ("Bass Knock"));
    // The current preset now has the deleted one's name but is a factory preset, so comparing
    // names alone would reset it wrongly.
    processor.applyFactoryPreset ("Bass Knock");
    EXPECT_TRUE (processor.deleteUserPreset ("Bass Knock"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Bass Knock");
}

TEST_F (UserPresetsTest, AFolderThatCannotBeMadeFailsTheSave)
{
    ASSERT_TRUE (companyFolder.replaceWithText ("a file where the folder should be"));
    // Set as modified, so the check after the failed save covers the star as well as the name: a
    // save that wrote no file may change neither.
    processor.setCurrentPresetInfo ("Snare Snap", false, true);

    EXPECT_FALSE (processor.saveUserPreset ("Kick"));
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Snare Snap *");
    EXPECT_TRUE (processor.getUserPresetNames().isEmpty());
    EXPECT_FALSE (processor.renameUserPreset ("Kick", "Other"));
    EXPECT_FALSE (processor.deleteUserPreset ("Kick"));
    companyFolder.deleteFile();
}
// While the replacing save or rename runs, the old file waits outside the list.
TEST_F (UserPresetsTest, AReplacedPresetIsKeptAsideUntilTheReplacementSucceedsAndRestoredWhenItFails)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    const auto original = presetFolder.getChildFile ("Kick.xml").loadFileAsString();

    // The failing round comes first because it has to leave Kick in place, and the succeeding
    // round then needs Kick to replace.
    for (const auto succeeds : { false, true })
    {
        juce::StringArray listedMeanwhile, filesMeanwhile;
        // "Kick#" is cleaned to Kick, so Kick.xml is what gets set aside. The action saves Snare,
        // not Kick, so when the old file is gone afterwards it was removed on success and not
        // merely overwritten.
        const auto replaced = processor.replaceUserPreset ("Kick#", [&]
        {
            listedMeanwhile = processor.getUserPresetNames();
            filesMeanwhile = fileNames();
            return succeeds ? processor.saveUserPreset ("Snare") : PresetChangeResult { ChangeProblem::notWritten };
        });

        EXPECT_EQ ((bool) replaced, succeeds);
        EXPECT_TRUE (listedMeanwhile.isEmpty()) << succeeds;
        // The added ending means that the name no longer ends in .xml, which is what keeps the
        // file off the list.
        EXPECT_EQ (filesMeanwhile, juce::StringArray { "Kick.xml__backup" });
        EXPECT_EQ (fileNames(), succeeds ? juce::StringArray { "Snare.xml" } : juce::StringArray { "Kick.xml" });
        if (! succeeds)
        {
            EXPECT_EQ (presetFolder.getChildFile ("Kick.xml").loadFileAsString(), original);
        }
    }

    auto ran = false;
    // With no file to set aside, the action must not run at all, so nothing is written by a
    // replace that is refused.
    EXPECT_FALSE (processor.replaceUserPreset ("Missing", [&] { ran = true; return PresetChangeResult {}; }));
    EXPECT_FALSE (ran);
}

TEST_F (UserPresetsTest, AnyRootTagAndWhiteSpaceBeforeTheDeclarationAreAccepted)
{
    // The XML standard allows nothing before the declaration, so a strict parser would refuse this
    // text. Attack starts at 5, so the -12 can only have come from the file.
    writePresetFile ("Foreign.xml", " \r\n<?xml version=\"1.0\"?>\n<SESSION><PARAM id=\"attack\" value=\"-12\"/></SESSION>");
    ASSERT_TRUE (processor.loadUserPreset ("Foreign"));
    EXPECT_EQ (plainValue (processor, "attack"), -12.0f);
}

TEST_F (UserPresetsTest, AFileAtTheSizeLimitLoadsAndOneByteMoreIsTooLarge)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    auto text = presetFolder.getChildFile ("Kick.xml").loadFileAsString().toStdString();
    // Spaces after the root element are allowed in XML, so the padded text is still the same
    // preset, now exactly maxDocumentBytes long.
    text.resize (maxDocumentBytes, ' ');
    ASSERT_TRUE (presetFolder.getChildFile ("Padded.xml").replaceWithData (text.data(), text.size()));
    text += ' ';
    ASSERT_TRUE (presetFolder.getChildFile ("Over.xml").replaceWithData (text.data(), text.size()));

    EXPECT_TRUE (processor.loadUserPreset ("Padded"));
    // The two files differ by one space only, so it is the size and not the content that decides.
    // The reason is compared, since a bare failure could have another cause.
    EXPECT_EQ (processor.loadUserPreset ("Over").problem, ReadProblem::tooLarge);
}

// Each is refused for its own reason, within milliseconds, without waiting on a FIFO or
// reading more than the limit, and leaves the state and the history as they were.
TEST_F (UserPresetsTest, HostileFilesAreRefusedForTheirReasonAndChangeNothing)
{
    // A link to a device and a FIFO are refused for what they are, the huge file for its size, and
    // a link that leads nowhere counts as missing. The deeply nested ones are refused as damaged.
    const std::tuple<Hostile, const char*, ReadProblem> table[] {
        { Hostile::nested100000, "Deep", ReadProblem::damaged },
        { Hostile::nested20000, "Deeper Still", ReadProblem::damaged },
        { Hostile::linkToDevZero, "Zero", ReadProblem::notAFile },
        { Hostile::fifo, "Pipe", ReadProblem::notAFile },
        { Hostile::sparse3GB, "Huge", ReadProblem::tooLarge },
        { Hostile::danglingLink, "Gone", ReadProblem::missing },
        { Hostile::noPermission, "Locked", ReadProblem::unreadable },
    };

    processor.applyFactoryPreset ("Snare Snap");
    processor.setParamValue ("clip", 90.0f);
    const auto before = processor.createFullState();

    for (const auto& [kind, name, reason] : table)
    {
        const auto file = presetFolder.getChildFile (juce::String (name) + ".xml");
        makeHostile (kind, file);
        const FifoWatchdog watchdog (file);
        const auto readBefore = bytesReadSoFar();

        // The lambda keeps asAUser alive for the load only, so that making the files and checking
        // the state run as usual. It is needed because root may read a file whatever its
        // permissions say, and "Locked" would then open. The name is copied into presetName
        // because a lambda could not capture a structured binding before C++20.
        const auto loaded = [&, presetName = name]
        {
            const WithoutRootOverride asAUser;
            return processor.loadUserPreset (presetName);
        }();

        EXPECT_EQ (loaded.problem, reason) << name;
        EXPECT_LE (bytesReadSoFar() - readBefore, (juce::int64) maxDocumentBytes) << name;
        // The processor is shared by all rows, so a change let in by one kind would also fail the
        // rows after it.
        EXPECT_TRUE (processor.createFullState().isEquivalentTo (before)) << name;
        EXPECT_TRUE (processor.canUndo()) << name;
        EXPECT_FALSE (processor.canRedo()) << name;
    }
}

TEST_F (UserPresetsTest, TheListShowsOnlyRegularFilesEndingInXmlInThatCase)
{
    ASSERT_TRUE (processor.saveUserPreset ("Kick"));
    writePresetFile ("Caps.XML", "<PARAMETERS/>");
    // Of these five, only Locked and Huge are regular files, and both are listed although a load
    // refuses them. The list goes by kind and name, not by whether the content can be loaded.
    for (const auto& [kind, name] : { std::pair { Hostile::linkToDevZero, "Zero" }, { Hostile::fifo, "Pipe" },
                                      { Hostile::danglingLink, "Gone" }, { Hostile::noPermission, "Locked" },
                                      { Hostile::sparse3GB, "Huge" } })
        makeHostile (kind, presetFolder.getChildFile (juce::String (name) + ".xml"));

    const FifoWatchdog watchdog (presetFolder.getChildFile ("Pipe.xml"));
    EXPECT_EQ (processor.getUserPresetNames(), (juce::StringArray { "Huge", "Kick", "Locked" }));
}

// The plain char constructor of juce::String expects ASCII, so text with other characters has to
// come through here.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

TEST_F (UserPresetsTest, NamesInAnyScriptKeepTheirLettersMarksAndDigitsAndDropWhatFileSystemsForbid)
{
    // Letters, marks and digits of any script stay, and a combining mark is kept as it is, not
    // merged with its letter. Symbols go and the spaces around them stay, so "C♯ 🥁 Kick" has two
    // spaces left. Control characters and invisible ones such as U+202E and U+200B go too. The
    // ends are trimmed after the dropping, or "Kick #" would keep a space before .xml, and the
    // wide and no-break spaces count as white space there.
    const std::pair<const char*, const char*> table[] {
        { "Übersteuert", "Übersteuert.xml" },
        { "太鼓", "太鼓.xml" },
        { "Ünïcødé 鼓 ok", "Ünïcødé 鼓 ok.xml" },
        { "Бочка №2", "Бочка 2.xml" },
        { "हिन्दी ड्रम", "हिन्दी ड्रम.xml" },
        { "طبل ٣", "طبل ٣.xml" },
        { "U\xcc\x88" "bersteuert", "U\xcc\x88" "bersteuert.xml" },
        { "Ｋｉｃｋ Ａ／Ｂ", "Ｋｉｃｋ ＡＢ.xml" },
        { "C♯ 🥁 Kick", "C  Kick.xml" },
        { "Kick\\Snare/Room:1*?\"<>|", "KickSnareRoom1.xml" },
        { "a\x01" "b\x7f" "c\xc2\x85" "d\xe2\x80\xae" "e\xe2\x80\x8b" "f", "abcdef.xml" },
        { "\xe3\x80\x80" "Kick\xc2\xa0", "Kick.xml" },
        { "...", "Preset.xml" },
        { ".hidden", "hidden.xml" },
        { "Kick #", "Kick.xml" },
        { "# Snare", "Snare.xml" },
        { "Hat . ", "Hat.xml" },
    };

    for (const auto& [name, fileName] : table)
    {
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset (utf8 (name))) << name;
        EXPECT_EQ (fileNames().joinIntoString ("|"), utf8 (fileName)) << name;
    }
}

TEST_F (UserPresetsTest, TwoNamesInAnotherScriptAreTwoPresets)
{
    ASSERT_TRUE (processor.saveUserPreset (utf8 ("太鼓")));
    // If letters outside ASCII were dropped, both names would come down to Preset and the second
    // save would overwrite the first.
    EXPECT_EQ (processor.getExistingUserPresetName (utf8 ("鼓")), "");
    ASSERT_TRUE (processor.saveUserPreset (utf8 ("鼓")));
    EXPECT_EQ (processor.getUserPresetNames().joinIntoString ("|"), utf8 ("太鼓|鼓"));
}

// A stem of 238 bytes leaves room for the "_temp" and hex digits JUCE writes it under.
TEST_F (UserPresetsTest, ANameTooLongForAFileIsCutBetweenCharactersToAStemOf238Bytes)
{
    const auto as = [] (int count) { return juce::String::repeatedString ("a", count); };
    const auto drums = [] (int count) { return juce::String::repeatedString (utf8 ("鼓"), count); };
    // In UTF-8 é takes two bytes, 鼓 three and 🥁 four. 236 letters and é make 238 and stay, while
    // 237 and é make 239, so é goes as a whole. 79 drums are 237 bytes, and an eightieth would
    // pass the limit. Cutting 237 letters, a space and b at 238 leaves a space at the end, which
    // is trimmed. Symbols are dropped before the cut, or the last row would lose its "Kick".
    const std::pair<juce::String, juce::String> table[] {
        { as (238), as (238) },
        { as (239), as (238) },
        { as (300), as (238) },
        { as (236) + utf8 ("é"), as (236) + utf8 ("é") },
        { as (237) + utf8 ("é"), as (237) },
        { drums (80), drums (79) },
        { as (237) + " b", as (237) },
        { juce::String::repeatedString (utf8 ("🥁"), 100) + " Kick", "Kick" },
    };

    for (const auto& [name, stem] : table)
    {
        clearFolders();
        ASSERT_TRUE (processor.saveUserPreset (name)) << name.length();
        EXPECT_EQ (fileNames().joinIntoString ("|"), stem + ".xml") << name.length();
    }
}

// Listed names are file names, and a preset is loaded, replaced and deleted by its listed
// name; a file named in decomposed form, as macOS names files, is one of them.
TEST_F (UserPresetsTest, EveryListedNameLeadsBackToItsOwnFile)
{
    for (const auto& name : { juce::String ("Kick #"), juce::String ("# Snare"), juce::String ("Hat ."), utf8 ("Übersteuert"),
                              juce::String::repeatedString ("x", 300), juce::String::repeatedString (utf8 ("鼓"), 100) })
        EXPECT_TRUE (processor.saveUserPreset (name)) << name;
    // Written by hand in decomposed form: U followed by a combining mark, not the single character
    // Ü.
    writePresetFile (utf8 ("U\xcc\x88" "ber.xml"), "<PARAMETERS/>");

    const auto listed = processor.getUserPresetNames();
    // Six saved and one written by hand. A smaller number would mean that two names fell on one
    // file or that one was not listed.
    EXPECT_EQ (listed.size(), 7) << listed.joinIntoString ("|");
    for (const auto& name : listed)
    {
        EXPECT_TRUE (processor.loadUserPreset (name)) << name;
        EXPECT_EQ (processor.getExistingUserPresetName (name), name);
        // The action saves under the very name being replaced, so the old file has to be out of
        // the way first, and the new one must then be found by the same name.
        EXPECT_TRUE (processor.replaceUserPreset (name, [&] { return processor.saveUserPreset (name); })) << name;
        EXPECT_TRUE (processor.deleteUserPreset (name)) << name;
    }
    // Empty only if each delete found its own file and no replace left its backup behind.
    EXPECT_TRUE (fileNames().isEmpty()) << fileNames().joinIntoString (", ");
}

// Names attack alone, so the value read after a load tells which of two files was loaded.
juce::String presetWithAttack (float attack)
{
    return "<PARAMETERS><PARAM id=\"attack\" value=\"" + juce::String (attack) + "\"/></PARAMETERS>";
}

// Files a hand or another program left beside the file a save under their listed name
// would write: the listed names are readable, one line each and distinct, and each loads,
// renames and deletes its own file.
TEST_F (UserPresetsTest, AListedNameStandsForTheFileItWasListedFrom)
{
    // stem is the file's real name without .xml, and listed is how it appears in the list.
    // neighbour is the file beside it that a wrong lookup would reach; neighbourListed is filled
    // in only where the list shows that one differently from its stem.
    struct Row { juce::String stem, listed, neighbour, neighbourListed = {}; };
    // Invisible characters, line breaks and spaces at the ends are listed as <U+...> with their
    // hex code. In the last row the file name really contains the text <U+200B>; its < is listed
    // as <U+003C>, which keeps it distinct from the neighbour holding the character itself. The
    // 251 letters and .xml make 255 bytes, longer than a save would write, since that cuts the
    // stem to 238.
    const Row table[] {
        { "My.Preset", "My.Preset", "MyPreset" },
        { utf8 ("abc\xe2\x80\xae" "dcba"), "abc<U+202E>dcba", "abcdcba" },
        { juce::String::repeatedString ("a", 251), juce::String::repeatedString ("a", 251), juce::String::repeatedString ("a", 238) },
        { " Kick ", "<U+0020>Kick<U+0020>", "Kick" },
        { utf8 ("\xe3\x80\x80" "Wide Space"), "<U+3000>Wide Space", "Wide Space" },
        { "dots...", "dots...", "dots" },
        { utf8 ("zero\xe2\x80\x8b" "width"), "zero<U+200B>width", "zerowidth" },
        { "two\nlines", "two<U+000A>lines", "twolines" },
        { utf8 ("x\xf3\xa0\x80\x81" "y"), "x<U+E0001>y", "xy" },
        { "x<U+200B>y", "x<U+003C>U+200B>y", utf8 ("x\xe2\x80\x8b" "y"), "x<U+200B>y" },
    };

    // Takes the names by value and so sorts a copy. The flag is there because the preset list
    // ignores case and fileNames does not.
    const auto sorted = [] (juce::StringArray names, bool ignoringCase)
    {
        names.sort (ignoringCase);
        return names;
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.listed);
        const auto neighbourListed = row.neighbourListed.isEmpty() ? row.neighbour : row.neighbourListed;
        const auto setUp = [&]
        {
            clearFolders();
            writePresetFile (row.stem + ".xml", presetWithAttack (7.0f));
            writePresetFile (row.neighbour + ".xml", presetWithAttack (8.0f));
        };

        setUp();
        EXPECT_EQ (processor.getUserPresetNames(), sorted ({ row.listed, neighbourListed }, true));
        // The listed file holds 7 and its neighbour 8, so a name that leads to the wrong file
        // shows up as the wrong value.
        for (const auto& [name, attack] : { std::pair { row.listed, 7.0f }, { neighbourListed, 8.0f } })
        {
            ASSERT_TRUE (processor.loadUserPreset (name)) << name;
            EXPECT_EQ (plainValue (processor, "attack"), attack) << name;
            EXPECT_EQ (processor.getExistingUserPresetName (name), name);
        }

        ASSERT_TRUE (processor.renameUserPreset (row.listed, "Renamed"));
        EXPECT_EQ (fileNames(), sorted ({ row.neighbour + ".xml", "Renamed.xml" }, false));
        // The text shows that the right file was moved: had the neighbour been renamed, this would
        // hold 8.
        EXPECT_EQ (presetFolder.getChildFile ("Renamed.xml").loadFileAsString(), presetWithAttack (7.0f));

        // The rename used up the first file, so the delete starts again from both.
        setUp();
        ASSERT_TRUE (processor.deleteUserPreset (row.listed));
        EXPECT_EQ (fileNames(), juce::StringArray { row.neighbour + ".xml" });
    }
}

// Which preset is current is asked before the change: once a listed file is gone, its name
// leads where a typed one would, to the file of another preset.
TEST_F (UserPresetsTest, RenamingOrDeletingAListedFileLeavesAnotherCurrentPresetAlone)
{
    // Typed as a new name, "My.Preset" loses its dot and means MyPreset, the current preset here.
    // If the comparison came after the change, with My.Preset.xml gone, the current name would
    // turn into "Other" or be reset. Every lambda has a type of its own, so the array holds them
    // as std::function.
    const std::function<PresetChangeResult (VantrelAudioProcessor&)> changes[] {
        [] (auto& p) { return p.renameUserPreset ("My.Preset", "Other"); },
        [] (auto& p) { return p.deleteUserPreset ("My.Preset"); },
    };
    for (const auto& change : changes)
    {
        clearFolders();
        writePresetFile ("My.Preset.xml", presetWithAttack (7.0f));
        writePresetFile ("MyPreset.xml", presetWithAttack (8.0f));
        ASSERT_TRUE (processor.loadUserPreset ("MyPreset"));

        ASSERT_TRUE (change (processor));
        EXPECT_EQ (processor.getCurrentPresetName(), "MyPreset");
        EXPECT_TRUE (processor.isCurrentPresetUser());
        // The other file has to be untouched as well, not just the record of which preset is
        // current.
        EXPECT_EQ (presetFolder.getChildFile ("MyPreset.xml").loadFileAsString(), presetWithAttack (8.0f));
    }
}
// Each link is a preset of its own, whatever file it leads to.
TEST_F (UserPresetsTest, LinksToOneFileAreEachTheirOwnListedPreset)
{
    writePresetFile ("Kick.xml", presetWithAttack (7.0f));
    // The call is made on the target and is given the link to create; false means that an existing
    // file is not overwritten.
    for (const auto* link : { "A.xml", "B.xml" })
        ASSERT_TRUE (presetFolder.getChildFile ("Kick.xml").createSymbolicLink (presetFolder.getChildFile (link), false));

    ASSERT_EQ (processor.getUserPresetNames(), (juce::StringArray { "A", "B", "Kick" }));
    // Each link has to answer with its own name. If links were followed before the name was looked
    // up, A and B would both answer Kick.
    for (const auto& name : processor.getUserPresetNames())
        EXPECT_EQ (processor.getExistingUserPresetName (name), name);
}

} // namespace
} // namespace vantrel::testing
