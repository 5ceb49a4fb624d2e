// The editor's drawing cost in the software renderer, at the size of the worked layout example.
#include "engine/PluginProcessor.h"
#include "ui/editor/VantrelGUI.h"
#include "DrumLoop.h"
#include "support/RepaintRequests.h"

#include <benchmark/benchmark.h>

namespace
{
using vantrel::testing::RepaintRequests;

// One full paint of the main panel with its controls into an image, as a repaint of the whole window does.
void fullPanelPaint (benchmark::State& state)
{
    VantrelAudioProcessor processor;
    VantrelGUI panel (processor);
    panel.setSize (1000, 645);
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (500, 300));
    }
}
BENCHMARK (fullPanelPaint)->Unit (benchmark::kMillisecond);

// What a timer tick that changes only the meters repaints: the two meters' rectangles.
void meterTickRepaint (benchmark::State& state)
{
    VantrelAudioProcessor processor;
    VantrelGUI panel (processor);
    panel.setSize (1000, 645);
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
    juce::RectangleList<int> meters;
    for (const auto& meter : { panel.getLayout().inputMeterBounds, panel.getLayout().outputMeterBounds })
        meters.add (meter.getSmallestIntegerContainer());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (meters);
        panel.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (meters.getBounds().getCentreX(), meters.getBounds().getCentreY()));
    }
}
BENCHMARK (meterTickRepaint)->Unit (benchmark::kMicrosecond);

// A whole 30 Hz tick of the open panel while the drum loop plays: the timer takes the tick's
// frames and asks for its repaints, then the panel paints what it asked for: the meters'
// segments that changed and, in the live view, the picture with its new columns. The audio
// between ticks is not timed; "pixels" is what a tick asks to repaint, on average.
void tickWhilePlaying (benchmark::State& state, vantrel::DisplayView view)
{
    constexpr double sampleRate = 48000.0;
    constexpr int samplesPerTick = 1600;
    VantrelAudioProcessor processor;
    processor.setDisplayView (view);
    processor.prepareToPlay (sampleRate, samplesPerTick);
    VantrelGUI panel (processor);
    panel.setSize (1000, 645);
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());

    auto* requests = new RepaintRequests (panel);
    panel.setCachedComponentImage (requests);
    panel.setVisible (true);

    const auto loop = vantrel::makeDrumLoop (sampleRate, 4.0, 0.5f);
    juce::AudioBuffer<float> block (2, samplesPerTick);
    juce::MidiBuffer midi;
    int position = 0;
    const auto tick = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, loop, ch, position, samplesPerTick);
        position = (position + samplesPerTick) % (loop.getNumSamples() - samplesPerTick);
        processor.processBlock (block, midi);
    };
    double pixelsRepainted = 0.0;
    const auto paintTick = [&]
    {
        requests->areas.clear();
        static_cast<juce::Timer&> (panel).timerCallback();
        if (requests->areas.isEmpty())
            return;
        for (const auto& area : requests->areas)
            pixelsRepainted += (double) area.getWidth() * area.getHeight();
        juce::Graphics g (image);
        g.reduceClipRegion (requests->areas);
        panel.paintEntireComponent (g, true);
    };
    // A full picture first, as after three seconds of playing.
    for (int k = 0; k < 100; ++k)
    {
        tick();
        paintTick();
    }

    pixelsRepainted = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        tick();
        state.ResumeTiming();
        paintTick();
        benchmark::DoNotOptimize (image.getPixelAt (500, 300));
    }
    state.counters["pixels"] = benchmark::Counter (pixelsRepainted, benchmark::Counter::kAvgIterations);
    panel.setCachedComponentImage (nullptr);
}
BENCHMARK_CAPTURE (tickWhilePlaying, response, vantrel::DisplayView::response)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tickWhilePlaying, live, vantrel::DisplayView::live)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
