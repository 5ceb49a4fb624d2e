#pragma once

#include "CommandLine.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace vantrel::render
{
// Runs every frame of `reader` through a fresh VantrelAudioProcessor, set up with
// the options' preset and parameters at the reader's rate and channel count, in
// blocks of the options' size, into `writer`. Reports the fraction done after
// every block.
juce::Result renderThroughProcessor (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer,
                                     const RenderOptions& options, const std::function<void (double)>& onProgress);
} // namespace vantrel::render
