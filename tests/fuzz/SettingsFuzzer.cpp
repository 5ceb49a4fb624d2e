#include "FuzzHarness.h"

#include "../support/XmlDepth.h"
#include "state/SettingsFile.h"

#include <string_view>

// Any bytes as the Standalone app's settings file against the promise of
// fitsSettingsLimits: whatever it accepts, JUCE's PropertiesFile reads, every value it
// would parse as XML parses no deeper than the limit, and the plug-in's state in it
// decodes to no more than a host's largest blob.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vantrel::fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vantrel::fuzz;

    const std::string_view text (reinterpret_cast<const char*> (data), size);
    if (! vantrel::fitsSettingsLimits (text, { "filterState" }))
        return 0;

    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzzed.settings");
    check (file.replaceWithData (data, size), "the settings file is written");
    juce::PropertiesFile settings (file, {});
    for (const auto& key : settings.getAllProperties().getAllKeys())
        if (const auto xml = juce::parseXML (settings.getValue (key)))
            check (vantrel::testing::depthOf (*xml) <= vantrel::maxDocumentDepth, "an accepted value parses no deeper than the limit");

    juce::MemoryBlock state;
    state.fromBase64Encoding (settings.getValue ("filterState"));
    check (state.getSize() <= vantrel::maxStateBlobBytes, "an accepted state decodes to no more than the largest blob");
    return 0;
}
