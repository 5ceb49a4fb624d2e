/*
 * Checks the two functions that vet the Standalone app's settings before JUCE reads them.
 * fitsSettingsLimits judges a text, given the keys whose values are base64, and
 * setAsideRefusedSettingsFile judges a file and renames one that is refused. The texts are written
 * by JUCE itself, by withValue or by the nesting helpers; the files are made in a folder of the
 * fixture's own, so each test starts without any.
 */
#include "../fuzz/DocumentShapes.h"
#include "HostileFiles.h"
#include "StateHelpers.h"
#include "state/SettingsFile.h"

#include <gtest/gtest.h>

#include <tuple>

namespace vantrel::testing
{
namespace
{
// Values under these keys are checked as base64 and others are not: "-1." is refused under
// filterState below and accepted under lastStateFile.
const juce::StringArray base64Keys { "filterState" };

// The Standalone app's settings as JUCE writes them: the device setup kept as an element,
// the plug-in's state in base64.
std::string writtenByJuce (const juce::File& file)
{
    juce::PropertiesFile settings (file, {});
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "ALSA");
    setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", "Keys");
    settings.setValue ("audioSetup", &setup);
    juce::MemoryBlock state;
    VantrelAudioProcessor().getStateInformation (state);
    settings.setValue ("filterState", state.toBase64Encoding());
    settings.setValue ("shouldMuteInput", true);
    // An EXPECT, since gtest's ASSERT macros return without a value and this function has to
    // return a string.
    EXPECT_TRUE (settings.save());
    return file.loadFileAsString().toStdString();
}

// Key and value go into the attribute as they are, so a caller must escape markup itself, as the
// &lt; and &quot; in the table do.
std::string withValue (const char* key, const char* value)
{
    return std::string ("<PROPERTIES><VALUE name=\"") + key + "\" val=\"" + value + "\"/></PROPERTIES>";
}

class SettingsFileTest : public FreshCompanyFolder
{
protected:
    void SetUp() override
    {
        FreshCompanyFolder::SetUp();
        // The FIFO and the read-only test need the folder on disk; the members below hold only its
        // path.
        ASSERT_TRUE (folder.createDirectory());
    }

    const juce::File folder = companyFolder.getChildFile ("Vantrel Q7");
    const juce::File file = folder.getChildFile ("Standalone.settings");
};

// Each refused row is a value that JUCE's getXmlValue, its save or its base64 decoder
// crashes or aborts on.
TEST_F (SettingsFileTest, JucesOwnValuesAreAcceptedAndEveryValueItWouldParseOrDecodeIsChecked)
{
    // JUCE's base64 text is a decimal byte count, a dot, then the data, so "-1." claims a negative
    // size and holds no data.
    const std::tuple<const char*, std::string, bool> table[] {
        { "as JUCE writes it", writtenByJuce (folder.getChildFile ("written.settings")), true },
        { "escaped XML within the limits", withValue ("audioSetup", "&lt;DEVICESETUP deviceType=&quot;ALSA&quot;/&gt;"), true },
        { "an empty base64 value", withValue ("filterState", ""), true },
        { "a negative size under a key that is not base64", withValue ("lastStateFile", "-1."), true },
        { "escaped XML one level too deep", fuzz::settingsWithEscapedNesting ("audioSetup", maxDocumentDepth + 1), false },
        { "escaped XML after white space", withValue ("audioSetup", " \n&lt;P&gt;&lt;P&gt;"), false },
        { "a base64 size of -1", withValue ("filterState", "-1."), false },
        { "a base64 size of -2147483648", withValue ("filterState", "-2147483648."), false },
        { "a base64 size overflowing 64 bits", withValue ("filterState", "99999999999999999999."), false },
        { "an element kept as a value, over the depth limit", nestedDocument (maxDocumentDepth + 1), false },
        { "an element kept as a value, with text before an element", "<PROPERTIES><VALUE name=\"audioSetup\"><A>text<B><C/></B></A></VALUE></PROPERTIES>", false },
        { "escaped XML with text before an element", withValue ("audioSetup", "&lt;A&gt;text&lt;B&gt;&lt;C/&gt;&lt;/B&gt;&lt;/A&gt;"), false },
    };

    for (const auto& [name, text, accepted] : table)
        EXPECT_EQ (fitsSettingsLimits (text, base64Keys), accepted) << name;
}

TEST_F (SettingsFileTest, ARefusedFileIsMovedAsideUnderAFreeNameAndAGoodOneIsLeftAlone)
{
    // The first round finds the plain name free. Its FIFO stays there, so the second round has to
    // take "(2)" instead of overwriting it.
    for (const auto* kept : { "Standalone.settings.refused", "Standalone.settings(2).refused" })
    {
        makeHostile (Hostile::fifo, file);
        // Opening a FIFO to read blocks while it has no writer, so the watchdog has to live across
        // the call that inspects the file.
        const FifoWatchdog watchdog (file);
        const auto setAside = setAsideRefusedSettingsFile (file, base64Keys);

        EXPECT_TRUE (setAside.canOpen);
        EXPECT_TRUE (setAside.notice.contains ("it is not a regular file") && setAside.notice.contains (kept)) << setAside.notice;
        EXPECT_FALSE (file.exists());
        EXPECT_FALSE (isRegularFile (folder.getChildFile (kept))) << kept << " is the FIFO itself";
        EXPECT_TRUE (folder.getChildFile (kept).exists()) << kept;
    }

    // Both rounds moved their FIFO away, so the path is free again for a file that JUCE writes.
    writtenByJuce (file);
    const auto setAside = setAsideRefusedSettingsFile (file, base64Keys);
    EXPECT_TRUE (setAside.canOpen);
    EXPECT_TRUE (setAside.notice.isEmpty());
    EXPECT_TRUE (isRegularFile (file));
}

TEST_F (SettingsFileTest, ARefusedFileThatCannotBeMovedAsideIsNotToBeOpened)
{
    makeHostile (Hostile::nested100000, file);
    // A rename changes the folder's entries, so taking write permission from the folder is enough
    // to make the move fail.
    ASSERT_TRUE (folder.setReadOnly (true));
    // Root ignores permission bits, and the move would succeed for a test run as root.
    const WithoutRootOverride asAUser;

    const auto setAside = setAsideRefusedSettingsFile (file, base64Keys);
    EXPECT_FALSE (setAside.canOpen);
    EXPECT_TRUE (setAside.notice.contains ("cannot be moved aside")) << setAside.notice;
    EXPECT_TRUE (file.existsAsFile());
    // The checks above are EXPECTs, which do not return, so write permission comes back even when
    // one of them fails.
    ASSERT_TRUE (folder.setReadOnly (false));
}
} // namespace
} // namespace vantrel::testing
