#include "FuzzHarness.h"

#include "../support/XmlDepth.h"
#include "state/DocumentLimits.h"

#include <algorithm>
#include <string_view>

// Any bytes against the promise of fitsDocumentLimits and withValuesCut: whatever text the
// first accepts, the second hands on, and JUCE's parser reads that as an element tree no
// deeper than the limit, with no value longer than the limit.

namespace
{
// In characters, of the attributes; text is kept whole. The tree is within the depth
// limit, so recursion is safe.
int longestValueIn (const juce::XmlElement& element)
{
    if (element.isTextElement())
        return 0;
    int longest = 0;
    for (int k = 0; k < element.getNumAttributes(); ++k)
        longest = std::max (longest, element.getAttributeValue (k).length());
    for (const auto* child : element.getChildIterator())
        longest = std::max (longest, longestValueIn (*child));
    return longest;
}
} // namespace

// Nothing to set up: the replay main calls it all the same.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vantrel::fuzz;

    const std::string_view text (reinterpret_cast<const char*> (data), size);
    if (! vantrel::fitsDocumentLimits (text))
        return 0;

    // As the readers hand the text to JUCE.
    const auto body = vantrel::withValuesCut (text);
    check (! body.empty(), "an accepted text is handed on");
    const auto xml = juce::parseXML (juce::String::fromUTF8 (body.data(), (int) body.size()));
    check (xml != nullptr, "an accepted text parses");
    check (vantrel::testing::depthOf (*xml) <= vantrel::maxDocumentDepth, "an accepted text parses no deeper than the limit");
    check (longestValueIn (*xml) <= vantrel::maxValueLength, "an accepted text parses with no value longer than the limit");
    return 0;
}
