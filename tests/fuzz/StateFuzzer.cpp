#include "FuzzHarness.h"

// The host's state blob: any bytes given to setStateInformation.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vantrel::fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vantrel::fuzz;

    auto processor = makeEditedProcessor();
    const auto before = snapshotOf (*processor);
    processor->setStateInformation (data, (int) size);

    // The starting state has a step to undo, and only a load clears the history.
    if (processor->canUndo())
    {
        check (snapshotOf (*processor) == before, "a refused blob leaves the state and the history as they were");
        return 0;
    }

    check (! processor->canRedo(), "a blob from the host leaves nothing to undo or redo");
    checkAcceptedState (*processor);
    return 0;
}
