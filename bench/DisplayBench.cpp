#include "ui/display/DisplayFixtures.h"

#include "ui/display/LevelMeter.h"
#include "ui/display/LiveView.h"
#include "ui/display/ResponseDisplayCache.h"
#include "ui/style/Palette.h"

#include <benchmark/benchmark.h>

// The display's costs on the 1000 x 645 panel in the software renderer: what a
// 30 Hz tick that changes only the meters costs (through the meter caches, which
// repaint the rows of the segments that changed, and through the stateless painter,
// which draws the whole right column), the panel background that such a tick repaints
// under them, a paint of the response display from a valid cache, and a re-render
// of its image; the live view's tick, which adds a tick's frames and repaints its
// picture, and a rebuild of that picture.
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
        auto& meter = area == inputMeterBounds ? input : output;
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (meter.show (area, level, look));
        meter.draw (g, area, label, look);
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
        settings[attackIndex] = settings[attackIndex] > 0.0f ? -5.0f : 5.0f;
        juce::Graphics g (image);
        cache.draw (g, responseDisplayBounds, settings, look);
    }
    state.counters["renders"] = cache.getRenderCount();
}

// Hits every 250 ms that decay, the shaper boosting their fronts and cutting their tails.
LiveFrame drumFrame (int64_t index)
{
    const auto sinceHit = (int) (index % 125);
    const auto decay = std::exp (-(float) sinceHit / 20.0f);
    const auto gain = sinceHit < 8 ? 2.8f : 1.0f - 0.5f * decay;
    return { 0.02f + 0.8f * decay, (0.02f + 0.8f * decay) * gain, gain, sinceHit == 0 };
}

// A view whose history is full, drawn once.
void fillLiveView (LiveView& view, juce::Image& image, const DisplayLook& look)
{
    for (int i = 0; i < (int) std::lround (LiveView::historySeconds / LiveView::frameSeconds); ++i)
        view.add (drumFrame (i));
    juce::Graphics g (image);
    view.draw (g, responseDisplayBounds, true, look);
}

// A 30 Hz tick: its 17 frames, then, as the panel's timer does, the question whether they
// change the picture and its repaint.
void liveViewTick (benchmark::State& state)
{
    auto image = blankPanelImage();
    const auto look = panelDisplayLook();
    LiveView view;
    fillLiveView (view, image, look);
    const auto columnsBefore = view.getColumnsDrawn();
    int64_t frame = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < 17; ++i)
            view.add (drumFrame (frame++));
        if (! view.hasNewColumns())
            continue;
        juce::Graphics g (image);
        g.reduceClipRegion (LiveView::pictureArea (responseDisplayBounds));
        view.draw (g, responseDisplayBounds, true, look);
    }
    state.counters["columns"] = benchmark::Counter ((double) (view.getColumnsDrawn() - columnsBefore),
                                                    benchmark::Counter::kAvgIterations);
    state.counters["rebuilds"] = view.getRebuildCount();
}

void liveViewRebuild (benchmark::State& state)
{
    auto image = blankPanelImage();
    const auto look = panelDisplayLook();
    LiveView view;
    fillLiveView (view, image, look);
    const auto wider = responseDisplayBounds.withWidth (responseDisplayBounds.getWidth() + 2.0f);
    int64_t paint = 0;

    for (auto _ : state)
    {
        // A resize: every paint sees a new picture area.
        juce::Graphics g (image);
        view.draw (g, paint++ % 2 == 0 ? wider : responseDisplayBounds, true, look);
    }
    state.counters["rebuilds"] = view.getRebuildCount();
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
    benchmark::RegisterBenchmark ("live_view_tick", liveViewTick)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("live_view_rebuild", liveViewRebuild)->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
