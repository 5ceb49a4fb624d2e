// The editor's drawing cost in the software renderer, at the size of the worked layout example.
#include "engine/PluginProcessor.h"
#include "ui/editor/VantrelGUI.h"

#include <benchmark/benchmark.h>

namespace
{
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
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
