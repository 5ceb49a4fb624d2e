#pragma once

#include "engine/PluginProcessor.h"

#include <memory>

// What the fuzz targets and their seed generator share: a process set up once, processors
// in a known state away from the defaults, and the checks every input must pass. A failed
// check aborts, so that libFuzzer keeps the input and a replay of it fails. Message thread.
namespace vantrel::fuzz
{
// Once per process: HOME and XDG_CONFIG_HOME in a temporary folder removed at exit, and
// JUCE's message manager.
void setUpProcess();

// A factory preset with an edit on top, a remembered window size and a step to undo, so
// that a refused input that reset any of it would show.
void editAwayFromDefaults (VantrelAudioProcessor& processor);
std::unique_ptr<VantrelAudioProcessor> makeEditedProcessor();

// Everything a load may change.
struct Snapshot
{
    // The whole-state document with its preset record and window size.
    juce::String document;
    std::array<float, parameterTable.size()> values {};
    bool canUndo = false;
    bool canRedo = false;

    // The state alone, without the undo history.
    bool holdsSameStateAs (const Snapshot& other) const;
    bool operator== (const Snapshot& other) const;
};

Snapshot snapshotOf (VantrelAudioProcessor& processor);

void check (bool condition, const char* what);

// Every parameter finite and within its range, in the processor and in the document it
// writes, and the host's blob of that document loads into another processor in the
// starting state as the same state.
void checkAcceptedState (VantrelAudioProcessor& processor);

// A host's blob given to setStateInformation of an edited processor: refused, it leaves
// the state and the history as they were; accepted, it leaves nothing to undo or redo and
// passes checkAcceptedState.
void checkHostBlobLoad (const void* data, size_t size);
} // namespace vantrel::fuzz
