/*
 * Pins down which XML and base64 text is accepted before JUCE decodes it. Small builders make
 * documents that sit exactly on a limit or one past it, and tables of text run through
 * fitsDocumentLimits and withValuesCut, which must agree: accepted text comes back as a body JUCE
 * can parse, refused text comes back empty. The parsed result is then compared with the depth,
 * attribute values and text expected of it. A separate table checks fitsBase64Limits on the size
 * prefix and the number of characters after it.
 */
#include "../support/XmlDepth.h"
#include "HostileFiles.h"
#include "StateHelpers.h"
#include "state/DocumentLimits.h"

#include <gtest/gtest.h>

#include <tuple>

namespace vantrel::testing
{
namespace
{
// `depth` levels and an empty element inside the innermost.
std::string withEmptyInnermost (int depth)
{
    auto text = nestedDocument (depth);
    // The first closing tag directly follows the innermost opening tag, so inserting there adds
    // one level: a depth of 2 gives P, P and Q, three levels. Callers pass maxDocumentDepth - 1 to
    // land on the limit.
    return text.insert (text.find ("</P>"), "<Q/>");
}

// A root and empty children holding `count` elements and attributes in all, half of them attributes.
std::string elementsAndAttributes (int count)
{
    std::string text = "<P>";
    // The root counts as one and each pass adds two, an element and its attribute, unless just one
    // place is left. A count of 5 gives the root and two Q with an attribute; 4 gives the root,
    // one Q with and one without.
    for (int k = 1; k < count; k += 2)
        text += k + 1 < count ? "<Q a=\"1\"/>" : "<Q/>";
    return text + "</P>";
}

std::string processorDocument()
{
    VantrelAudioProcessor processor;
    return processor.createFullState().createXml()->toString().toStdString();
}

TEST (DocumentLimits, AcceptsTheDocumentsWeWriteAndWellFormedHandEditsAndJuceReadsThemAsScanned)
{
    // The explicit length of 6 in the zero byte row keeps the zero and the bracket after it in the
    // string; a plain literal would end at the zero and leave nothing to ignore.
    const std::pair<const char*, std::string> table[] {
        { "the whole state", processorDocument() },
        { "single line", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS a=\"1\"><PARAM id=\"mix\" value=\"5\"/></PARAMETERS>" },
        { "white space before the declaration", " \r\n\t<?xml version=\"1.0\"?>\n<PARAMETERS/>" },
        { "byte order mark", "\xef\xbb\xbf<PARAMETERS/>" },
        { "no declaration, another root", "<SESSION><PARAM id=\"mix\" value=\"5\"/></SESSION>" },
        { "comments and text", "<!-- saved by hand --><P>text <!-- > < --> more<Q/></P>" },
        { "letters of every script", "<P name=\"\xc3\x9c \xe5\xa4\xaa\xe9\xbc\x93 \xf0\x9f\xa5\x81\">\xc3\xa9</P>" },
        { "entities", "<P name=\"a &amp; b &LT; &#65;&#x42;\">&quot;&apos;&gt;</P>" },
        { "quoted angle brackets", "<P a='x>y' b=\"<\"/>" },
        { "close tags JUCE does not match", "<P><Q></X></Y>" },
        { "text after the root", "<P/> trailing" },
        { "zero byte ends it", std::string ("<P/>\0<", 6) },
        { "deepest allowed", nestedDocument (maxDocumentDepth) },
        { "deepest allowed, the last empty", withEmptyInnermost (maxDocumentDepth - 1) },
        { "as many elements and attributes as allowed", elementsAndAttributes (maxDocumentNodes) },
    };

    for (const auto& [name, text] : table)
    {
        EXPECT_TRUE (fitsDocumentLimits (text)) << name;
        // As the readers hand the text to JUCE.
        const auto body = withValuesCut (text);
        const auto xml = juce::parseXML (juce::String::fromUTF8 (body.data(), (int) body.size()));
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_LE (depthOf (*xml), maxDocumentDepth) << name;
    }
}

// Every row is text that JUCE's parser crashes, hangs or recurses on, or reads in a way
// that a scan cannot follow without guessing.
TEST (DocumentLimits, RefusesWhatJuceCannotReadSafelyOrAsWritten)
{
    // Bytes c0 bc and c0 be are two-byte spellings of the angle brackets 3c and 3e, ed a0 80
    // spells U+D800, and f4 90 80 80 spells U+110000, one past the last code point. The size row
    // exceeds maxDocumentBytes by the seven bytes of its two tags.
    const std::pair<const char*, std::string> table[] {
        { "empty", "" },
        { "one level too deep", nestedDocument (maxDocumentDepth + 1) },
        { "one level too deep, the last empty", withEmptyInnermost (maxDocumentDepth) },
        { "nested 100,000 deep", nestedDocument (100000) },
        { "over the size limit", "<P>" + std::string (maxDocumentBytes, ' ') + "</P>" },
        { "more elements and attributes than the limit", elementsAndAttributes (maxDocumentNodes + 1) },
        { "invalid UTF-8", "<P a=\"\xc3\"/>" },
        { "overlong UTF-8 that JUCE reads as tags", "<P>\xc0\xbcQ\xc0\xbe</P>" },
        { "UTF-16 surrogate", "<P>\xed\xa0\x80</P>" },
        { "past U+10FFFF", "<P>\xf4\x90\x80\x80</P>" },
        { "comment closed by its own opening", "<!-->" "<P/>" },
        { "instruction inside an element", "<P><?pi x?>text</P>" },
        { "document type", "<!DOCTYPE P [<!ENTITY e \"<Q><Q>\">]><P>&e;</P>" },
        { "CDATA", "<P><![CDATA[x]]></P>" },
        { "unknown entity", "<P>&e;</P>" },
        { "entity JUCE parses as elements", "<P>&<Q><Q><Q>;</P>" },
        { "quote where an attribute should be", "<P \"><Q><Q><Q>\"></P>" },
        { "attribute without a value", "<P a><Q/></P>" },
        { "unquoted attribute", "<P a=1/>" },
        { "space before the name", "< P/>" },
        { "non-ASCII name", "<P\xc3\xa9/>" },
        { "unterminated comment", "<P><!-- </P>" },
        { "unterminated close tag", "<P><Q></" },
        { "unterminated value", "<P a=\"x/>" },
        { "unclosed root", "<P><Q/>" },
        { "text before the root", "x<P/>" },
        { "numeric entity without digits", "<P>&#;</P>" },
        { "hex entity too long", "<P>&#x123456789;</P>" },
    };

    for (const auto& [name, text] : table)
    {
        EXPECT_FALSE (fitsDocumentLimits (text)) << name;
        // An empty result is how withValuesCut reports a refusal, so it has to refuse the same
        // rows as the check above.
        EXPECT_TRUE (withValuesCut (text).empty()) << name;
    }
}

std::string repeated (const std::string& unit, int times)
{
    std::string text;
    for (int k = 0; k < times; ++k)
        text += unit;
    return text;
}

// Each value as JUCE reads the text handed to it: its first maxValueLength characters,
// whatever they are written as, and the rest of the document as it was. A reader that
// hands JUCE the text uncut refuses a longer value.
TEST (DocumentLimits, ValuesAreReadToTheirLengthLimitCutBetweenCharacters)
{
    // unit is one character as spelled in the document and character is what it decodes to; count
    // is how many are written, expectedLength how many survive the cut.
    struct Row { const char* description; std::string unit; juce::juce_wchar character; int count; int expectedLength; };
    // The limit counts decoded characters, not bytes: 3000 copies of the six-byte entity for 233
    // take 18,000 bytes and still count as 3000. The rows with 3000 need maxValueLength to be no
    // larger than that, or their expectedLength is wrong.
    const Row table[] {
        { "ASCII, as long as allowed", "n", 'n', maxValueLength, maxValueLength },
        { "ASCII, one longer", "n", 'n', maxValueLength + 1, maxValueLength },
        { "two-byte UTF-8", "\xc3\xa9", 0xe9, 3000, maxValueLength },
        { "four-byte UTF-8", "\xf4\x8f\xbf\xbf", 0x10ffff, 3000, maxValueLength },
        { "numeric entities", "&#233;", 0xe9, 3000, maxValueLength },
        { "hexadecimal entities", "&#x10FFFF;", 0x10ffff, 3000, maxValueLength },
        { "named entities", "&amp;", '&', 3000, maxValueLength },
    };

    for (const auto& row : table)
    {
        const auto value = repeated (row.unit, row.count);
        // The long value stands in both quote styles and on both sides of a short value and text,
        // so a cut that swallowed a quote or disturbed what follows would show in b, the text or
        // c.
        const auto text = "<P a=\"" + value + "\" b='x'>text<Q c='" + value + "'/></P>";
        EXPECT_TRUE (fitsDocumentLimits (text)) << row.description;
        // The default mode accepts long values because they can be cut, while LongValues::refused
        // turns down the same text: maxValueLength characters pass, one more does not.
        EXPECT_EQ (fitsDocumentLimits (text, LongValues::refused), row.count <= maxValueLength) << row.description;
        const auto cut = withValuesCut (text);
        const auto xml = juce::parseXML (juce::String::fromUTF8 (cut.data(), (int) cut.size()));
        ASSERT_NE (xml, nullptr) << row.description;

        const auto expected = juce::String::repeatedString (juce::String::charToString (row.character), row.expectedLength);
        EXPECT_EQ (xml->getStringAttribute ("a"), expected) << row.description;
        EXPECT_EQ (xml->getStringAttribute ("b"), "x") << row.description;
        EXPECT_EQ (xml->getAllSubText(), "text") << row.description;
        ASSERT_NE (xml->getChildByName ("Q"), nullptr) << row.description;
        EXPECT_EQ (xml->getChildByName ("Q")->getStringAttribute ("c"), expected) << row.description;
    }
}

std::string base64Of (const juce::MemoryBlock& block)
{
    return block.toBase64Encoding().toStdString();
}

// JUCE's decoder allocates the size its prefix names before it reads a character, and
// reads that prefix as a signed 32-bit number that may wrap.
TEST (DocumentLimits, Base64IsAcceptedOnlyWithTheSizePrefixJuceWritesWithinTheLimit)
{
    juce::MemoryBlock state;
    VantrelAudioProcessor().getStateInformation (state);
    const juce::MemoryBlock largest (maxStateBlobBytes, true);
    const auto largestText = base64Of (largest);

    // A size of 1 needs two characters of six bits, so eight are too many, while 5 with none is
    // accepted: missing characters are allowed, surplus ones are not. 4294967295 is 2^32 - 1,
    // which wraps to -1. The zero byte row gives the length 4 so that what follows the zero stays
    // in the string and has to be ignored.
    const std::tuple<const char*, std::string, bool> table[] {
        { "a state blob as JUCE encodes it", base64Of (state), true },
        { "an empty block", base64Of ({}), true },
        { "the largest blob", largestText, true },
        { "ended by a zero byte, with anything after it", base64Of (state) + std::string ("\0-1.", 4), true },
        { "a size, no characters", "5.", true },
        { "negative", "-1.", false },
        { "the most negative 32-bit number", "-2147483648.", false },
        { "wrapping to -1 as a 32-bit number", "4294967295.", false },
        { "overflowing 64 bits", "99999999999999999999.", false },
        { "one byte past the largest blob", std::to_string (maxStateBlobBytes + 1) + ".", false },
        { "more characters than the size needs", "1.AAAAAAAA", false },
        { "the largest blob's characters under a smaller size", "1" + largestText.substr (largestText.find ('.')), false },
        { "space before the size", " 5.", false },
        { "a plus sign", "+5.", false },
        { "hexadecimal", "0x5.", false },
        { "no size", ".AAAA", false },
        { "no dot", "5", false },
        { "empty", "", false },
    };

    for (const auto& [name, text, accepted] : table)
        EXPECT_EQ (fitsBase64Limits (text, maxStateBlobBytes), accepted) << name;
}
} // namespace
} // namespace vantrel::testing
