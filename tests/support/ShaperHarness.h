/*
 * Runs the engine's shaper and the scalar reference over one signal so that their outputs can be
 * compared sample by sample. Both runs go through runBlocks, which cuts a copy of the signal into
 * blocks and hands each to a callback with its number. An Automation turns that number into plain
 * values, and those of block 0 also go to prepare before any audio. maxAbsDifference reduces two
 * outputs to one figure.
 */
#pragma once

#include "engine/Parameters.h"
#include "engine/TransientShaper.h"
#include "reference/ScalarTransientShaper.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

namespace vantrel::testing
{
using Plain = PlainValues;

// Works on its own copy, so one base set can serve many cases; if an index is listed twice, the
// later value wins.
inline Plain withValues (Plain plain, std::initializer_list<std::pair<ParameterIndex, float>> values)
{
    for (const auto& [index, value] : values)
        plain[(size_t) index] = value;
    return plain;
}

// Plain values as a function of the block number, so that a run can move
// parameters between blocks.
using Automation = std::function<Plain (int block)>;

inline Automation constantly (Plain plain)
{
    return [plain] (int) { return plain; };
}

// Runs `signal` through a processing function block by block; returns the output.
template <typename Sample, typename ProcessBlock>
juce::AudioBuffer<Sample> runBlocks (const juce::AudioBuffer<float>& signal, int blockSize, ProcessBlock&& processBlock)
{
    // The copy has the run's sample type and is processed in place, leaving the caller's signal
    // ready for the next run.
    juce::AudioBuffer<Sample> buffer (signal.getNumChannels(), signal.getNumSamples());
    for (int ch = 0; ch < signal.getNumChannels(); ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            buffer.setSample (ch, i, (Sample) signal.getSample (ch, i));

    std::vector<Sample*> pointers ((size_t) buffer.getNumChannels());
    int block = 0;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize, ++block)
    {
        // The last block holds what is left: 1000 samples in blocks of 300 give 300, 300, 300 and
        // 100. A blockSize of zero would never advance `start`.
        const auto n = std::min (blockSize, buffer.getNumSamples() - start);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            pointers[(size_t) ch] = buffer.getWritePointer (ch, start);
        processBlock (pointers.data(), buffer.getNumChannels(), n, block);
    }
    return buffer;
}

// announcedBlockSize is what prepare is told and blockSize what process gets, so a test can make
// the two differ.
inline juce::AudioBuffer<float> runShaper (TransientShaper& shaper, const juce::AudioBuffer<float>& signal, double sampleRate,
                                           int blockSize, int announcedBlockSize, const Automation& automation)
{
    shaper.prepare (sampleRate, announcedBlockSize, makeShaperTargets (automation (0)));
    return runBlocks<float> (signal, blockSize, [&] (float* const* channels, int numChannels, int n, int block)
    {
        shaper.process (channels, numChannels, n, makeShaperTargets (automation (block)));
    });
}

template <typename Sample>
juce::AudioBuffer<Sample> runReference (const juce::AudioBuffer<float>& signal, double sampleRate, int blockSize,
                                        const Automation& automation)
{
    reference::ScalarTransientShaper<Sample> shaper;
    shaper.prepare (sampleRate, automation (0));
    return runBlocks<Sample> (signal, blockSize, [&] (Sample* const* channels, int numChannels, int n, int block)
    {
        shaper.process (channels, numChannels, n, automation (block));
    });
}

// The loops follow a's shape, so b needs at least as many channels and samples.
template <typename A, typename B>
double maxAbsDifference (const juce::AudioBuffer<A>& a, const juce::AudioBuffer<B>& b)
{
    double largest = 0.0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs ((double) a.getSample (ch, i) - (double) b.getSample (ch, i)));
    return largest;
}
} // namespace vantrel::testing
