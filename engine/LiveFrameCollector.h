#pragma once

#include "KernelBlock.h"
#include "LiveFrames.h"

namespace vantrel
{
// Sums what is heard into a frame every frameSeconds of audio, with the gain the shaping
// applies and whether a hit began in it, and queues the frames for the live view.
// prepare() allocates nothing and may run on any thread that prepares the shaper; collect()
// and reset() run on the audio thread; the queue's consumer may be any one thread.
class LiveFrameCollector
{
public:
    static constexpr double frameSeconds = 0.002;
    // A hit is marked when the transient amount rises through the first value, and the next
    // only once it has fallen below the second.
    static constexpr float onsetAmount = 0.5f;
    static constexpr float rearmAmount = 0.25f;

    void prepare (double sampleRate) noexcept;
    // Drops the frame being summed and arms the onset; frames already queued stay.
    void reset() noexcept;
    void useSummer (FrameSummer frameSummer) noexcept { summer = frameSummer; }
    // Whether the frames from now on were compared rather than heard.
    void markCompared (bool isCompared) noexcept { compared = isCompared; }

    // A shaped chunk at the host's rate, its controls and its transient amount in `fast`.
    void collect (const KernelBlock& block) noexcept;

    LiveFrameQueue& getFrames() noexcept { return frames; }
    int getFrameLength() const noexcept { return frameLength; }

private:
    void finishFrame (const KernelBlock& block, int lastSample) noexcept;

    // The frame being summed: how far it has come, and its sums so far.
    struct Accumulator
    {
        float inputPeak = 0.0f, outputPeak = 0.0f, amountSum = 0.0f, amountPeak = 0.0f;
        int amountCount = 0;
    };

    FrameSummer summer = sumFrameBaseline;
    int frameLength = 1, frameFill = 0;
    Accumulator pending;
    bool onsetArmed = true;
    bool compared = false;
    LiveFrameQueue frames;
};
} // namespace vantrel
