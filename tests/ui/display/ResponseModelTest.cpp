/*
 * Checks the numbers behind the response display, from parameter values to screen shapes. A
 * settings snapshot goes into computeResponseCurves, the resulting dry and shaped curves go
 * through toScreen with a plot layout, and findDifferenceRegions turns the screen curves into cut
 * and boost areas. Several tests start from neutral settings and move one control, so that its
 * effect can be compared with the dry curve or a closed formula. The last tests cover the step
 * before that, building the snapshot from a real processor, from the parameter table and from a
 * processor that has only three parameters.
 */
#include "DisplayFixtures.h"

#include "engine/PluginProcessor.h"
#include "ui/display/ResponseGeometry.h"
#include "ui/display/ResponseModel.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
// Settings for which the shaped curve equals the dry one. Sensitivity, mode and focus can keep
// their defaults because they only multiply the attack, which is zero here.
GraphSettings identitySettings()
{
    auto settings = defaultGraphSettings();
    settings[attackIndex] = 0.0f;
    settings[sustainIndex] = 0.0f;
    settings[punchIndex] = 0.0f;
    settings[clipIndex] = 0.0f;
    return settings;
}

ScreenCurves screenCurvesOf (const GraphSettings& settings)
{
    return toScreen (computeResponseCurves (settings), layoutResponsePlot (responseDisplayBounds));
}

TEST (ResponseModel, DryCurveIsTheFixedDrumHit)
{
    const auto curves = computeResponseCurves (defaultGraphSettings());
    // At time zero nothing has decayed yet, so the hit starts at the plain sum of its three
    // amplitudes, 1.56.
    EXPECT_NEAR (curves.dry.front(), 1.02f + 0.42f + 0.12f, 1.0e-6f);
    EXPECT_NEAR (curves.dry.back(), 0.00905f, 0.00001f);
    // The curve spans half a second in 220 steps, so point 110 lies at 0.5 x 110 / 220 = 0.25 s.
    EXPECT_FLOAT_EQ (curves.dry[110], dryResponse (0.25f));
}

TEST (ResponseModel, AttackGainFollowsSensitivityModeAndFocus)
{
    struct Row { float attack, sensitivity, mode, focus, expectedDb; };
    const Row table[] {
        { 12.0f, 100.0f, 1.0f, 2.0f, 13.992f },            // 12 x 1.0 x 1.06 x 1.1
        { 12.0f, 0.0f, 0.0f, 0.0f, 12.0f * 0.3f * 0.95f * 0.84f },
        { -12.0f, 50.0f, 2.0f, 1.0f, -12.0f * 0.65f * 0.84f },
        { 5.0f, 60.0f, 1.0f, 1.0f, 5.0f * 0.72f * 1.06f }, // the defaults
        { 0.0f, 100.0f, 1.0f, 2.0f, 0.0f },
    };

    for (const auto& row : table)
    {
        auto settings = defaultGraphSettings();
        settings[attackIndex] = row.attack;
        settings[sensitivityIndex] = row.sensitivity;
        settings[modeIndex] = row.mode;
        settings[focusIndex] = row.focus;
        EXPECT_NEAR (attackGainDb (settings), row.expectedDb, 1.0e-4f)
            << "attack " << row.attack << ", sensitivity " << row.sensitivity << ", mode " << row.mode << ", focus " << row.focus;
    }
}

TEST (ResponseModel, AttackAloneScalesOnlyTheSpike)
{
    for (const auto attack : { -12.0f, -3.0f, 6.0f, 12.0f })
    {
        auto settings = identitySettings();
        settings[attackIndex] = attack;
        // Decibels to an amplitude factor: attack 6 at the default sensitivity, mode and focus is
        // about 4.58 dB, a factor of about 1.69.
        const auto gain = std::pow (10.0f, attackGainDb (settings) / 20.0f);
        const auto curves = computeResponseCurves (settings);

        for (size_t i = 0; i < curves.dry.size(); ++i)
        {
            const auto seconds = 0.5f * (float) i / 220.0f;
            // Only the fast term, 1.02 falling at 78 per second, is scaled; the rest of the hit
            // stays as in the dry curve. For attack 6 the first point becomes about 1.56 + 0.69 x
            // 1.02 = 2.27.
            const auto expected = curves.dry[i] + (gain - 1.0f) * 1.02f * std::exp (-78.0f * seconds);
            ASSERT_NEAR (curves.shaped[i], expected, 1.0e-5f) << "attack " << attack << ", point " << i;
        }
    }
}

TEST (ResponseModel, IdentitySettingsLeaveTheHitUnchanged)
{
    const auto settings = identitySettings();
    const auto curves = computeResponseCurves (settings);
    // Exact equality on purpose: neutral settings may not leave even a rounding error, or the
    // regions below could stop being empty.
    EXPECT_EQ (curves.shaped, curves.dry);

    const auto regions = findDifferenceRegions (screenCurvesOf (settings));
    EXPECT_TRUE (regions.cut.isEmpty());
    EXPECT_TRUE (regions.boost.isEmpty());
}

TEST (ResponseModel, SustainStretchesOrShortensTheTail)
{
    struct Row { float sustain; bool longer; };
    for (const auto& row : { Row { 12.0f, true }, Row { 3.0f, true }, Row { -3.0f, false }, Row { -12.0f, false } })
    {
        auto settings = identitySettings();
        settings[sustainIndex] = row.sustain;
        const auto curves = computeResponseCurves (settings);
        EXPECT_EQ (curves.shaped.back() > curves.dry.back(), row.longer) << "sustain " << row.sustain;
        // Compared exactly, since sustain changes the time scale of the tail and time zero has to
        // stay where it is.
        EXPECT_EQ (curves.shaped.front(), curves.dry.front()) << "the onset is not warped, sustain " << row.sustain;

        const auto regions = findDifferenceRegions (screenCurvesOf (settings));
        // Together the two checks demand exactly one kind of region: a longer tail gives only
        // boost, a shorter one only cut.
        EXPECT_EQ (regions.boost.isEmpty(), ! row.longer) << "sustain " << row.sustain;
        EXPECT_EQ (regions.cut.isEmpty(), row.longer) << "sustain " << row.sustain;
    }
}

TEST (ResponseModel, PunchAndClipApplyOnlyAboveTheirThresholds)
{
    struct Row { float punch, clip; bool changes; };
    // Clip values are percentages. 0.01 is still ignored and 0.02, a fraction of 0.0002, already
    // acts, so the threshold lies between them. Punch acts from 0.001 at the latest.
    const Row table[] {
        { 0.0f, 0.0f, false },
        { 0.0f, 0.01f, false },  // a clip fraction of 0.0001 is no clipping
        { 0.0f, 0.02f, true },
        { 0.001f, 0.0f, true },
        { 50.0f, 0.0f, true },
        { 0.0f, 50.0f, true },
    };

    // The reference already carries an attack, so a change is measured against a shaped curve and
    // not against the dry hit.
    auto reference = identitySettings();
    reference[attackIndex] = 6.0f;
    const auto unshaped = computeResponseCurves (reference);

    for (const auto& row : table)
    {
        auto settings = reference;
        settings[punchIndex] = row.punch;
        settings[clipIndex] = row.clip;
        // Whole curves are compared exactly, so a difference at a single point counts as a change.
        EXPECT_EQ (computeResponseCurves (settings).shaped != unshaped.shaped, row.changes)
            << "punch " << row.punch << ", clip " << row.clip;
    }
}

TEST (ResponseModel, ShapedCurveIsNeverNegative)
{
    // The loops cover the eight combinations of extreme attack, sustain and clip, with punch at
    // its full 100; the other fields stay at their defaults.
    auto settings = defaultGraphSettings();
    for (const auto attack : { -12.0f, 12.0f })
        for (const auto sustain : { -12.0f, 12.0f })
            for (const auto clip : { 0.0f, 100.0f })
            {
                settings[attackIndex] = attack;
                settings[sustainIndex] = sustain;
                settings[clipIndex] = clip;
                settings[punchIndex] = 100.0f;
                // The loop binds to a data member of the returned temporary, which keeps the whole
                // result alive. An accessor returning a reference would not do so before C++23.
                for (const auto value : computeResponseCurves (settings).shaped)
                    ASSERT_GE (value, 0.0f) << "attack " << attack << ", sustain " << sustain << ", clip " << clip;
            }
}

TEST (ResponseGeometry, GainAxisIsLinearThenCompressesBelowThePlotTop)
{
    // Negative gains are clamped to the baseline.
    EXPECT_FLOAT_EQ (compressedGain (-1.0f), 0.0f);
    EXPECT_FLOAT_EQ (compressedGain (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (compressedGain (2.15f), 2.15f);
    // Above 2.15 the excess is squeezed into the remaining 1.1 units with a matching slope at the
    // join: 3.0 is drawn at about 2.74.
    EXPECT_NEAR (compressedGain (3.0f), 2.15f + 1.1f * (1.0f - std::exp (-0.85f / 1.1f)), 1.0e-6f);
    // The curve approaches 2.15 + 1.1 = 3.25 without reaching it; a gain of 10 lands at about
    // 3.249.
    EXPECT_LT (compressedGain (10.0f), 3.25f);
    EXPECT_GT (compressedGain (10.0f), 3.24f);

    const auto plot = layoutResponsePlot (responseDisplayBounds);
    EXPECT_FLOAT_EQ (plot.yForGain (0.0f), plot.baseline);
    // For a gain this large the exponential vanishes, so the point sits on the plot's top edge,
    // 3.25 units above the baseline.
    EXPECT_FLOAT_EQ (plot.yForGain (1.0e6f), plot.area.getY());
    EXPECT_FLOAT_EQ (plot.xForPoint (0), plot.area.getX());
    // Points are numbered 0 to 220, so the last index, not the point count, marks the right edge.
    EXPECT_FLOAT_EQ (plot.xForPoint (220), plot.area.getRight());
}

TEST (ResponseGeometry, PlotSitsInsideTheDisplayMargins)
{
    const auto& d = responseDisplayBounds;
    const auto plot = layoutResponsePlot (d);
    // Worked for a display 400 high with its top at 0: the plot runs from 50 to 340, the baseline
    // is at 311 and one unit of gain is 261 / 3.25, about 80.3 pixels.
    const auto innerTop = d.getY() + 0.09f * d.getHeight();
    const auto innerHeight = d.getHeight() - 0.18f * d.getHeight();

    EXPECT_NEAR (plot.area.getX(), d.getX() + 0.068f * d.getWidth(), 1.0e-3f);
    EXPECT_NEAR (plot.area.getWidth(), d.getWidth() * (1.0f - 0.136f), 1.0e-3f);
    EXPECT_NEAR (plot.area.getY(), innerTop + 0.035f * d.getHeight(), 1.0e-3f);
    EXPECT_NEAR (plot.area.getBottom(), innerTop + innerHeight - 0.06f * d.getHeight(), 1.0e-3f);
    EXPECT_NEAR (plot.baseline, plot.area.getBottom() - 0.1f * plot.area.getHeight(), 1.0e-3f);
    EXPECT_NEAR (plot.unit, (plot.baseline - plot.area.getY()) / 3.25f, 1.0e-4f);

    // Without a size the unit is zero and the baseline meets the top edge, so a gain of 2 must
    // land there too.
    const auto empty = layoutResponsePlot ({ 10.0f, 10.0f, 0.0f, 0.0f });
    EXPECT_TRUE (empty.area.isEmpty());
    EXPECT_FLOAT_EQ (empty.yForGain (2.0f), empty.area.getY());
}

TEST (ResponseGeometry, StrongestAttackIsDrawnCompressedWithinThePlot)
{
    auto settings = defaultGraphSettings();
    settings[attackIndex] = 12.0f;
    settings[sensitivityIndex] = 100.0f;
    settings[modeIndex] = 1.0f;
    settings[focusIndex] = 2.0f;
    settings[punchIndex] = 0.0f;
    settings[clipIndex] = 0.0f;

    const auto curves = computeResponseCurves (settings);
    // The gain of 13.992 dB is a factor of about 5, which lifts the first point to about 5.65, far
    // into the compressed part of the axis.
    EXPECT_GT (curves.shaped.front(), 2.15f);

    const auto plot = layoutResponsePlot (responseDisplayBounds);
    const auto y = plot.yForGain (curves.shaped.front());
    EXPECT_GE (y, plot.area.getY());
    // Screen y grows downwards, so a smaller y means the point is drawn above the end of the
    // linear part.
    EXPECT_LT (y, plot.baseline - 2.15f * plot.unit);
    EXPECT_FALSE (findDifferenceRegions (toScreen (curves, plot)).boost.isEmpty());
}

// A processor whose parameter state has only some of the ids.
class PartialProcessor : public juce::AudioProcessor
{
public:
    // The layout function is static because it is called while the parameters member is still
    // being constructed.
    PartialProcessor() : parameters (*this, nullptr, "PARAMETERS", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout result;
        result.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "attack", 1 }, "Attack", -12.0f, 12.0f, 7.5f));
        // Focus and power are float parameters here so that they can hold the halfway values 1.5
        // and 0.5, which the rounding test needs.
        result.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "focus", 1 }, "Focus", 0.0f, 2.0f, 1.5f));
        result.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "power", 1 }, "Power", 0.0f, 1.0f, 0.5f));
        return result;
    }

    using AudioProcessor::processBlock;

    // The overrides from here on do nothing useful; they exist so that the abstract base can be
    // instantiated around the parameter state.
    const juce::String getName() const override { return "Partial"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};

TEST (GraphSettingsSnapshot, ReadsThePlainValuesOfTheProcessor)
{
    VantrelAudioProcessor processor;
    // Ties the defaults used by the other tests to those of the real processor: changing one
    // without the other fails here.
    EXPECT_EQ (makeGraphSettings (processor.getPlainValues().read()), defaultGraphSettings());

    processor.setParamValue ("attack", -7.25f);
    processor.setParamValue ("clip", 62.5f);
    processor.setParamValue ("focus", 2.0f);
    processor.setParamValue ("mode", 0.0f);
    processor.setParamValue ("power", 0.0f);

    const auto settings = makeGraphSettings (processor.getPlainValues().read());
    EXPECT_FLOAT_EQ (settings[attackIndex], -7.25f);
    EXPECT_FLOAT_EQ (settings[clipIndex], 62.5f);
    // Choices and switches are compared exactly because the snapshot holds them as whole numbers.
    EXPECT_EQ (settings[focusIndex], 2.0f);
    EXPECT_EQ (settings[modeIndex], 0.0f);
    EXPECT_EQ (settings[powerIndex], 0.0f);
}

// Moving any parameter to its other end changes the snapshot, and so redraws the display,
// but for the output gain and what is heard, which it does not draw.
TEST (GraphSettingsSnapshot, EveryParameterButOutputAndListenChangesIt)
{
    // Values and table share one index, so entry k of both belongs to the same parameter.
    PlainValues defaults {};
    for (size_t k = 0; k < defaults.size(); ++k)
        defaults[k] = parameterTable[k].defaultValue;
    const auto base = makeGraphSettings (defaults);

    for (size_t k = 0; k < defaults.size(); ++k)
    {
        const auto& definition = parameterTable[k];
        auto moved = defaults;
        // Goes to the maximum unless the default is already there, so the value really moves as
        // long as the parameter has a range.
        moved[k] = definition.defaultValue == definition.maximum ? definition.minimum : definition.maximum;
        const auto ignored = k == outputIndex || k == listenIndex;
        // Checks both directions: the two ignored parameters must leave the snapshot equal and the
        // others must change it. A new parameter that the snapshot leaves out fails until it is
        // added to the exceptions.
        EXPECT_EQ (makeGraphSettings (moved) == base, ignored) << definition.id;
    }
}

TEST (GraphSettingsSnapshot, MissingIdsReadAsZeroAndChoicesRoundHalfAway)
{
    PartialProcessor processor;
    const auto settings = makeGraphSettings (PlainValueReader (processor.parameters).read());
    // Attack is continuous, so its 7.5 comes through unrounded.
    EXPECT_FLOAT_EQ (settings[attackIndex], 7.5f);
    EXPECT_EQ (settings[focusIndex], 2.0f);
    // 0.5 tells the rounding rules apart: half away from zero gives 1, half to even would give 0.
    // The 1.5 of focus gives 2 either way.
    EXPECT_EQ (settings[powerIndex], 1.0f);

    // These are the six snapshot fields for which the partial processor has no parameter.
    for (const auto missing : { settings[sustainIndex], settings[sensitivityIndex], settings[punchIndex], settings[clipIndex], settings[mixIndex], settings[modeIndex] })
        EXPECT_EQ (missing, 0.0f);
}
} // namespace
} // namespace vantrel::testing
