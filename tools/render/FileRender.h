#pragma once

#include "CommandLine.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace vantrel::render
{
// How a render of one file ended: its failure, or success with what it did to the sound
// that the user would not otherwise notice.
struct FileRenderOutcome
{
    juce::Result result = juce::Result::ok();
    juce::StringArray warnings;
};

// Renders `inputFile` into `outputFile` with the options' preset, settings, quality,
// format and depth; OUT is only replaced by a whole render. Reports the fraction done
// after every block. Any thread: each call has a processor of its own.
FileRenderOutcome renderFile (juce::AudioFormatManager& formats, const juce::File& inputFile, const juce::File& outputFile,
                              const RenderOptions& options, const std::function<void (double)>& onProgress);
} // namespace vantrel::render
