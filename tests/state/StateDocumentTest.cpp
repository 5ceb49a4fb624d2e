#include "HostileFiles.h"
#include "StateHelpers.h"
#include "state/DocumentLimits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::testing
{
namespace
{
// Every parameter away from its default, and a preset record and size unlike the initial ones.
void moveEverythingAwayFromDefaults (VantrelAudioProcessor& processor)
{
    const std::pair<const char*, float> values[] {
        { "power", 0.0f }, { "mode", 2.0f }, { "attack", -7.25f }, { "sustain", 4.5f }, { "sensitivity", 12.0f },
        { "focus", 0.0f }, { "punch", 81.0f }, { "clip", 3.5f }, { "mix", 47.0f }, { "output", -9.75f },
    };
    for (const auto& [id, value] : values)
        processor.setParamValue (id, value);

    processor.setCurrentPresetInfo ("Bass Knock", true, true);
    processor.setSavedWindowSize ({ 1234.0f, 777.0f, true });
}

// The text a host stores, to the byte, fresh and with everything moved: hosts' sessions and
// the undo history hold these, and a change of the code's shape must not move them.
TEST (StateDocument, TheBlobsTextIsTheSameToTheByte)
{
    const std::pair<bool, const char*> table[] {
        { false,
          R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS uiCurrentPresetName="Presets" uiCurrentPresetIsUser="0" uiCurrentPresetModified="0" uiSavedWindowWidth="980.0" uiSavedWindowHeight="632.0" uiSavedWindowSizeSet="0">)"
          R"(<PARAM id="attack" value="5.0"/>)"
          R"(<PARAM id="clip" value="25.0"/>)"
          R"(<PARAM id="focus" value="1.0"/>)"
          R"(<PARAM id="mix" value="100.0"/>)"
          R"(<PARAM id="mode" value="1.0"/>)"
          R"(<PARAM id="output" value="0.0"/>)"
          R"(<PARAM id="power" value="1.0"/>)"
          R"(<PARAM id="punch" value="30.0"/>)"
          R"(<PARAM id="sensitivity" value="60.0"/>)"
          R"(<PARAM id="sustain" value="-2.5"/>)"
          R"(</PARAMETERS>)" },
        { true,
          R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS uiCurrentPresetName="Bass Knock" uiCurrentPresetIsUser="1" uiCurrentPresetModified="1" uiSavedWindowWidth="1234.0" uiSavedWindowHeight="777.0" uiSavedWindowSizeSet="1">)"
          R"(<PARAM id="attack" value="-7.25"/>)"
          R"(<PARAM id="clip" value="3.5"/>)"
          R"(<PARAM id="focus" value="0.0"/>)"
          R"(<PARAM id="mix" value="47.0"/>)"
          R"(<PARAM id="mode" value="2.0"/>)"
          R"(<PARAM id="output" value="-9.75"/>)"
          R"(<PARAM id="power" value="0.0"/>)"
          R"(<PARAM id="punch" value="81.0"/>)"
          R"(<PARAM id="sensitivity" value="12.0"/>)"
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

    restoreBlob (reader, blobOf ("<PARAMETERS><PARAM id=\"mix\" value=\"30\"/></PARAMETERS>"));
    EXPECT_EQ (plainValue (reader, "listen"), 0.0f);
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

    for (const auto* document : { "<PARAMETERS/>", "<PARAMETERS uiDisplayView=\"sideways\"/>" })
    {
        restoreBlob (reader, blobOf (document));
        EXPECT_EQ (reader.getDisplayView(), DisplayView::response) << document;
        EXPECT_FALSE (reader.createFullState().hasProperty ("uiDisplayView")) << document;
    }
}

// Standard leaves no trace, so that its documents are those of before the setting existed.
TEST (StateDocument, HqIsARootPropertyThatAnOlderDocumentOrAnUnknownValueLeavesOnStandard)
{
    VantrelAudioProcessor source;
    juce::MemoryBlock standard;
    source.getStateInformation (standard);
    source.setQuality (Quality::hq);
    EXPECT_EQ (source.createFullState().getProperty ("quality").toString(), "hq");

    juce::MemoryBlock hq;
    source.getStateInformation (hq);
    VantrelAudioProcessor reader;
    restoreBlob (reader, hq);
    EXPECT_EQ (reader.getQuality(), Quality::hq);
    EXPECT_FALSE (reader.canUndo());
    juce::MemoryBlock again;
    reader.getStateInformation (again);
    EXPECT_EQ (again, hq);

    for (const auto* document : { "<PARAMETERS/>", "<PARAMETERS quality=\"ultra\"/>", "<PARAMETERS quality=\"\"/>" })
    {
        restoreBlob (reader, hq);
        restoreBlob (reader, blobOf (document));
        EXPECT_EQ (reader.getQuality(), Quality::standard) << document;
        EXPECT_FALSE (reader.createFullState().hasProperty ("quality")) << document;
    }

    source.setQuality (Quality::standard);
    source.getStateInformation (again);
    EXPECT_EQ (again, standard);
}

TEST (StateDocument, BlobIsMagicLengthSingleLineXmlAndATrailingZero)
{
    VantrelAudioProcessor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) blob.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS ")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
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

    EXPECT_FALSE (restored.canUndo());

    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_EQ (again, blob);
}

TEST (StateDocument, MalformedBlobsChangeNeitherTheStateNorTheHistory)
{
    juce::MemoryBlock valid;
    VantrelAudioProcessor {}.getStateInformation (valid);

    const auto patched = [&valid] (size_t offset, std::initializer_list<juce::uint8> bytes)
    {
        auto blob = valid;
        for (auto byte : bytes)
            static_cast<juce::uint8*> (blob.getData())[offset++] = byte;
        return blob;
    };
    const auto truncated = [&valid] (size_t size) { return juce::MemoryBlock (valid.getData(), size); };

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
        processor.beginUndoTransaction ("Edit Vantrel");
        moveEverythingAwayFromDefaults (processor);
        processor.commitUndoTransactionIfNeeded();
        const auto before = processor.createFullState();

        restoreBlob (processor, blob);
        EXPECT_TRUE (processor.createFullState().isEquivalentTo (before)) << name;
        EXPECT_TRUE (processor.canUndo()) << name;
    }
}

TEST (StateDocument, AnyRootTagAndWhiteSpaceBeforeTheDeclarationAreAccepted)
{
    VantrelAudioProcessor processor;
    restoreBlob (processor, rawBlobOf ("\n  <?xml version=\"1.0\"?>\n<Session uiCurrentPresetName=\"Kept\"><PARAM id=\"attack\" value=\"-12\"/></Session>"));
    EXPECT_EQ (plainValue (processor, "attack"), -12.0f);
    EXPECT_EQ (processor.getCurrentPresetName(), "Kept");
}

TEST (StateDocument, NullDataChangesNothing)
{
    VantrelAudioProcessor processor;
    moveEverythingAwayFromDefaults (processor);
    const auto before = processor.createFullState();
    processor.setStateInformation (nullptr, 64);
    EXPECT_TRUE (processor.createFullState().isEquivalentTo (before));
}

TEST (StateDocument, RestoredValuesAreLimitedToTheirRangeAndNonFiniteOnesTakeTheDefault)
{
    struct Row { const char* stored; float expected; };
    const Row table[] {
        { "7.5", 7.5f },
        { "40", 12.0f },
        { "-1e9", -12.0f },
        { "nan", 5.0f },
        { "inf", 5.0f },
        { "-inf", 5.0f },
        { "1e999", 5.0f },
    };

    for (const auto& row : table)
    {
        VantrelAudioProcessor processor;
        processor.setParamValue ("attack", -3.0f);
        restoreBlob (processor, blobOf (juce::String ("<PARAMETERS><PARAM id=\"attack\" value=\"") + row.stored + "\"/></PARAMETERS>"));
        EXPECT_EQ (plainValue (processor, "attack"), row.expected) << row.stored;
        EXPECT_TRUE (std::isfinite ((double) processor.createFullState().getChildWithProperty ("id", "attack").getProperty ("value")))
            << row.stored;
    }
}

// The written document is what the parameters hold, each named once, whatever the loaded
// one held: the store leaves a value it did not have to move (beyond the range, or off the
// step, rounding to the value it has), and a second copy, unwritten.
TEST (StateDocument, TheDocumentWrittenAfterARestoreHoldsEachParameterOnceAsItIs)
{
    struct Row { const char* document; float expectedMix; };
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
        EXPECT_EQ (written.getNumChildren(), numStoredAtDefault()) << row.document;
        for (const auto& definition : parameterTable)
        {
            if (! definition.storedAtDefault)
                continue;
            EXPECT_EQ ((float) written.getChildWithProperty ("id", definition.id).getProperty ("value"), plainValue (processor, definition.id))
                << row.document << " " << definition.id;
        }

        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        VantrelAudioProcessor reader;
        restoreBlob (reader, blob);
        EXPECT_TRUE (reader.createFullState().isEquivalentTo (written)) << row.document;
    }
}

TEST (StateDocument, ADocumentWithoutParametersOrRootPropertiesGivesDefaultsAndKeepsTheWindowSize)
{
    VantrelAudioProcessor processor;
    moveEverythingAwayFromDefaults (processor);
    restoreBlob (processor, blobOf ("<PARAMETERS><PARAM id=\"retired\" value=\"3\"/></PARAMETERS>"));

    for (const auto& definition : parameterTable)
        EXPECT_EQ (plainValue (processor, definition.id), definition.defaultValue) << definition.id;

    EXPECT_EQ (processor.getCurrentPresetName(), "Presets");
    EXPECT_FALSE (processor.isCurrentPresetUser());
    EXPECT_FALSE (processor.isCurrentPresetModified());
    const auto size = processor.getSavedWindowSize();
    EXPECT_EQ (size.width, 1234.0f);
    EXPECT_EQ (size.height, 777.0f);
    EXPECT_TRUE (size.isSet);
}

TEST (StateDocument, WindowSizeIsTakenOnlyWhenItsFlagIsSetAndItIsAUsableSize)
{
    struct Row { const char* attributes; vantrel::WindowSize expected; };
    const Row table[] {
        { "uiSavedWindowWidth=\"1100\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1100.0f, 710.0f, true } },
        { "uiSavedWindowWidth=\"1100\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"0\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\"1100\" uiSavedWindowSizeSet=\"true\"", { 1100.0f, 777.0f, true } },
        { "uiSavedWindowWidth=\"nan\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\"1e300\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
        { "uiSavedWindowWidth=\"-5\" uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"", { 1234.0f, 777.0f, false } },
    };

    for (const auto& row : table)
    {
        VantrelAudioProcessor processor;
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

TEST (StateDocument, AutomationMarksThePresetModifiedButARestoreTakesTheDocumentsFlag)
{
    VantrelAudioProcessor processor;
    processor.setCurrentPresetInfo ("Snare Snap", false, false);
    processor.getParameterState().getParameter ("punch")->setValueNotifyingHost (0.9f);
    EXPECT_TRUE (processor.isCurrentPresetModified());

    for (const auto* flag : { "0", "1" })
    {
        restoreBlob (processor, blobOf (juce::String ("<PARAMETERS uiCurrentPresetModified=\"") + flag
                                        + "\"><PARAM id=\"mix\" value=\"" + (flag[0] == '0' ? "10" : "20") + "\"/></PARAMETERS>"));
        EXPECT_EQ (processor.isCurrentPresetModified(), flag[0] == '1') << flag;
    }
}

TEST (StateDocument, UndoSnapshotsAreNotChangedByLaterEdits)
{
    VantrelAudioProcessor processor;
    const auto snapshot = processor.createFullState();
    const auto reference = snapshot.createCopy();

    processor.restoreFullState (snapshot, true, VantrelAudioProcessor::StateSource::user);
    processor.setParamValue ("attack", 9.0f);
    processor.createFullState();

    EXPECT_TRUE (snapshot.isEquivalentTo (reference));
}
} // namespace
} // namespace vantrel::testing
