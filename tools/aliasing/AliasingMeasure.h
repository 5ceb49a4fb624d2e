#pragma once

namespace vantrel::aliasing
{
// How much of a rendered sine is neither its fundamental nor a harmonic: what folding
// around Nyquist adds, which sounds unrelated to the note. Allocates; offline use only.

inline constexpr int fftOrder = 16;
inline constexpr int fftSize = 1 << fftOrder;

// The frequency nearest `hz` that completes a whole number of cycles in fftSize samples.
// Its harmonics and their aliases then all fall on bin centres, where the window leaks
// nothing into the bins between, so the measure's floor is set by rounding alone.
double binCentredFrequency (double hz, double sampleRate);

// Where the audio band ends: 20 kHz, or 0.45 of a lower rate. What folds above it is not heard.
double audioBandEdge (double sampleRate);

struct InharmonicLevels
{
    double wholeBandDb = 0.0, audioBandDb = 0.0;
};

// The energy outside the harmonics of `fundamentalHz` relative to the fundamental's, in
// dB, over the first fftSize samples of `samples` through a Blackman window: up to Nyquist,
// and up to audioBandEdge. DC and the lowest bins are left out. `fundamentalHz` should come
// from binCentredFrequency; elsewhere the window's sidelobes alone measure about -58 dB.
InharmonicLevels inharmonicLevels (const float* samples, double fundamentalHz, double sampleRate);

// What a row's audio-band measures, in dB, say of a quality against Standard and its goal.
struct Verdict
{
    bool missesGoal = false;        // Standard above the goal and the quality above it too
    bool worseThanStandard = false; // the quality adds more than Standard
};
Verdict judge (double standardDb, double qualityDb, double goalDb);
} // namespace vantrel::aliasing
