#include "tools/aliasing/AliasingMeasure.h"
#include "tools/aliasing/SineRenders.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
using vantrel::aliasing::binCentredFrequency;
using vantrel::aliasing::fftSize;
using vantrel::aliasing::inharmonicLevels;

using vantrel::aliasing::sampleRate;

struct Tone
{
    double hz, levelDb;
};

std::vector<float> sumOf (const std::vector<Tone>& tones)
{
    std::vector<float> samples ((size_t) fftSize, 0.0f);
    for (int n = 0; n < fftSize; ++n)
    {
        double sample = 0.0;
        for (const auto& tone : tones)
            sample += juce::Decibels::decibelsToGain (tone.levelDb)
                      * std::sin (juce::MathConstants<double>::twoPi * tone.hz * n / sampleRate);
        samples[(size_t) n] = (float) (0.5 * sample);
    }
    return samples;
}

struct MeasureCase
{
    const char* what;
    double fundamentalHz;
    std::vector<Tone> others;
    // Over the whole band and below 20 kHz; empty where nothing but the fundamental and its
    // harmonics is there, which must measure under the floor.
    std::optional<double> wholeBandDb, audioBandDb;
};

// Relative to the fundamental alone: an equally loud harmonic beside the inharmonic tone
// would move a measure taken against the total energy by 3 dB.
TEST (AliasingMeasure, CountsWhatIsNeitherTheFundamentalNorAHarmonicRelativeToTheFundamental)
{
    const auto low = binCentredFrequency (997.0, sampleRate);
    const auto high = binCentredFrequency (11111.0, sampleRate);
    const auto inharmonic = binCentredFrequency (5000.0, sampleRate);
    const auto aboveTheAudioBand = binCentredFrequency (21500.0, sampleRate);
    const auto justBelowIt = binCentredFrequency (19900.0, sampleRate);
    const std::vector<MeasureCase> cases {
        { "a pure low sine", low, {}, {}, {} },
        { "a pure high sine", high, {}, {}, {} },
        { "a sine with loud harmonics up to Nyquist", low, { { 2 * low, 0.0 }, { 3 * low, -6.0 }, { 24 * low, -20.0 } }, {}, {} },
        { "a tone 60 dB down", low, { { inharmonic, -60.0 } }, -60.0, -60.0 },
        { "a tone 60 dB down beside an equally loud harmonic", low, { { 2 * low, 0.0 }, { inharmonic, -60.0 } }, -60.0, -60.0 },
        { "the high sine's third harmonic folded, 40 dB down", high, { { sampleRate - 3 * high, -40.0 } }, -40.0, -40.0 },
        { "a tone 50 dB down above 20 kHz, not heard", low, { { aboveTheAudioBand, -50.0 } }, -50.0, {} },
        { "a tone 50 dB down just below 20 kHz", low, { { justBelowIt, -50.0 } }, -50.0, -50.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto tones = c.others;
        tones.push_back ({ c.fundamentalHz, 0.0 });
        const auto measured = inharmonicLevels (sumOf (tones).data(), c.fundamentalHz, sampleRate);
        for (const auto& [value, expected] : { std::pair (measured.wholeBandDb, c.wholeBandDb), std::pair (measured.audioBandDb, c.audioBandDb) })
        {
            if (expected)
                EXPECT_NEAR (value, *expected, 0.1);
            else
                EXPECT_LT (value, -120.0);
        }
    }
}

// A row is marked where Standard is above the goal and the quality has not come down to it,
// and wherever the quality adds more than Standard, above the goal or below it.
TEST (AliasingVerdict, MarksARowWhereAQualityMissesItsGoalOrIsWorseThanStandard)
{
    const struct
    {
        double standardDb, qualityDb, goalDb;
        bool missesGoal, worseThanStandard;
    } cases[] {
        { -40.0, -95.0, -90.0, false, false }, { -40.0, -90.0, -90.0, false, false }, { -40.0, -89.9, -90.0, true, false },
        { -95.0, -89.0, -90.0, false, true },  { -95.0, -100.0, -90.0, false, false }, { -120.0, -119.0, -90.0, false, true },
        { -60.0, -50.0, -90.0, true, true },   { -40.0, -95.0, -100.0, true, false }, { -40.0, -100.0, -100.0, false, false },
    };

    for (const auto& c : cases)
    {
        const auto verdict = vantrel::aliasing::judge (c.standardDb, c.qualityDb, c.goalDb);
        EXPECT_EQ (verdict.missesGoal, c.missesGoal) << c.standardDb << " " << c.qualityDb << " " << c.goalDb;
        EXPECT_EQ (verdict.worseThanStandard, c.worseThanStandard) << c.standardDb << " " << c.qualityDb << " " << c.goalDb;
    }
}

// The defaults' 7 kHz row at -1 dBFS of make aliasing, through the renders the tool makes:
// Standard's harmonics above Nyquist fold back into the audio band, HQ's filters take them out.
TEST (AliasingRenders, HqAliasesFarLessThanStandardAtTheDefaults)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("aliasing-test");
    ASSERT_TRUE (folder.createDirectory());
    const vantrel::aliasing::Signal sine { binCentredFrequency (7123.0, sampleRate), -1.0, folder.getChildFile ("sine.wav") };
    ASSERT_TRUE (vantrel::aliasing::writeSine (sine));

    const vantrel::aliasing::Renderer renderer (juce::File (VANTREL_RENDER_BINARY), folder);
    const auto standard = renderer.measure (sine, {});
    const auto hq = renderer.measure (sine, { "--quality", "hq" });
    folder.deleteRecursively();

    ASSERT_TRUE (standard && hq);
    EXPECT_GT (standard->audioBandDb, -60.0) << "the row should show Standard's aliasing";
    EXPECT_LT (hq->audioBandDb, standard->audioBandDb - 30.0);
}
} // namespace
