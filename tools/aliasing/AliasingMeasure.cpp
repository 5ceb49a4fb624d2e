#include "AliasingMeasure.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vantrel::aliasing
{
namespace
{
constexpr int numBins = fftSize / 2 + 1;
// The periodic Blackman window's main lobe spans two bins each side of a bin-centred tone;
// one more holds what slow settling smears around it.
constexpr int lobeHalfWidth = 3;

// Periodic rather than JUCE's symmetric form: only then are the window's zeros exactly on
// the bins beside a bin-centred tone.
std::vector<float> blackmanWindow()
{
    std::vector<float> window ((size_t) fftSize);
    for (int n = 0; n < fftSize; ++n)
    {
        const auto phase = juce::MathConstants<double>::twoPi * n / fftSize;
        window[(size_t) n] = (float) (0.42 - 0.5 * std::cos (phase) + 0.08 * std::cos (2.0 * phase));
    }
    return window;
}

std::vector<double> powerSpectrum (const float* samples)
{
    const auto window = blackmanWindow();
    std::vector<float> data ((size_t) fftSize * 2, 0.0f);
    for (int n = 0; n < fftSize; ++n)
        data[(size_t) n] = samples[n] * window[(size_t) n];

    juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data(), true);

    std::vector<double> power ((size_t) numBins);
    for (int bin = 0; bin < numBins; ++bin)
        power[(size_t) bin] = (double) data[(size_t) bin] * data[(size_t) bin];
    return power;
}

// Takes the energy of the bins around `centre` out of `power` and returns it.
double takeLobe (std::vector<double>& power, int centre)
{
    double energy = 0.0;
    for (int bin = std::max (0, centre - lobeHalfWidth); bin <= std::min (numBins - 1, centre + lobeHalfWidth); ++bin)
        energy += std::exchange (power[(size_t) bin], 0.0);
    return energy;
}
} // namespace

double binCentredFrequency (double hz, double sampleRate)
{
    return std::round (hz * fftSize / sampleRate) * sampleRate / fftSize;
}

double audioBandEdge (double sampleRate)
{
    return std::min (20000.0, 0.45 * sampleRate);
}

InharmonicLevels inharmonicLevels (const float* samples, double fundamentalHz, double sampleRate)
{
    auto power = powerSpectrum (samples);
    const auto binOf = [=] (double hz) { return (int) std::lround (hz * fftSize / sampleRate); };

    takeLobe (power, 0);
    const auto fundamental = takeLobe (power, binOf (fundamentalHz));
    for (auto harmonic = 2.0 * fundamentalHz; harmonic < sampleRate / 2.0; harmonic += fundamentalHz)
        takeLobe (power, binOf (harmonic));

    const auto audioBins = (size_t) binOf (audioBandEdge (sampleRate));
    double whole = 0.0, audio = 0.0;
    for (size_t bin = 0; bin < power.size(); ++bin)
    {
        whole += power[bin];
        audio += bin < audioBins ? power[bin] : 0.0;
    }

    // A floor far below anything the float samples can show keeps silence finite.
    const auto toDb = [fundamental] (double energy) { return 10.0 * std::log10 (std::max (energy / fundamental, 1.0e-30)); };
    return { toDb (whole), toDb (audio) };
}

Verdict judge (double standardDb, double qualityDb, double goalDb)
{
    return { standardDb > goalDb && qualityDb > goalDb, qualityDb > standardDb };
}
} // namespace vantrel::aliasing
