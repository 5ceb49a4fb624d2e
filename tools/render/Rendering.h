#pragma once

#include "CommandLine.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace vantrel::render
{
// Runs the first `numFrames` frames of `reader` through a fresh VantrelAudioProcessor,
// set up with the options' preset and parameters at the reader's rate and channel
// count, in blocks of the options' size, into `writer`. Reports the fraction done after
// every block. Counts in `clippedSamples` the samples beyond full scale that a writer
// of integers clipped; a writer of floats keeps them, and counts none.
juce::Result renderThroughProcessor (juce::AudioFormatReader& reader, juce::int64 numFrames, juce::AudioFormatWriter& writer,
                                     const RenderOptions& options, const std::function<void (double)>& onProgress,
                                     juce::int64& clippedSamples);
} // namespace vantrel::render
