/*
 * Cuts the stream of shaped chunks into fixed-length frames and queues a summary of each.
 * collect() carries a partly filled frame over from one chunk to the next, and finishFrame() turns
 * its sums into one queued frame, then clears them. prepare() sets the frame length, which is one
 * sample until then.
 */
#include "LiveFrameCollector.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
void LiveFrameCollector::prepare (double sampleRate) noexcept
{
    frameLength = std::max (1, (int) std::lround (frameSeconds * sampleRate));
    reset();
}

void LiveFrameCollector::reset() noexcept
{
    frameFill = 0;
    pending = {};
    onsetArmed = true;
}

void LiveFrameCollector::collect (const KernelBlock& block) noexcept
{
    for (int start = 0; start < block.numSamples;)
    {
        // Stops at the frame's end or the chunk's, whichever comes first, so frameFill lands
        // exactly on frameLength: with 90 of 96 filled, a 64-sample chunk is taken as 6, then 58.
        const auto end = std::min (block.numSamples, start + frameLength - frameFill);
        const auto sums = summer (block, start, end);
        pending.inputPeak = std::max (pending.inputPeak, sums.inputPeak);
        pending.outputPeak = std::max (pending.outputPeak, sums.outputPeak);
        pending.amountPeak = std::max (pending.amountPeak, sums.amountPeak);
        pending.amountSum += sums.amountSum;
        pending.amountCount += (end - start) * block.numChannels;

        frameFill += end - start;
        if (frameFill == frameLength)
            finishFrame (block, end - 1);
        start = end;
    }
}

// The gain stage's gain for a steady transient amount, with the controls where the frame ends.
void LiveFrameCollector::finishFrame (const KernelBlock& block, int lastSample) noexcept
{
    const auto control = [&block, lastSample] (ShaperControl c) { return *block.control (c).at (lastSample); };
    const auto a = pending.amountSum / (float) std::max (1, pending.amountCount);
    const auto w = std::clamp (1.0f - a * (KernelBlock::punchShapeBase - KernelBlock::punchShapeSlope * control (punchControl)),
                               0.0f, 1.0f);
    // With a = 0.5, punch 0, attack 6 and sustain 0, shaped is 0.5 * 1.41 + 0.5, about 1.21.
    const auto shaped = a * std::pow (10.0f, 0.05f * control (attackControl) * a)
                      + (1.0f - a) * std::pow (10.0f, 0.05f * control (sustainControl) * w);
    const auto mixed = 1.0f + control (mixControl) * (shaped - 1.0f);
    const auto gain = 1.0f + control (powerControl) * (mixed * control (outputGainControl) - 1.0f);

    // A peak between the two thresholds leaves the arming as it was, so a wavering hit is marked
    // once.
    const auto onset = onsetArmed && pending.amountPeak >= onsetAmount;
    if (onset)
        onsetArmed = false;
    else if (pending.amountPeak < rearmAmount)
        onsetArmed = true;

    frames.push ({ pending.inputPeak, pending.outputPeak, std::isfinite (gain) ? gain : 1.0f, onset, compared });
    pending = {};
    frameFill = 0;
}
} // namespace vantrel
