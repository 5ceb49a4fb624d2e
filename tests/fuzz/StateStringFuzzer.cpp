#include "FuzzHarness.h"

#include "state/DocumentLimits.h"

#include <string_view>

// An LV2 host's StateString: any bytes through the check and the decoder the plug-in's
// LV2 restore applies, in its order. What the check accepts decodes to no more than a
// host's largest blob, which then loads as the state target's blobs do.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vantrel::fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vantrel::fuzz;

    const std::string_view text (reinterpret_cast<const char*> (data), size);
    if (! vantrel::fitsBase64Limits (text, vantrel::maxStateBlobBytes))
        return 0;

    juce::MemoryBlock blob;
    blob.fromBase64Encoding (juce::String (text.data(), text.size()));
    check (blob.getSize() <= vantrel::maxStateBlobBytes, "an accepted string decodes to no more than the largest blob");
    checkHostBlobLoad (blob.getData(), blob.getSize());
    return 0;
}
