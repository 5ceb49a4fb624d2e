/*
 * Splits each sample into a transient and a sustain part by comparing a fast and a slow envelope,
 * gives each part its own gain, then adds punch, clipping, mix and output gain. Call prepare
 * before process: it clears the filters and envelopes and sets their coefficients and the
 * smoothers. That state carries over from one process call to the next, so with unchanged
 * parameters the block size does not alter the output.
 */
#pragma once

#include "engine/Parameters.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

namespace vantrel::reference
{
// The transient shaper written out sample by sample, straight from its description,
// in the sample type T: with float it is the plain transcription that the engine
// must match, with double it is the exact-arithmetic reference. Slow on purpose.
template <typename T>
class ScalarTransientShaper
{
public:
    using Plain = PlainValues;

    void prepare (double sampleRate, const Plain& plain)
    {
        rate = sampleRate;
        for (int ch = 0; ch < 2; ++ch)
        {
            low[ch].coefficients = Coefficients::makeLowPass (sampleRate, T (220));
            high[ch].coefficients = Coefficients::makeHighPass (sampleRate, T (2400));
            low[ch].reset();
            high[ch].reset();
            fast[ch] = slow[ch] = 0;
        }

        // Seconds, one row per mode: fast rise, fast fall, slow rise, slow fall. At 48 kHz 0.0006
        // s is 28.8 samples, a coefficient of exp(-1/28.8), about 0.966.
        const float times[3][4] { { 0.0006f, 0.014f, 0.016f, 0.12f },
                                  { 0.0003f, 0.012f, 0.034f, 0.24f },
                                  { 0.0012f, 0.03f, 0.045f, 0.32f } };
        for (int m = 0; m < 3; ++m)
            for (int k = 0; k < 4; ++k)
                coeffs[m][k] = (T) std::exp (-1.0 / std::max (1.0, (double) times[m][k] * sampleRate));

        // Ramp lengths in seconds. Their order, that of converted() and the smoother indices read
        // in process() must agree.
        const double ramps[numSmoothers] { 0.02, 0.02, 0.03, 0.03, 0.03, 0.03, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02 };
        const auto values = converted (plain);
        for (int k = 0; k < numSmoothers; ++k)
        {
            smoothers[k].reset (sampleRate, ramps[k]);
            smoothers[k].setCurrentAndTargetValue (values[(size_t) k]);
        }
    }

    // Works in place on at most two channels, as there are filters and envelopes for two.
    void process (T* const* channels, int numChannels, int numSamples, const Plain& plain)
    {
        const auto values = converted (plain);
        for (int k = 0; k < numSmoothers; ++k)
            smoothers[k].setTargetValue (values[(size_t) k]);

        const auto m = choiceIndex (plain[modeIndex]);
        const auto focus = choiceIndex (plain[focusIndex]);
        const T sensitivityScale[3] { T (1.1f), T (1.25f), T (0.86f) };
        inputPeak = outputPeak = {};

        for (int i = 0; i < numSamples; ++i)
        {
            // Read once per sample, outside the channel loop, so both channels get the same values
            // and stereo does not ramp twice as fast.
            const T A = smoothers[0].getNextValue(), S = smoothers[1].getNextValue();
            const T s = smoothers[2].getNextValue(), p = smoothers[3].getNextValue();
            const T c = smoothers[4].getNextValue(), mix = smoothers[5].getNextValue();
            const T g = smoothers[6].getNextValue(), wp = smoothers[7].getNextValue();
            // The weights of the output, the delta, the transient and the sustain heard.
            const T wo = smoothers[8].getNextValue(), wd = smoothers[9].getNextValue();
            const T wt = smoothers[10].getNextValue(), ws = smoothers[11].getNextValue();

            const T sensGain = T (1.35) * s + T (0.35);
            const T punchShape = T (0.78) - T (0.08) * p;
            // Reaches 1 at p = 0.05, so punch fades in from zero although its depth starts at
            // 0.35.
            const T punchFade = std::min (T (1), T (20) * p);
            const T punchDepth = T (0.35) * p + T (0.35);
            const T clipDrive = T (4) * c + T (1);
            const T clipNorm = std::max (std::tanh (clipDrive), T (0.001));

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const T x = channels[ch][i];
                const T lo = low[ch].processSample (x);
                const T hi = high[ch].processSample (x);
                // Only the detector hears this filtered signal. Both filters run whatever the
                // focus, so their state is current when it changes.
                const T d = focus == 0 ? lo : focus == 2 ? hi : T (0.25) * hi + (T (0.55) * x + T (0.2) * (x - lo));
                const T e = std::abs (d);

                const T fastCoeff = e > fast[ch] ? coeffs[m][0] : coeffs[m][1];
                const T slowCoeff = e > slow[ch] ? coeffs[m][2] : coeffs[m][3];
                // Keeps the coefficient's share of the distance to e: from 0 towards 1 with 0.9
                // gives 0.1.
                fast[ch] = e + fastCoeff * (fast[ch] - e);
                slow[ch] = e + slowCoeff * (slow[ch] - e);

                // Dividing by the fast envelope makes this depend on shape rather than level, and
                // 0.0001 avoids 0/0 in silence. Before the gains, equal envelopes of 1 give about
                // 0.12, and a hit with the slow one still near 0 gives almost 1.
                const T t = std::max (fast[ch] - T (0.88) * slow[ch], T (0)) / (fast[ch] + T (0.0001)) * sensGain * sensitivityScale[m];
                const T a = juce::jlimit (T (0), T (1), t);
                const T w = juce::jlimit (T (0), T (1), T (1) - a * punchShape);

                // The two parts add up to x, so with both gains at 0 dB y starts out as x.
                const T xt = x * a;
                const T xs = x - xt;
                const T attackGain = juce::Decibels::decibelsToGain (A * a);
                const T sustainGain = juce::Decibels::decibelsToGain (S * w);
                T y = xt * attackGain + xs * sustainGain;

                if (p > 0)
                {
                    const T k = T (1) + T (3.2) * p * a;
                    // Adds the difference between the saturated and the plain transient; dividing
                    // by tanh(k) maps a full-scale 1 to 1.
                    y = y + (std::tanh (k * xt) / std::max (std::tanh (k), T (0.001)) - xt) * punchDepth * punchFade;
                }

                if (c > T (0.0001))
                    y = y + c * (std::tanh (clipDrive * y) / clipNorm - y);

                const T mixed = x + mix * (y - x);
                const T shaped = x + wp * (mixed * g - x);
                // The transient and sustain feeds leave out punch, clip and mix. At wp = 0 they
                // equal x, as shaped does, and the delta is silent.
                const T transient = x + wp * (xt * attackGain * g - x);
                const T sustain = x + wp * (xs * sustainGain * g - x);
                const T out = wo * shaped + wd * (shaped - x) + wt * transient + ws * sustain;
                channels[ch][i] = out;

                if (ch < 2)
                {
                    inputPeak[(size_t) ch] = std::max (inputPeak[(size_t) ch], std::abs (x));
                    outputPeak[(size_t) ch] = std::max (outputPeak[(size_t) ch], std::abs (out));
                }
            }
        }
    }

    std::array<T, 2> inputPeak {}, outputPeak {};

private:
    using Coefficients = juce::dsp::IIR::Coefficients<T>;

    static constexpr int numSmoothers = 12;

    static std::array<T, numSmoothers> converted (const Plain& plain)
    {
        const auto listen = choiceIndex (plain[listenIndex], 4);
        // Output becomes a linear gain here and ramps as one, while attack and sustain ramp in
        // decibels. The last four are weights with a single 1, so changing what is heard
        // crossfades.
        return { T (plain[attackIndex]), T (plain[sustainIndex]),
                 T (plain[sensitivityIndex]) * T (0.01), T (plain[punchIndex]) * T (0.01),
                 T (plain[clipIndex]) * T (0.01), T (plain[mixIndex]) * T (0.01),
                 juce::Decibels::decibelsToGain (T (plain[outputIndex])),
                 plain[powerIndex] >= 0.5f ? T (1) : T (0),
                 T (listen == 0), T (listen == 1), T (listen == 2), T (listen == 3) };
    }

    double rate = 44100.0;
    juce::dsp::IIR::Filter<T> low[2], high[2];
    T fast[2] {}, slow[2] {};
    T coeffs[3][4] {};
    juce::SmoothedValue<T, juce::ValueSmoothingTypes::Linear> smoothers[numSmoothers];
};
} // namespace vantrel::reference
