/*
 * Loads state into processors that begin away from the defaults and checks the outcome.
 * checkHostBlobLoad takes a snapshot of an edited processor, hands it the bytes and tells refusal
 * from acceptance by whether the undo step is still there. A refused load must match the snapshot
 * in full, while an accepted one goes on to checkAcceptedState, which checks the values and sends
 * the state through a second processor. setUpProcess comes before the first processor, since it
 * sets the home folder and starts JUCE.
 */
#include "FuzzHarness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vantrel::fuzz
{
namespace
{
// The home is made before JUCE starts and removed at exit. JUCE is never shut down: its
// own statics, made after this one, are gone by then.
struct ProcessEnvironment
{
    ProcessEnvironment()
    {
        std::filesystem::create_directories (home / ".config");
        ::setenv ("HOME", home.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        juce::initialiseJuce_GUI();
    }

    ~ProcessEnvironment() { std::filesystem::remove_all (home); }

    // Initialised before the constructor body runs, which already uses it. The process id keeps
    // fuzzers running side by side out of each other's folder, which matters because the
    // destructor deletes it whole.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("vantrel-fuzz-home-" + std::to_string (::getpid()));
};

bool isWithinRange (double value, const ParameterDefinition& definition)
{
    return std::isfinite (value) && value >= definition.minimum && value <= definition.maximum;
}

void checkParameterValues (VantrelAudioProcessor& processor)
{
    for (const auto& definition : parameterTable)
        check (isWithinRange (processor.getParameterState().getRawParameterValue (definition.id)->load(), definition),
               "every parameter is finite and within its range");

    // Every child that names a parameter, whatever its type: the parameter store binds by id alone.
    for (const auto& child : processor.createFullState())
        if (const auto* definition = findParameter (child.getProperty (StateIds::parameterId).toString()))
            check (isWithinRange ((double) child.getProperty (StateIds::parameterValue), *definition),
                   "the document holds every parameter finite and within its range");
}
} // namespace

void setUpProcess()
{
    // A function-local static, so the first call does the setup and later calls do nothing.
    static const ProcessEnvironment environment;
}

void editAwayFromDefaults (VantrelAudioProcessor& processor)
{
    processor.applyFactoryPreset ("Snare Snap");
    processor.setParamValue ("attack", -7.25f);
    processor.setSavedWindowSize ({ 1200.0f, 774.0f, true });
}

std::unique_ptr<VantrelAudioProcessor> makeEditedProcessor()
{
    auto processor = std::make_unique<VantrelAudioProcessor>();
    editAwayFromDefaults (*processor);
    return processor;
}

bool Snapshot::holdsSameStateAs (const Snapshot& other) const
{
    // Floats are compared without a tolerance, so a round trip that shifts a value even slightly
    // counts as a different state.
    return document == other.document && values == other.values;
}

bool Snapshot::operator== (const Snapshot& other) const
{
    return holdsSameStateAs (other) && canUndo == other.canUndo && canRedo == other.canRedo;
}

Snapshot snapshotOf (VantrelAudioProcessor& processor)
{
    Snapshot snapshot;
    snapshot.document = processor.createFullState().toXmlString();
    for (size_t k = 0; k < parameterTable.size(); ++k)
        snapshot.values[k] = processor.getParameterState().getRawParameterValue (parameterTable[k].id)->load();
    snapshot.canUndo = processor.canUndo();
    snapshot.canRedo = processor.canRedo();
    return snapshot;
}

// Unlike assert, this also works with NDEBUG defined, and the condition is evaluated in every
// build. Callers can therefore put a step with an effect, such as writing a file, inside it.
void check (bool condition, const char* what)
{
    if (condition)
        return;

    std::fprintf (stderr, "check failed: %s\n", what);
    std::abort();
}

void checkAcceptedState (VantrelAudioProcessor& processor)
{
    checkParameterValues (processor);

    const auto size = processor.getSavedWindowSize();
    check (! size.isSet || (std::isfinite (size.width) && size.width > 0.0f && std::isfinite (size.height) && size.height > 0.0f),
           "a remembered window size is finite and positive");

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    // The reader starts edited rather than at the defaults, so anything the blob failed to carry
    // over would keep its edited value and show up. The undo history is left out of the
    // comparison, as a processor that loaded a preset can still undo while the reader's history
    // was cleared.
    auto reader = makeEditedProcessor();
    reader->setStateInformation (blob.getData(), (int) blob.getSize());
    check (snapshotOf (*reader).holdsSameStateAs (snapshotOf (processor)), "the state read back loads as the same state");
}

void checkHostBlobLoad (const void* data, size_t size)
{
    auto processor = makeEditedProcessor();
    const auto before = snapshotOf (*processor);
    processor->setStateInformation (data, (int) size);

    // The starting state has a step to undo, and only a load clears the history.
    if (processor->canUndo())
    {
        check (snapshotOf (*processor) == before, "a refused blob leaves the state and the history as they were");
        return;
    }

    check (! processor->canRedo(), "a blob from the host leaves nothing to undo or redo");
    checkAcceptedState (*processor);
}
} // namespace vantrel::fuzz
