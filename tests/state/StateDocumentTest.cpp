/*
 * Checks the document that holds the plug-in's state: an XML root whose attributes are the preset
 * record, window size, view and quality, with one PARAM child for each stored parameter. Most
 * tests let one processor write its blob and a fresh one restore it, then compare values,
 * documents or bytes. Others restore handwritten documents, damaged ones included, and check which
 * values are taken, limited, defaulted or kept. The tests built on StateDocumentFiles also send
 * documents and names through user preset files.
 */
#include "../fuzz/DocumentShapes.h"
#include "HostileFiles.h"
#include "StateHelpers.h"
#include "state/DocumentLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace vantrel::testing
{
namespace
{
// Every parameter away from its default, and a preset record and size unlike the initial ones.
void moveEverythingAwayFromDefaults (VantrelAudioProcessor& processor)
{
    // "listen" is not among these. It is written only once moved, so the tests that need it in the
    // document set it themselves.
    const std::pair<const char*, float> values[] {
        { "power", 0.0f }, { "mode", 2.0f }, { "attack", -7.25f }, { "sustain", 4.5f }, { "sensitivity", 12.0f },
        { "focus", 0.0f }, { "punch", 81.0f }, { "clip", 7.1f }, { "mix", 47.0f }, { "output", -9.75f },
    };
    for (const auto& [id, value] : values)
        processor.setParamValue (id, value);

    // Both flags are true and the size counts as set, the opposite of a fresh processor, whose
    // document has 0 for all three.
    processor.setCurrentPresetInfo ("Bass Knock", true, true);
    processor.setSavedWindowSize ({ 1234.0f, 777.0f, true });
}

// The tests that read or write user presets too.
class StateDocumentFiles : public FreshCompanyFolder
{
};

// The text a host stores, to the byte, fresh and with everything moved, each value the
// shortest text that gives its float back (7.1, not 7.099999904632568): hosts' sessions
// hold these, and a change of the code's shape must not move them.
TEST (StateDocument, TheBlobsTextIsTheSameToTheByte)
{
    // The PARAM elements stand in alphabetical order of their ids. A fresh document has no
    // "listen", which is left out while it is at its default.
    const std::pair<bool, const char*> table[] {
        { false,
          R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS uiCurrentPresetName="Presets" uiCurrentPresetIsUser="0" uiCurrentPresetModified="0" uiSavedWindowWidth="980.0" uiSavedWindowHeight="632.0" uiSavedWindowSizeSet="0">)"
          R"(<PARAM id="attack" value="5"/>)"
          R"(<PARAM id="clip" value="25"/>)"
          R"(<PARAM id="focus" value="1"/>)"
          R"(<PARAM id="mix" value="100"/>)"
          R"(<PARAM id="mode" value="1"/>)"
          R"(<PARAM id="output" value="0"/>)"
          R"(<PARAM id="power" value="1"/>)"
          R"(<PARAM id="punch" value="30"/>)"
          R"(<PARAM id="sensitivity" value="60"/>)"
          R"(<PARAM id="sustain" value="-2.5"/>)"
          R"(</PARAMETERS>)" },
        { true,
          R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS uiCurrentPresetName="Bass Knock" uiCurrentPresetIsUser="1" uiCurrentPresetModified="1" uiSavedWindowWidth="1234.0" uiSavedWindowHeight="777.0" uiSavedWindowSizeSet="1">)"
          R"(<PARAM id="attack" value="-7.25"/>)"
          R"(<PARAM id="clip" value="7.1"/>)"
          R"(<PARAM id="focus" value="0"/>)"
          R"(<PARAM id="mix" value="47"/>)"
          R"(<PARAM id="mode" value="2"/>)"
          R"(<PARAM id="output" value="-9.75"/>)"
          R"(<PARAM id="power" value="0"/>)"
          R"(<PARAM id="punch" value="81"/>)"
          R"(<PARAM id="sensitivity" value="12"/>)"
          R"(<PARAM id="sustain" value="4.5"/>)"
          R"(</PARAMETERS>)" },
    };
    for (const auto& [moved, expected] : table)
    {
        VantrelAudioProcessor processor;
        if (moved)
            moveEverythingAwayFromDefaults (processor);
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        // Eight bytes of header come before the text and one zero byte follows it: a blob of 109
        // bytes holds 100 bytes of text, starting at offset 8.
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9),
                   juce::String (expected));
    }
}

// Listening is kept like any parameter once moved; a document from before it existed, which
// does not name it, plays the output.
TEST (StateDocument, ALaterParameterIsWrittenOnceMovedAndAnOlderDocumentLeavesItAtItsDefault)
{
    VantrelAudioProcessor source;
    source.setParamValue ("listen", 2.0f);
    EXPECT_EQ ((float) source.createFullState().getChildWithProperty ("id", "listen").getProperty ("value"), 2.0f);

    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    VantrelAudioProcessor reader;
    restoreBlob (reader, blob);
    EXPECT_EQ (plainValue (reader, "listen"), 2.0f);

    // The same reader is used again while it still holds 2, so the 0 expected next must come from
    // the restore and not from a fresh start.
    restoreBlob (reader, blobOf ("<PARAMETERS><PARAM id=\"mix\" value=\"30\"/></PARAMETERS>"));
    EXPECT_EQ (plainValue (reader, "listen"), 0.0f);
    // Back at its default the parameter has no child at all, so the document again looks like one
    // from before it existed.
    EXPECT_FALSE (reader.createFullState().getChildWithProperty ("id", "listen").isValid());
}

TEST (StateDocument, TheLiveViewIsARootPropertyThatAnOlderDocumentLeavesOnTheResponse)
{
    VantrelAudioProcessor source;
    source.setDisplayView (DisplayView::live);
    EXPECT_EQ (source.createFullState().getProperty ("uiDisplayView").toString(), "live");

    juce::MemoryBlock blob;
    source.getStateInformation (blob);
    VantrelAudioProcessor reader;
    restoreBlob (reader, blob);
    EXPECT_EQ (reader.getDisplayView(), DisplayView::live);

    // The reader is still on the live view when the first document arrives, which shows that a
    // missing property resets it. The second shows that an unknown name is read as the response
    // too.
    for (const auto* document : { "<PARAMETERS/>", "<PARAMETERS uiDisplayView=\"sideways\"/>" })
    {
        restoreBlob (reader, blobOf (document));
        EXPECT_EQ (reader.getDisplayView(), DisplayView::response) << document;
        EXPECT_FALSE (reader.createFullState().hasProperty ("uiDisplayView")) << document;
    }
}

// Standard leaves no trace, so that its documents are those of before the setting existed.
TEST (StateDocument, TheQualityIsARootPropertyThatAnOlderDocumentOrAnUnknownValueLeavesOnStandard)
{
    for (const auto& [quality, name] : { std::pair (Quality::hq, "hq"), std::pair (Quality::max, "max") })
    {
        SCOPED_TRACE (name);
        VantrelAudioProcessor source;
        // Taken before the quality is touched, as the reference for the last check: going to
        // another quality and back must leave the same bytes.
        juce::MemoryBlock standard;
        source.getStateInformation (standard);
        source.setQuality (quality);
        EXPECT_EQ (source.createFullState().getProperty ("quality").toString(), name);

        juce::MemoryBlock saved;
        source.getStateInformation (saved);
        VantrelAudioProcessor reader;
        restoreBlob (reader, saved);
        EXPECT_EQ (reader.getQuality(), quality);
        // Restoring a host's state is not an edit, so it leaves nothing to undo.
        EXPECT_FALSE (reader.canUndo());
        juce::MemoryBlock again;
        reader.getStateInformation (again);
        EXPECT_EQ (again, saved);

        // Names are matched exactly: another case or a trailing space makes "max" an unknown
        // value, and so does an empty string.
        for (const auto* document : { "<PARAMETERS/>", "<PARAMETERS quality=\"ultra\"/>", "<PARAMETERS quality=\"\"/>",
                                      "<PARAMETERS quality=\"MAX\"/>", "<PARAMETERS quality=\"max \"/>" })
        {
            // Puts the reader back on the saved quality each time. Without it, the second document
            // would start on standard and its check would prove nothing.
            restoreBlob (reader, saved);
            restoreBlob (reader, blobOf (document));
            EXPECT_EQ (reader.getQuality(), Quality::standard) << document;
            EXPECT_FALSE (reader.createFullState().hasProperty ("quality")) << document;
        }

        source.setQuality (Quality::standard);
        source.getStateInformation (again);
        EXPECT_EQ (again, standard);
    }
}

TEST (StateDocument, BlobIsMagicLengthSingleLineXmlAndATrailingZero)
{
    VantrelAudioProcessor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    // Nine bytes are the header and the trailing zero alone. An ASSERT, because the subtractions
    // and offsets below would otherwise run past the blob.
    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The same four characters as a little-endian number: 'V' is 0x56 and comes first, so it is
    // the lowest byte, and '!', 0x21, is the highest.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The length field counts the XML only, without the header or the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) blob.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS ")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // length() counts characters and strlen counts bytes, so they agree only if the text is plain
    // ASCII; other characters have to be written as entities.
    EXPECT_EQ (text.length(), (int) std::strlen (text.toRawUTF8()));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), numStoredAtDefault());
    for (const auto* property : { "uiCurrentPresetName", "uiCurrentPresetIsUser", "uiCurrentPresetModified",
                                  "uiSavedWindowWidth", "uiSavedWindowHeight", "uiSavedWindowSizeSet" })
        EXPECT_TRUE (xml->hasAttribute (property)) << property;
}

TEST (StateDocument, BlobRoundTripRestoresEveryParameterThePresetRecordAndTheWindowSize)
{
    VantrelAudioProcessor source;
    moveEverythingAwayFromDefaults (source);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    VantrelAudioProcessor restored;
    restoreBlob (restored, blob);

    EXPECT_EQ (plainValues (restored), plainValues (source));
    EXPECT_EQ (restored.getCurrentPresetName(), "Bass Knock");
    EXPECT_TRUE (restored.isCurrentPresetUser());
    EXPECT_TRUE (restored.isCurrentPresetModified());
    const auto size = restored.getSavedWindowSize();
    EXPECT_EQ (size.width, 1234.0f);
    EXPECT_EQ (size.height, 777.0f);
    EXPECT_TRUE (size.isSet);

    // The restored values do not become an undo step, so the user cannot undo back into the
    // defaults that came before the session was loaded.
    EXPECT_FALSE (restored.canUndo());

    juce::MemoryBlock again;
    restored.getStateInformation (again);
    // Writing what was just read gives the same bytes, so saving a session again without an edit
    // does not change it.
    EXPECT_EQ (again, blob);
}

TEST (StateDocument, MalformedBlobsChangeNeitherTheStateNorTheHistory)
{
    juce::MemoryBlock valid;
    VantrelAudioProcessor {}.getStateInformation (valid);

    // Works on a copy, so the rows stay independent of each other. The offset moves on with each
    // byte written, and the blob keeps its size.
    const auto patched = [&valid] (size_t offset, std::initializer_list<juce::uint8> bytes)
    {
        auto blob = valid;
        for (auto byte : bytes)
            static_cast<juce::uint8*> (blob.getData())[offset++] = byte;
        return blob;
    };
    // Only the end is cut off. The header still gives the full length, which is then more than the
    // bytes that follow it.
    const auto truncated = [&valid] (size_t size) { return juce::MemoryBlock (valid.getData(), size); };

    // The rows damage one thing each: the header's magic or length, the text itself, or a limit.
    // In the last row the spaces alone fill maxDocumentBytes, so the root's tags take it over.
    const std::pair<const char*, juce::MemoryBlock> table[] {
        { "empty", {} },
        { "header only", truncated (8) },
        { "cut inside the XML", truncated (valid.getSize() / 2) },
        { "another magic", patched (0, { 'V', 'C', '2', '?' }) },
        { "zero length", patched (4, { 0, 0, 0, 0 }) },
        { "length beyond two gigabytes", patched (4, { 0xff, 0xff, 0xff, 0xff }) },
        { "not XML", patched (8, { 'n', 'o', 't', ' ', 'x', 'm', 'l' }) },
        { "nested 100,000 deep", rawBlobOf (nestedDocument (100000)) },
        { "one level too deep", rawBlobOf (nestedDocument (maxDocumentDepth + 1)) },
        { "over the size limit", rawBlobOf ("<PARAMETERS>" + std::string (maxDocumentBytes, ' ') + "</PARAMETERS>") },
    };

    for (const auto& [name, blob] : table)
    {
        VantrelAudioProcessor processor;
        // The edits are made inside a transaction so that there is an undo step to lose; without
        // it canUndo could not show that the history survived.
        processor.beginUndoTransaction ("Edit Vantrel");
        moveEverythingAwayFromDefaults (processor);
        processor.commitUndoTransactionIfNeeded();
        const auto before = processor.createFullState();

        // A refused blob must be turned down before anything is applied, so the document
        // afterwards is compared whole and not value by value.
        restoreBlob (processor, blob);
        EXPECT_TRUE (processor.createFullState().isEquivalentTo (before)) << name;
        EXPECT_TRUE (processor.canUndo()) << name;
    }
}

TEST (StateDocument, AnyRootTagAndWhiteSpaceBeforeTheDeclarationAreAccepted)
{
    VantrelAudioProcessor processor;
    // The text brings its own declaration, after a newline and two spaces, and its root is not
    // PARAMETERS. Its attributes and PARAM children are read all the same.
    restoreBlob (processor, rawBlobOf ("\n  <?xml version=\"1.0\"?>\n<Session uiCurrentPresetName=\"Kept\"><PARAM id=\"attack\" value=\"-12\"/></Session>"));
    EXPECT_EQ (plainValue (processor, "attack"), -12.0f);
    EXPECT_EQ (processor.getCurrentPresetName(), "Kept");
}

TEST (StateDocument, NullDataChangesNothing)
{
    VantrelAudioProcessor processor;
    moveEverythingAwayFromDefaults (processor);
    const auto before = processor.createFullState();
    // The size would be enough for a header, so only a check of the pointer itself can stop the
    // read.
    processor.setStateInformation (nullptr, 64);
    EXPECT_TRUE (processor.createFullState().isEquivalentTo (before));
}

// A host's state and a user preset file are read alike. Each row starts away from both the
// default and the value expected, and a value that is not a decimal number leaves its
// parameter at the default, as a missing one does.
TEST_F (StateDocumentFiles, RestoredValuesAreLimitedToTheirRangeAndOnesThatAreNotFiniteNumbersTakeTheDefault)
{
    // "before" is set first and differs from "expected", so a reader that ignored the document
    // would fail the row.
    struct Row { const char* id; const char* stored; float before; float expected; };
    // "attack" goes from -12 to 12 with 5 as its default: "40" is a number and is limited to 12,
    // while "12abc" is not one and gives 5, not 12. White space around a number, a leading plus
    // and an exponent are accepted: "-.25e1" is -0.25 times 10, so -2.5.
    const Row table[] {
        { "attack", "7.5", -3.0f, 7.5f },
        { "attack", "40", -3.0f, 12.0f },
        { "attack", "-1e9", -3.0f, -12.0f },
        { "attack", " \t+7.5\n", -3.0f, 7.5f },
        { "attack", "-.25e1", -3.0f, -2.5f },
        { "attack", "3.", -3.0f, 3.0f },
        { "attack", "1E+1", -3.0f, 10.0f },
        { "attack", "nan", -3.0f, 5.0f },
        { "attack", "inf", -3.0f, 5.0f },
        { "attack", "-inf", -3.0f, 5.0f },
        { "attack", "1e999", -3.0f, 5.0f },
        { "attack", "", -3.0f, 5.0f },
        { "attack", "abc", -3.0f, 5.0f },
        { "attack", "0x10", -3.0f, 5.0f },
        { "attack", "12abc", -3.0f, 5.0f },
        { "attack", "7,5", -3.0f, 5.0f },
        { "attack", "1.5.1", -3.0f, 5.0f },
        { "attack", "-", -3.0f, 5.0f },
        { "attack", ".", -3.0f, 5.0f },
        { "attack", "e1", -3.0f, 5.0f },
        { "attack", "1e", -3.0f, 5.0f },
        { "attack", "\xd9\xa3", -3.0f, 5.0f },
        { "mix", "", 40.0f, 100.0f },
        { "power", "0", 1.0f, 0.0f },
        { "power", "true", 0.0f, 1.0f },
        { "mode", "2", 0.0f, 2.0f },
        { "mode", "smooth", 0.0f, 1.0f },
    };

    const auto document = [] (const Row& row) { return juce::String ("<PARAMETERS><PARAM id=\"") + row.id + "\" value=\"" + row.stored + "\"/></PARAMETERS>"; };
    // Both readers get the same text for a row, one as a host's blob and the other as a preset
    // file, so a difference between the two paths fails one of them.
    const std::pair<const char*, std::function<void (VantrelAudioProcessor&, const Row&)>> readers[] {
        { "host state", [&] (auto& processor, const Row& row) { restoreBlob (processor, blobOf (document (row))); } },
        { "user preset", [&] (auto& processor, const Row& row)
          {
              ASSERT_TRUE (PresetManager (AppInfo {}).getPresetFile ("Edited").replaceWithText (document (row)));
              ASSERT_EQ (processor.loadUserPreset ("Edited").problem, ReadProblem::none);
          } },
    };
    // The preset files are written directly and not by the processor's own save, so the test has
    // to create their folder.
    ASSERT_TRUE (PresetManager (AppInfo {}).getPresetDirectory().createDirectory());

    for (const auto& [reader, read] : readers)
        for (const auto& row : table)
        {
            SCOPED_TRACE (juce::String (reader) + ", " + row.id + "=\"" + row.stored + "\"");
            VantrelAudioProcessor processor;
            processor.setParamValue (row.id, row.before);
            read (processor, row);
            EXPECT_EQ (plainValue (processor, row.id), row.expected);
            // The parameter can hold a good number while the tree behind it still has the text
            // that was read, so the stored value is checked as well.
            EXPECT_TRUE (std::isfinite ((double) processor.getParameterState().copyState().getChildWithProperty ("id", row.id).getProperty ("value")));
        }
}

// The written document is what the parameters hold, each named once, whatever the loaded
// one held: the store leaves a value it did not have to move (beyond the range, or off the
// step, rounding to the value it has), and a second copy, unwritten.
TEST (StateDocument, TheDocumentWrittenAfterARestoreHoldsEachParameterOnceAsItIs)
{
    struct Row { const char* document; float expectedMix; };
    // "100.4" is limited to 100, the value the parameter already has, so nothing moves and the
    // tree could keep the old text. Of two PARAM elements with one id the last counts, 1e9 limited
    // to 100; of two "value" attributes in one element the first counts, 30. An element that is
    // not a PARAM is ignored.
    const Row table[] {
        { "<PARAMETERS><PARAM id=\"mix\" value=\"100.4\"/></PARAMETERS>", 100.0f },
        // Off the parameter's step, but rounding to the value it already has.
        { "<PARAMETERS><PARAM id=\"mix\" value=\"99.996\"/></PARAMETERS>", 100.0f },
        { "<PARAMETERS><PARAM id=\"mix\" value=\"30\"/><PARAM id=\"mix\" value=\"1e9\"/></PARAMETERS>", 100.0f },
        { "<PARAMETERS><PARAM id=\"mix\" value=\"30\" value=\"1e9\"/></PARAMETERS>", 30.0f },
        { "<PARAMETERS><OTHER id=\"mix\" value=\"nan\"/></PARAMETERS>", 100.0f },
        { "<PARAMETERS uiCurrentPresetModified=\"1\" uiCurrentPresetModified=\"01\"><PARAM id=\"mix\" value=\"30\"/></PARAMETERS>", 30.0f },
    };

    for (const auto& row : table)
    {
        VantrelAudioProcessor processor;
        restoreBlob (processor, blobOf (row.document));
        EXPECT_EQ (plainValue (processor, "mix"), row.expectedMix) << row.document;

        const auto written = processor.createFullState();
        // A leftover second copy or a foreign element would make the count too high.
        EXPECT_EQ (written.getNumChildren(), numStoredAtDefault()) << row.document;
        for (const auto& definition : parameterTable)
        {
            // Such a parameter has no child while it is at its default, so there would be no value
            // to compare.
            if (! definition.storedAtDefault)
                continue;
            EXPECT_EQ ((float) written.getChildWithProperty ("id", definition.id).getProperty ("value"), plainValue (processor, definition.id))
                << row.document << " " << definition.id;
        }

        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        VantrelAudioProcessor reader;
        restoreBlob (reader, blob);
        // The document must also survive a round trip: what a second processor reads from it, it
        // writes again with the same content.
        EXPECT_TRUE (reader.createFullState().isEquivalentTo (written)) << row.document;
    }
}

TEST (StateDocument, ADocumentWithoutParametersOrRootPropertiesGivesDefaultsAndKeepsTheWindowSize)
{
    VantrelAudioProcessor processor;
    moveEverythingAwayFromDefaults (processor);
    // The only id is one the plug-in does not have. It is skipped, and each parameter it does have
    // counts as missing and goes to its default.
    restoreBlob (processor, blobOf ("<PARAMETERS><PARAM id=\"retired\" value=\"3\"/></PARAMETERS>"));

    for (const auto& definition : parameterTable)
        EXPECT_EQ (plainValue (processor, definition.id), definition.defaultValue) << definition.id;

    EXPECT_EQ (processor.getCurrentPresetName(), "Presets");
    EXPECT_FALSE (processor.isCurrentPresetUser());
    EXPECT_FALSE (processor.isCurrentPresetModified());
    // Unlike the parameters and the preset record, the window size is not reset by a document that
    // says nothing of it.
    const auto size = processor.getSavedWindowSize();
    EXPECT_EQ (size.width, 1234.0f);
    EXPECT_EQ (size.height, 777.0f);
    EXPECT_TRUE (size.isSet);
}

TEST (StateDocument, WindowSizeIsTakenOnlyWhenItsFlagIsSetAndItIsAUsableSize)
{
    struct Row { const char* attributes; vantrel::WindowSize expected; };
    // With the flag at 0 the numbers are not looked at and the old size stays, no longer set. A
    // missing height keeps the old 777 beside the new 1100, but a height that is there and empty
    // refuses the whole size. One bad number also discards the good one next to it: "nan" with 710
    // leaves 1234 by 777.
    const Row table[] {
        { "uiSavedWindowWidth=\"1100\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1100.0f, 710.0f, true } },
        { "uiSavedWindowWidth=\"1100\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"0\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\"1100\" uiSavedWindowSizeSet=\"true\"", { 1100.0f, 777.0f, true } },
        { "uiSavedWindowWidth=\"nan\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\"1e300\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\"-5\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\"1100px\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\" 1100 \" uiSavedWindowHeight=\"\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
    };

    for (const auto& row : table)
    {
        VantrelAudioProcessor processor;
        // Starts as a set size, so a row that expects false shows that the document cleared the
        // flag.
        processor.setSavedWindowSize ({ 1234.0f, 777.0f, true });
        restoreBlob (processor, blobOf (juce::String ("<PARAMETERS ") + row.attributes + "/>"));
        const auto size = processor.getSavedWindowSize();
        EXPECT_EQ (size.width, row.expected.width) << row.attributes;
        EXPECT_EQ (size.height, row.expected.height) << row.attributes;
        EXPECT_EQ (size.isSet, row.expected.isSet) << row.attributes;
    }
}

TEST (StateDocument, PresetRecordAndItsDisplayName)
{
    struct Row { const char* name; bool isUser; bool modified; const char* storedName; const char* displayName; };
    // An empty name is stored as "Presets", but the flags stay as given: the third row is still a
    // user preset. The star is added for display only and is not part of the stored name.
    const Row table[] {
        { "Bass Knock", false, false, "Bass Knock", "Bass Knock" },
        { "Bass Knock", false, true, "Bass Knock", "Bass Knock *" },
        { "", true, false, "Presets", "Presets" },
        { "", false, true, "Presets", "Presets *" },
    };

    VantrelAudioProcessor processor;
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Presets");
    for (const auto& row : table)
    {
        processor.setCurrentPresetInfo (row.name, row.isUser, row.modified);
        EXPECT_EQ (processor.getCurrentPresetName(), row.storedName);
        EXPECT_EQ (processor.getCurrentPresetDisplayName(), row.displayName);
        EXPECT_EQ (processor.isCurrentPresetUser(), row.isUser);
    }
}

// The largest document read, its preset name filling it with characters that grow as they
// are written (one kind a row), and everything else away from its defaults: what is written
// of it is within the limits and reads back whole.
TEST (StateDocument, TheLargestDocumentReadIsWrittenWithinTheLimitsAndReadsBackWhole)
{
    // "written" is the spelling that fills the document, and "character" is the one character it
    // must be read as.
    struct Row { const char* description; std::string written; juce::juce_wchar character; };
    const Row table[] {
        { "ASCII", "n", 'n' },
        { "two-byte UTF-8, written as six bytes", "\xc3\xa9", 0xe9 },
        { "the last code point, written as ten bytes", "\xf4\x8f\xbf\xbf", 0x10ffff },
        { "the last code point as an entity", "&#1114111;", 0x10ffff },
        { "a newline, written as five bytes", "\n", '\n' },
        { "a named entity", "&quot;", '"' },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.description);
        VantrelAudioProcessor source;
        moveEverythingAwayFromDefaults (source);
        // The listening, the view and the quality are written only when they are off their
        // defaults, so all three are moved to make the document as long as it gets.
        source.setParamValue ("listen", 3.0f);
        source.setDisplayView (DisplayView::live);
        source.setQuality (Quality::hq);

        const auto own = source.createFullState().createXml()->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
        // The bytes left for the new name: what the document has to spare, plus the ten that "Bass
        // Knock" gives up. With a limit of 1000 and a document of 900 that would be 110.
        const auto room = maxDocumentBytes - own.size() + std::strlen ("Bass Knock");
        const auto text = fuzz::withPresetName (own, fuzz::repeatedTo (room, [&] (int) { return row.written; }));
        // Exactly at the limit, which is still accepted. One byte less would not test the largest
        // document.
        ASSERT_EQ (text.size(), maxDocumentBytes);
        ASSERT_TRUE (fitsDocumentLimits (text));

        VantrelAudioProcessor reader;
        restoreBlob (reader, rawBlobOf (text));
        // The name in the document is far longer; the reader keeps its first maxValueLength
        // characters, counted after entities are decoded.
        const auto name = juce::String::repeatedString (juce::String::charToString (row.character), maxValueLength);
        EXPECT_EQ (reader.getCurrentPresetName(), name);

        juce::MemoryBlock saved;
        reader.getStateInformation (saved);
        // This cut is what makes the written document fit: a two-byte character comes back as six
        // bytes, so an uncut name would grow to three times its size.
        EXPECT_LE (saved.getSize() - 9, maxDocumentBytes);

        VantrelAudioProcessor again;
        restoreBlob (again, saved);
        // Compared with the source and not with the reader, so a value lost in either of the two
        // passes shows.
        EXPECT_EQ (plainValues (again), plainValues (source));
        EXPECT_EQ (again.getCurrentPresetName(), name);
        EXPECT_TRUE (again.isCurrentPresetUser());
        EXPECT_TRUE (again.isCurrentPresetModified());
        EXPECT_EQ (again.getDisplayView(), DisplayView::live);
        EXPECT_EQ (again.getQuality(), Quality::hq);
        EXPECT_TRUE (again.getSavedWindowSize().isSet);
        EXPECT_TRUE (again.createFullState().isEquivalentTo (reader.createFullState()));
    }
}

// However a name reaches the preset record, it keeps the name's first characters, as many as
// a document's value is read to, and so writes no more.
TEST_F (StateDocumentFiles, ThePresetRecordKeepsTheFirstCharactersOfALongNameWhereverItComesFrom)
{
    // Each character takes two bytes in UTF-8, so a limit that counted bytes would cut the name at
    // half the expected length.
    const auto longName = juce::String::repeatedString (juce::String::charToString (0xe9), 3 * maxValueLength);
    const auto recorded = longName.substring (0, maxValueLength);
    const std::pair<const char*, std::function<void (VantrelAudioProcessor&)>> ways[] {
        { "set", [&] (auto& p) { p.setCurrentPresetInfo (longName, false, true); } },
        { "a host's state", [&] (auto& p) { restoreBlob (p, blobOf ("<PARAMETERS uiCurrentPresetName=\"" + longName + "\"/>")); } },
        { "a factory preset the host names", [&] (auto& p) { p.applyFactoryPreset (longName); } },
        { "a user preset saved", [&] (auto& p) { ASSERT_TRUE (p.saveUserPreset (longName)); } },
        { "a user preset loaded", [&] (auto& p)
          {
              ASSERT_TRUE (p.saveUserPreset (longName));
              // Saving already records the name. Another one is set in between, so that the name
              // checked afterwards can only come from the load.
              p.setCurrentPresetInfo ("Other", false, false);
              ASSERT_EQ (p.loadUserPreset (longName).problem, ReadProblem::none);
          } },
        { "a user preset renamed", [&] (auto& p)
          {
              // The preset just saved is the current one, so renaming it has to carry the new name
              // into the record too.
              ASSERT_TRUE (p.saveUserPreset ("Kick"));
              ASSERT_TRUE (p.renameUserPreset ("Kick", longName));
          } },
    };

    for (const auto& [way, give] : ways)
    {
        SCOPED_TRACE (way);
        // Several ways save a preset under the same long name, so each starts without the files of
        // the one before.
        clearFolders();
        VantrelAudioProcessor processor;
        give (processor);
        EXPECT_EQ (processor.getCurrentPresetName(), recorded);
        EXPECT_EQ (processor.createFullState().getProperty ("uiCurrentPresetName").toString(), recorded);
    }
}

TEST (StateDocument, AutomationMarksThePresetModifiedButARestoreTakesTheDocumentsFlag)
{
    VantrelAudioProcessor processor;
    processor.setCurrentPresetInfo ("Snare Snap", false, false);
    // Takes a normalised value from 0 to 1 and tells the host's listeners, as automation does, so
    // 0.9 is a position in the range and not a punch of 0.9.
    processor.getParameterState().getParameter ("punch")->setValueNotifyingHost (0.9f);
    EXPECT_TRUE (processor.isCurrentPresetModified());

    for (const auto* flag : { "0", "1" })
    {
        // The two documents hold different mix values, so each restore does move a parameter. That
        // move alone would mark the preset modified, yet with "0" the flag must end up false.
        restoreBlob (processor, blobOf (juce::String ("<PARAMETERS uiCurrentPresetModified=\"") + flag
                                        + "\"><PARAM id=\"mix\" value=\"" + (flag[0] == '0' ? "10" : "20") + "\"/></PARAMETERS>"));
        EXPECT_EQ (processor.isCurrentPresetModified(), flag[0] == '1') << flag;
    }
}

TEST (StateDocument, UndoSnapshotsAreNotChangedByLaterEdits)
{
    VantrelAudioProcessor processor;
    const auto snapshot = processor.createFullState();
    // Assigning a ValueTree shares its data, so only a deep copy can show later whether the
    // snapshot itself was changed.
    const auto reference = snapshot.createCopy();

    const auto document = *readStateDocument (snapshot, processor.getSettings());
    const auto readParameters = document.parameters.createCopy();
    // Hands the document's tree to the processor as an undo would. If the live state went on using
    // that tree, the edit that follows would be written into the undo history.
    processor.restoreFullState (document, RestorePolicy::undoRedo);
    processor.setParamValue ("attack", 9.0f);
    // Called for its effect on the live tree and not for its result: building a document brings
    // the tree up to date with the edit, which is when a shared snapshot would change.
    processor.createFullState();

    EXPECT_TRUE (snapshot.isEquivalentTo (reference));
    EXPECT_TRUE (document.parameters.isEquivalentTo (readParameters));
}
} // namespace
} // namespace vantrel::testing
