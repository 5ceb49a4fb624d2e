#include "FuzzHarness.h"

// The host's state blob: any bytes given to setStateInformation.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vantrel::fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    vantrel::fuzz::checkHostBlobLoad (data, size);
    return 0;
}
