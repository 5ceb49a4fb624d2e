#pragma once

#include "tools/render/CommandLine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vantrel
{
// Where the Standalone exports a file: beside it, as "name (Vantrel Q7).wav".
juce::File exportTargetFor (const juce::File& input);

// The render options that reproduce the processor's current settings and quality, into a WAV.
render::RenderOptions currentRenderOptions (const juce::AudioProcessor& processor, vantrel::Quality quality);

// Renders a whole file through a fresh processor with the renderer's own code, on a
// thread of its own, so that the result equals vantrel-render's for the same settings.
// Started and read on the message thread.
class FileExport : private juce::Thread
{
public:
    FileExport (juce::File input, juce::File target, render::RenderOptions options);
    ~FileExport() override;

    void start() { startThread(); }
    bool isFinished() const noexcept { return finished.load(); }
    double getProgress() const noexcept { return progress.load(); }
    const juce::File& getTarget() const noexcept { return target; }
    // Valid once finished.
    juce::Result getResult() const { return result; }

private:
    void run() override;
    juce::Result render();

    const juce::File input, target;
    const render::RenderOptions options;
    juce::Result result = juce::Result::ok();
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> finished { false };
};
} // namespace vantrel
