#include "FuzzHarness.h"

#include "../support/XmlDepth.h"
#include "state/DocumentLimits.h"

#include <string_view>

// Any bytes against the promise of fitsDocumentLimits: whatever text it accepts, JUCE's
// parser reads as an element tree no deeper than the limit.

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

    // Without the byte order mark, as the readers hand the text to JUCE.
    const auto body = text.substr (juce::CharPointer_UTF8::isByteOrderMark (text.data()) ? 3 : 0);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (body.data(), (int) body.size()));
    check (xml != nullptr, "an accepted text parses");
    check (vantrel::testing::depthOf (*xml) <= vantrel::maxDocumentDepth, "an accepted text parses no deeper than the limit");
    return 0;
}
