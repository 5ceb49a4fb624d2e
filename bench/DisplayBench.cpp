#include "ui/display/DisplayFixtures.h"

#include "ui/display/LevelMeter.h"
#include "ui/display/ResponseDisplayCache.h"
#include "ui/style/Palette.h"

#include <benchmark/benchmark.h>

// The display's costs on the 1000 x 645 panel in the software renderer: what a
// 30 Hz tick that changes only the meters costs (through the meter caches, and
// through the stateless painter), the panel background that such a tick repaints
// under them, a paint of the response display from a valid cache, and a re-render
// of its image.
namespace vantrel::testing
{
namespace
{
// The right column, which the panel's timer repaints every tick.
const juce::Rectangle<int> rightColumnArea = juce::Rectangle<float> (777.3f, 82.6f, 192.7f, 539.9f).getSmallestIntegerContainer();

// Levels that light a different number of segments on every tick.
float levelForTick (int64_t tick, float offset)
{
    return std::fmod (0.37f * (float) tick + offset, 1.0f);
}

// Both meters as the panel's timer tick repaints them, clipped to the right column.
template <typename DrawMeter>
void runMetersTick (benchmark::State& state, DrawMeter&& drawMeter)
{
    auto image = blankPanelImage();
    int64_t tick = 0;

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (rightColumnArea);
        drawMeter (g, inputMeterBounds, levelForTick (tick, 0.0f), "IN");
        drawMeter (g, outputMeterBounds, levelForTick (tick, 0.5f), "OUT");
        ++tick;
    }
    benchmark::DoNotOptimize (image.getPixelAt (830, 500));
}

void metersTick (benchmark::State& state)
{
    const auto look = panelMeterLook (true);
    LevelMeterCache input, output;
    runMetersTick (state, [&] (juce::Graphics& g, juce::Rectangle<float> area, float level, const char* label)
    {
        (area == inputMeterBounds ? input : output).draw (g, area, level, label, look);
    });
}

void metersTickStateless (benchmark::State& state)
{
    const auto look = panelMeterLook (true);
    runMetersTick (state, [&] (juce::Graphics& g, juce::Rectangle<float> area, float level, const char* label)
    {
        drawSingleMeter (g, area, level, label, look);
    });
}

// What the panel's own background costs under the right column, which a tick also repaints.
void rightColumnBackground (benchmark::State& state)
{
    auto image = blankPanelImage();
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (rightColumnArea);
        g.setGradientFill (juce::ColourGradient::vertical (palette::panel::backgroundTop, 0.0f,
                                                           palette::panel::backgroundBottom, (float) panelHeight));
        g.fillAll();
    }
    benchmark::DoNotOptimize (image.getPixelAt (830, 500));
}

void cachedDisplayPaint (benchmark::State& state)
{
    auto image = blankPanelImage();
    const auto look = panelDisplayLook();
    const auto settings = defaultGraphSettings();
    ResponseDisplayCache cache;

    for (auto _ : state)
    {
        juce::Graphics g (image);
        cache.draw (g, responseDisplayBounds, settings, look);
    }
    state.counters["renders"] = cache.getRenderCount();
}

void displayRender (benchmark::State& state)
{
    auto image = blankPanelImage();
    const auto look = panelDisplayLook();
    auto settings = defaultGraphSettings();
    ResponseDisplayCache cache;

    for (auto _ : state)
    {
        // A knob turn: every paint sees a new snapshot.
        settings.attack = settings.attack > 0.0f ? -5.0f : 5.0f;
        juce::Graphics g (image);
        cache.draw (g, responseDisplayBounds, settings, look);
    }
    state.counters["renders"] = cache.getRenderCount();
}
} // namespace
} // namespace vantrel::testing

int main (int argc, char** argv)
{
    using namespace vantrel::testing;
    const juce::ScopedJuceInitialiser_GUI juce;

    benchmark::RegisterBenchmark ("meters_tick", metersTick)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("meters_tick_stateless", metersTickStateless)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("right_column_background", rightColumnBackground)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("display_cached_paint", cachedDisplayPaint)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("display_render", displayRender)->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
