/*
 * Writes the input as a preset file, loads it by name into an edited processor and follows one of
 * two paths. A refused file must leave everything as it was. An accepted one must pass the shared
 * checks, survive being saved and loaded again, and be undone in one step.
 */
#include "FuzzHarness.h"

// A user preset file: any bytes in the preset folder, loaded by name.
namespace
{
constexpr const char* presetName = "Fuzzed";

juce::File presetFile()
{
    return PresetManager (AppInfo {}).getPresetFile (presetName);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vantrel::fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vantrel::fuzz;

    const auto file = presetFile();
    // The folder has to exist before the write, and the write replaces what the previous input
    // left under the same name.
    check (file.getParentDirectory().createDirectory() && file.replaceWithData (data, size), "the preset file is written");

    auto processor = makeEditedProcessor();
    const auto before = snapshotOf (*processor);

    if (! processor->loadUserPreset (presetName))
    {
        check (snapshotOf (*processor) == before, "a refused preset file leaves the state and the history as they were");
        return 0;
    }

    check (processor->getCurrentPresetName() == presetName && processor->isCurrentPresetUser() && ! processor->isCurrentPresetModified(),
           "a loaded preset is the current, unmodified user preset");
    checkAcceptedState (*processor);

    const auto loaded = snapshotOf (*processor);
    check ((bool) processor->saveUserPreset (presetName), "a loaded preset saves again");
    // A saved preset holds no window size, so the reader starts from the one the load left.
    auto reader = makeEditedProcessor();
    reader->setSavedWindowSize (processor->getSavedWindowSize());
    // This reads the file the save has just rewritten, no longer the fuzzer's bytes.
    check (reader->loadUserPreset (presetName) && snapshotOf (*reader).holdsSameStateAs (loaded),
           "the preset saved again loads as the same state");

    // One undo must take back the whole load, not a single parameter.
    processor->performUndo();
    check (snapshotOf (*processor).holdsSameStateAs (before), "undoing the load gives back the state before it");
    return 0;
}
