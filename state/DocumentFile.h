#pragma once

#include "DocumentLimits.h"

#include <juce_core/juce_core.h>

// Reading a document file that the user's folders may hold in any shape: a symlink, a
// FIFO, a device, a file of gigabytes, one without read permission. Any thread.
namespace vantrel
{
// Why a document could not be read; none when it was.
enum class ReadProblem
{
    none,
    missing,
    unreadable,
    notAFile,
    tooLarge,
    damaged
};

// The reason as the user reads it after "cannot be read: ", such as "its file is damaged".
juce::String describeReadProblem (ReadProblem problem);

// A regular file, after following symlinks.
bool isRegularFile (const juce::File& file);

// The whole file into `bytes` when it is a regular file of at most maxDocumentBytes.
// Never blocks on a FIFO or a device and never reads past the limit.
ReadProblem readDocumentFile (const juce::File& file, juce::MemoryBlock& bytes);
} // namespace vantrel
