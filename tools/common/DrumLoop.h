#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace vantrel
{
// A synthesised stereo drum loop (kick, snare, hats, a bass note) at 120 BPM,
// normalised to the given peak, full scale unless told. Deterministic for a given
// rate and length, so that tests, benchmarks and the demo render hear the same material.
inline juce::AudioBuffer<float> makeDrumLoop (double sampleRate, double seconds, float peak = 1.0f)
{
    const auto numSamples = (int) std::lround (seconds * sampleRate);
    juce::AudioBuffer<float> loop (2, numSamples);
    loop.clear();

    juce::Random random (20261230);
    const auto sixteenth = 60.0 / 120.0 / 4.0;
    const auto twoPi = juce::MathConstants<double>::twoPi;

    const auto addHit = [&] (double start, double length, float panLeft, float panRight, auto&& voice)
    {
        const auto first = (int) (start * sampleRate);
        const auto last = std::min (numSamples, first + (int) (length * sampleRate));
        for (int i = first; i < last; ++i)
        {
            const auto value = (float) voice ((i - first) / sampleRate);
            loop.addSample (0, i, value * panLeft);
            loop.addSample (1, i, value * panRight);
        }
    };

    for (int step = 0; step * sixteenth < seconds; ++step)
    {
        const auto start = step * sixteenth;
        const auto beat = step % 16;

        if (beat == 0 || beat == 8 || beat == 10)
            addHit (start, 0.45, 1.0f, 1.0f, [&] (double t)
            {
                // Pitch falls from 158 Hz to 48 Hz: the phase is the integral of 48 + 110 e^(-t / 30 ms).
                const auto phase = twoPi * (48.0 * t + 110.0 * 0.03 * (1.0 - std::exp (-t / 0.03)));
                return 0.9 * std::sin (phase) * std::exp (-t / 0.18) + 0.3 * std::exp (-t / 0.002);
            });

        if (beat == 4 || beat == 12)
            addHit (start, 0.3, 0.85f, 1.0f, [&] (double t)
            {
                const auto noise = random.nextDouble() * 2.0 - 1.0;
                return (0.45 * std::sin (twoPi * 185.0 * t) * std::exp (-t / 0.05) + 0.5 * noise * std::exp (-t / 0.09));
            });

        addHit (start, 0.06, 1.0f, 0.6f, [&, previous = 0.0] (double t) mutable
        {
            const auto noise = random.nextDouble() * 2.0 - 1.0;
            const auto bright = noise - previous;
            previous = noise;
            return (beat % 2 == 0 ? 0.22 : 0.12) * bright * std::exp (-t / 0.015);
        });

        if (beat == 2 || beat == 6 || beat == 14)
            addHit (start, 0.25, 0.9f, 0.9f, [&] (double t)
            {
                return 0.35 * std::sin (twoPi * 55.0 * t) * (1.0 - std::exp (-t / 0.005)) * std::exp (-t / 0.12);
            });
    }

    const auto loudest = loop.getMagnitude (0, numSamples);
    if (loudest > 0.0f)
        loop.applyGain (peak / loudest);

    return loop;
}
} // namespace vantrel
