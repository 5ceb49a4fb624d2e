#include "UiTestHelpers.h"
#include "support/RepaintRequests.h"

#include "ui/display/ResponseGeometry.h"
#include "ui/style/Palette.h"

#include <set>

namespace
{
using namespace vantrel::testing;

// Pixels in the accent colours' family: strongly saturated and not dark.
int countAccentPixels (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    auto count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            if (colour.getSaturation() > 0.45f && colour.getBrightness() > 0.45f)
                ++count;
        }
    return count;
}

struct PanelRendering : public PanelFixture
{
    juce::Image render (float scale = 1.0f) { return panel.createComponentSnapshot (panel.getLocalBounds(), true, scale); }

    // What a repaint of `region` leaves in `image`, as the window's own repaint does.
    void repaintInto (juce::Image& image, const juce::RectangleList<int>& region)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (region);
        panel.paintEntireComponent (g, true);
    }

    // The areas one tick of the panel asks its window to repaint.
    juce::RectangleList<int> repaintsOfATick()
    {
        auto* requests = new RepaintRequests (panel);
        panel.setCachedComponentImage (requests);
        panel.setVisible (true);
        requests->areas.clear();
        tick (panel);
        const auto repainted = requests->areas;
        panel.setCachedComponentImage (nullptr);
        return repainted;
    }

    // A block of a full-scale square wave, which lights both meters to the top.
    void playLoudBlock()
    {
        constexpr int samples = 512;
        processor.prepareToPlay (48000.0, samples);
        juce::AudioBuffer<float> buffer (2, samples);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (channel, i, (i / 24) % 2 == 0 ? 1.0f : -1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    auto largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(),
                                  p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                largest = std::max (largest, std::abs (d));
        }
    return largest;
}

TEST_F (PanelRendering, TheBackdropRendersAgainOnlyWhenSizeScaleOrPowerChange)
{
    struct Row { std::function<void()> change; float scale; bool renders; const char* what; };
    const Row table[] {
        { [] {}, 1.0f, false, "a second paint" },
        { [this] { processor.setParamValue ("attack", 9.0f); }, 1.0f, false, "a knob turned" },
        { [this] { processor.setParamValue ("mode", 2.0f); }, 1.0f, false, "another mode" },
        { [] {}, 2.0f, true, "twice the pixel density" },
        { [] {}, 2.0f, false, "the same density again" },
        { [] {}, 1.0f, true, "back to one pixel per pixel" },
        { [this] { processor.setParamValue ("power", 0.0f); }, 1.0f, true, "power off" },
        { [this] { processor.setParamValue ("power", 1.0f); }, 1.0f, true, "power on" },
        { [this] { panel.setSize (900, 580); }, 1.0f, true, "resized" },
    };

    render();
    for (const auto& row : table)
    {
        row.change();
        tick (panel);
        const auto before = panel.getBackdropRenderCount();
        render (row.scale);
        EXPECT_EQ (panel.getBackdropRenderCount() - before, row.renders ? 1 : 0) << row.what;
    }
}

TEST_F (PanelRendering, KnobsOfOneSizeShareABodyThatTurningThemKeeps)
{
    std::set<std::pair<int, int>> sizes;
    for (const auto& knob : panel.getLayout().knobs)
        sizes.insert ({ knob.getWidth(), knob.getHeight() });

    render();
    EXPECT_EQ (panel.getKnobBodyRenderCount(), (int) sizes.size());

    for (const auto* id : { "attack", "sustain", "punch", "mix", "output" })
        processor.setParamValue (id, 0.0f);
    tick (panel);
    render();
    EXPECT_EQ (panel.getKnobBodyRenderCount(), (int) sizes.size());
}

// A tick that lights the meters repaints only rows inside them, over the cached backdrop,
// and leaves what a full paint draws.
TEST_F (PanelRendering, AMeterTickLeavesWhatAFullPaintDraws)
{
    tick (panel);
    const auto silent = render();
    playLoudBlock();
    ASSERT_GT (processor.getMeterLevels().outputLevelLeft.load(), 0.9f);

    const auto repainted = repaintsOfATick();

    juce::RectangleList<int> meters;
    for (const auto& meter : { panel.getLayout().inputMeterBounds, panel.getLayout().outputMeterBounds })
        meters.add (meter.getSmallestIntegerContainer());
    auto outsideMeters = repainted;
    outsideMeters.subtract (meters);
    EXPECT_FALSE (repainted.isEmpty());
    EXPECT_TRUE (outsideMeters.isEmpty());

    auto ticked = silent.createCopy();
    repaintInto (ticked, repainted);
    const auto full = render();
    EXPECT_GT (largestDifference (silent, full), 100) << "the meters did not light";
    EXPECT_EQ (largestDifference (ticked, full), 0);
}

// While audio plays, a tick in the live view repaints the picture and the meters, nothing else
// of the display, and leaves on screen what a full paint draws.
TEST_F (PanelRendering, ALiveTickRepaintsThePictureAndLeavesWhatAFullPaintDraws)
{
    processor.setDisplayView (vantrel::DisplayView::live);
    tick (panel);
    const auto silent = render();

    constexpr int samples = 512;
    processor.prepareToPlay (48000.0, samples);
    juce::AudioBuffer<float> buffer (2, samples);
    juce::MidiBuffer midi;
    for (int block = 0; block < 40; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (channel, i, block % 10 == 0 && (i / 24) % 2 == 0 ? 0.9f : 0.0f);
        processor.processBlock (buffer, midi);
    }

    const auto repainted = repaintsOfATick();

    const auto display = panel.getLayout().responseDisplayBounds.getSmallestIntegerContainer();
    const auto picture = vantrel::LiveView::pictureArea (panel.getLayout().responseDisplayBounds);
    EXPECT_TRUE (repainted.containsRectangle (picture));
    EXPECT_FALSE (repainted.containsRectangle (display));

    auto ticked = silent.createCopy();
    repaintInto (ticked, repainted);
    const auto full = render();
    EXPECT_GT (largestDifference (silent.getClippedImage (picture), full.getClippedImage (picture)), 100) << "nothing scrolled in";
    EXPECT_EQ (largestDifference (ticked, full), 0);
}

// A preset chosen from the menu changes the parameters as the menu's window closes over the
// display, and the window repaints what it uncovers before the panel's next tick.
TEST_F (PanelRendering, APresetFromTheMenuShowsInTheWholeDisplay)
{
    MenuBar bar;
    bar.setPresettableProcessor (&processor);
    auto* requests = new RepaintRequests (panel);
    panel.setCachedComponentImage (requests);
    panel.setVisible (true);

    // Under the preset button of a 1000-pixel-wide editor, over the top middle of the display.
    const juce::Rectangle<int> menuWindow (308, 0, 240, 300);
    const auto display = panel.getLayout().responseDisplayBounds;
    const auto plot = vantrel::layoutResponsePlot (display);
    const auto badges = juce::Rectangle<float> (plot.area.getRight() - 0.34f * display.getWidth(),
                                                plot.baseline + 0.026f * display.getHeight(),
                                                0.32f * display.getWidth(), 0.055f * display.getHeight())
                            .getSmallestIntegerContainer();
    ASSERT_FALSE (badges.intersects (menuWindow));

    auto screen = render();
    const auto factory = processor.getFactoryPresetNames();
    for (int i = 0; i < factory.size(); ++i)
    {
        SCOPED_TRACE (factory[i]);
        const auto badgesBefore = screen.getClippedImage (badges).createCopy();

        bar.handlePresetMenuResult (1000 + i);
        repaintInto (screen, menuWindow);
        requests->areas.clear();
        tick (panel);
        repaintInto (screen, requests->areas);

        const auto full = render();
        EXPECT_GT (largestDifference (badgesBefore, full.getClippedImage (badges)), 100) << "the badges read the same";
        EXPECT_EQ (largestDifference (screen.getClippedImage (badges), full.getClippedImage (badges)), 0);
        EXPECT_EQ (largestDifference (screen.getClippedImage (display.getSmallestIntegerContainer()),
                                      full.getClippedImage (display.getSmallestIntegerContainer())), 0);
    }
}

TEST_F (PanelRendering, PowerOffDrawsNoAccentColourAnywhere)
{
    for (const auto quality : { vantrel::Quality::standard, vantrel::Quality::hq })
    {
        SCOPED_TRACE (quality == vantrel::Quality::hq ? "HQ" : "Standard");
        processor.setQuality (quality);
        processor.setParamValue ("power", 1.0f);
        tick (panel);
        EXPECT_GT (countAccentPixels (render()), 2000);

        processor.setParamValue ("power", 0.0f);
        tick (panel);
        EXPECT_EQ (countAccentPixels (render()), 0);
    }
}

// Between the subtitle and the listen caption, with room on either side, at the smallest and
// largest panels as at the worked example's.
TEST_F (PanelRendering, TheQualityBadgeSitsWhereTheStandardPanelDrawsNothingAtEverySize)
{
    for (const auto width : { 490, 1000, 1470 })
    {
        SCOPED_TRACE (width);
        panel.setSize (width, juce::roundToInt (0.91f * (float) width / 1.55f));
        tick (panel);
        const auto margin = juce::roundToInt (0.02f * (float) width);
        const auto around = render().getClippedImage (panel.getLayout().qualityBadge.expanded (margin, 0));
        std::set<juce::uint32> colours;
        for (int y = 0; y < around.getHeight(); ++y)
            for (int x = 0; x < around.getWidth(); ++x)
                colours.insert (around.getPixelAt (x, y).getARGB());
        EXPECT_EQ (colours, std::set<juce::uint32> { vantrel::palette::panel::frame.getARGB() });
    }
}

// The tick that sees another quality repaints the badge's area and the meters, as every tick
// does, and nothing else; Standard looks as it did before the badge was ever shown.
TEST_F (PanelRendering, AQualityChangeRepaintsOnlyTheBadgeAndStandardLooksAsBefore)
{
    tick (panel);
    const auto standard = render();
    auto* requests = new RepaintRequests (panel);
    panel.setCachedComponentImage (requests);
    panel.setVisible (true);

    const auto badge = panel.getLayout().qualityBadge;
    auto screen = standard.createCopy();
    for (const auto quality : { vantrel::Quality::hq, vantrel::Quality::standard, vantrel::Quality::hq, vantrel::Quality::standard })
    {
        const auto hq = quality == vantrel::Quality::hq;
        SCOPED_TRACE (hq ? "HQ" : "Standard");
        processor.setQuality (quality);
        requests->areas.clear();
        tick (panel);
        repaintInto (screen, requests->areas);

        auto elsewhere = requests->areas;
        for (const auto& meter : { panel.getLayout().inputMeterBounds, panel.getLayout().outputMeterBounds })
            elsewhere.subtract (meter.getSmallestIntegerContainer());
        EXPECT_EQ (elsewhere.getBounds(), badge);

        const auto full = render();
        EXPECT_EQ (largestDifference (screen, full), 0);
        EXPECT_EQ (largestDifference (standard.getClippedImage (badge), full.getClippedImage (badge)) > 100, hq);
        auto outsideBadge = full.createCopy();
        outsideBadge.clear (badge);
        auto standardOutsideBadge = standard.createCopy();
        standardOutsideBadge.clear (badge);
        EXPECT_EQ (largestDifference (outsideBadge, standardOutsideBadge), 0);
    }
    panel.setCachedComponentImage (nullptr);
}

// The value arc runs from the start of the range, or from 0 dB for the gains that go both
// ways, to the value: a knob at its origin shows next to none of it.
TEST_F (PanelRendering, TheValueArcRunsFromTheOriginToTheValue)
{
    const struct
    {
        const char* id;
        size_t knob;
        float origin;
        std::array<float, 2> elsewhere;
    } cases[] {
        { "mix", 5, 0.0f, { 50.0f, 100.0f } },
        { "output", 6, 0.0f, { -12.0f, 12.0f } },
        { "attack", 0, 0.0f, { -6.0f, 12.0f } },
    };

    const auto arcPixels = [this] (const char* id, size_t knob, float value)
    {
        processor.setParamValue (id, value);
        tick (panel);
        return countAccentPixels (render().getClippedImage (panel.getLayout().knobs[knob]));
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto atOrigin = arcPixels (c.id, c.knob, c.origin);
        for (const auto value : c.elsewhere)
            EXPECT_GT (arcPixels (c.id, c.knob, value), atOrigin + 150) << value;
    }
}

// Fully covered glyph pixels carry the caption colour itself.
TEST_F (PanelRendering, CaptionsTakeTheirColourFromThePower)
{
    const auto brightestCaptionPixel = [this]
    {
        const auto image = render().getClippedImage (panel.getLayout().keyStacks[0].caption.toNearestInt());
        auto brightest = juce::Colours::black;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt (x, y);
        return brightest.getARGB();
    };

    EXPECT_EQ (brightestCaptionPixel(), 0xffdcdce4u);
    processor.setParamValue ("power", 0.0f);
    tick (panel);
    EXPECT_EQ (brightestCaptionPixel(), 0xff8a8a94u);
}

// A key draws its text whole or cuts it off: every key's text, the narrowest row's
// included, fits inside its outline at every scale.
TEST_F (PanelRendering, EveryKeysTextFitsInsideItAtEverySize)
{
    for (const auto width : { 490, 1000, 1470 })
    {
        SCOPED_TRACE (width);
        panel.setSize (width, juce::roundToInt (0.91f * (float) width / 1.55f));
        auto keys = 0;
        for (auto* child : panel.getChildren())
            if (auto* key = dynamic_cast<juce::TextButton*> (child))
                if (auto* look = dynamic_cast<vantrel::ToggleButtonLookAndFeel*> (&key->getLookAndFeel()))
                {
                    const auto edge = std::max (1.0f, 0.0012f * (float) std::min (panel.getWidth(), panel.getHeight()));
                    EXPECT_LE (look->getKeyFont().getStringWidthFloat (key->getButtonText()), (float) key->getWidth() - 2.0f * edge)
                        << key->getTitle();
                    ++keys;
                }
        EXPECT_EQ (keys, 3 + 3 + 4 + 4 + 1 + 2) << "focus, mode, stereo, listen, compare and the view tabs";
    }
}
} // namespace

namespace
{
enum class Signal { silence, tone, hit };

// What the panel asks to repaint while audio plays, one tick's block of it before each tick,
// painted as the window would paint it.
struct PlayedPanel : public PanelRendering
{
    static constexpr int samplesPerTick = 1600; // 30 Hz at 48 kHz

    PlayedPanel()
    {
        processor.prepareToPlay (48000.0, samplesPerTick);
        panel.setCachedComponentImage (requests);
        panel.setVisible (true);
    }

    ~PlayedPanel() override { panel.setCachedComponentImage (nullptr); }

    // A 750 Hz sine at -6 dBFS, the same in every block; a hit is a burst of a square wave
    // at the start of a block of silence.
    void playTickOf (Signal signal)
    {
        juce::AudioBuffer<float> block (2, samplesPerTick);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < samplesPerTick; ++i)
                block.setSample (channel, i, signal == Signal::tone  ? 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * (i % 64) / 64.0)
                                           : signal == Signal::hit && i < 240 ? ((i / 24) % 2 == 0 ? 0.9f : -0.9f)
                                                                              : 0.0f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
    }

    // The union of what `ticks` ticks asked to repaint.
    juce::RectangleList<int> play (Signal signal, int ticks)
    {
        juce::RectangleList<int> repainted;
        for (int k = 0; k < ticks; ++k)
        {
            playTickOf (signal);
            requests->areas.clear();
            tick (panel);
            repaintInto (screen, requests->areas);
            repainted.add (requests->areas);
        }
        return repainted;
    }

    RepaintRequests* requests = new RepaintRequests (panel);
    juce::Image screen;
};

// Silence and a steady tone repaint nothing, the tone's columns scrolling into a picture of
// their likes, and a hit the segments of the meters that light, with the live picture; what is
// on screen afterwards is what a full paint draws.
TEST_F (PlayedPanel, ATickRepaintsOnlyWhatChangedInEitherView)
{
    enum class Repaints { nothing, picture, meters, metersAndPicture };
    struct Row { vantrel::DisplayView view; Signal before, during; int ticks; Repaints repaints; const char* what; };
    const Row table[] {
        { vantrel::DisplayView::response, Signal::silence, Signal::silence, 30, Repaints::nothing, "silence, response" },
        { vantrel::DisplayView::response, Signal::tone, Signal::tone, 30, Repaints::nothing, "a steady tone, response" },
        { vantrel::DisplayView::response, Signal::silence, Signal::hit, 1, Repaints::meters, "a hit, response" },
        { vantrel::DisplayView::live, Signal::silence, Signal::silence, 30, Repaints::nothing, "silence, live" },
        { vantrel::DisplayView::live, Signal::tone, Signal::tone, 30, Repaints::nothing, "a steady tone, live" },
        { vantrel::DisplayView::live, Signal::silence, Signal::hit, 1, Repaints::metersAndPicture, "a hit, live" },
    };

    juce::RectangleList<int> meters;
    for (const auto& meter : { panel.getLayout().inputMeterBounds, panel.getLayout().outputMeterBounds })
        meters.add (meter.getSmallestIntegerContainer());
    const auto picture = vantrel::LiveView::pictureArea (panel.getLayout().responseDisplayBounds);

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.what);
        processor.setDisplayView (row.view);
        tick (panel);
        screen = render();
        // Longer than the live view's history, so that it shows nothing but what comes before.
        play (row.before, 120);

        const auto repainted = play (row.during, row.ticks);
        const auto showsMeters = row.repaints == Repaints::meters || row.repaints == Repaints::metersAndPicture;
        const auto showsPicture = row.repaints == Repaints::picture || row.repaints == Repaints::metersAndPicture;
        auto elsewhere = repainted;
        elsewhere.subtract (meters);
        elsewhere.subtract (picture);
        EXPECT_TRUE (elsewhere.isEmpty());
        EXPECT_EQ (repainted.intersects (meters), showsMeters);
        EXPECT_EQ (repainted.containsRectangle (picture), showsPicture);
        EXPECT_EQ (largestDifference (screen, render()), 0);
    }
}

// The whole editor with its own timers running, the menu bar's included: nothing changes
// while no audio plays, so nothing is repainted.
TEST_F (PanelRendering, AnIdleEditorRepaintsNothing)
{
    VantrelAudioProcessorEditor editor (processor);
    auto* requests = new RepaintRequests (editor);
    editor.setCachedComponentImage (requests);
    editor.setVisible (true);
    runQueuedMessages();
    juce::Thread::sleep (300);
    runQueuedMessages();
    requests->areas.clear();

    const auto deadline = juce::Time::getMillisecondCounter() + 700;
    runMessagesUntil ([&] { return juce::Time::getMillisecondCounter() >= deadline; });
    EXPECT_TRUE (requests->areas.isEmpty()) << requests->areas.getBounds().toString();
    editor.setCachedComponentImage (nullptr);
}
} // namespace
