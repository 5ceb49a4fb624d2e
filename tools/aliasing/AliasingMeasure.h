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

// The energy outside the harmonics of `fundamentalHz` relative to the fundamental's, in
// dB, over the first fftSize samples of `samples` through a Blackman window. DC and the
// lowest bins are left out. `fundamentalHz` should come from binCentredFrequency;
// elsewhere the window's sidelobes alone measure about -58 dB.
double inharmonicLevelDb (const float* samples, double fundamentalHz, double sampleRate);

// HQ is to bring every row that Standard leaves above this down to it or below.
inline constexpr double hqGoalDb = -90.0;

// What a row's two measures, in dB as inharmonicLevelDb gives them, say of HQ.
struct HqVerdict
{
    bool missesGoal = false;        // Standard above the goal and HQ above it too
    bool worseThanStandard = false; // HQ adds more than Standard
};
HqVerdict judgeHq (double standardDb, double hqDb);
} // namespace vantrel::aliasing
