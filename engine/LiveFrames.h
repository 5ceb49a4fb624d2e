#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace vantrel
{
// What the signal path did over a few milliseconds, for the editor's live view.
struct LiveFrame
{
    float inputPeak = 0.0f;  // linear, the larger of the channels
    float outputPeak = 0.0f; // of what is heard
    float gain = 1.0f;       // linear: the gain the shaping applied, at the frame's mean transient amount
    bool onset = false;      // a hit was detected in the frame
    bool compared = false;   // the level-matched dry input was heard instead
};

// A wait-free queue of frames from one producer (the audio thread) to one consumer
// (the message thread). Made once with its whole capacity; a full queue drops new
// frames rather than wait, which only an editor that stopped reading lets happen.
class LiveFrameQueue
{
public:
    static constexpr std::uint32_t capacity = 4096; // a power of two: about 8 s of frames

    bool push (const LiveFrame& frame) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        if (write - readIndex.load (std::memory_order_acquire) == capacity)
            return false;

        frames[write & (capacity - 1)] = frame;
        writeIndex.store (write + 1, std::memory_order_release);
        return true;
    }

    bool pop (LiveFrame& frame) noexcept
    {
        const auto read = readIndex.load (std::memory_order_relaxed);
        if (read == writeIndex.load (std::memory_order_acquire))
            return false;

        frame = frames[read & (capacity - 1)];
        readIndex.store (read + 1, std::memory_order_release);
        return true;
    }

private:
    std::vector<LiveFrame> frames = std::vector<LiveFrame> (capacity);
    alignas (64) std::atomic<std::uint32_t> writeIndex { 0 };
    alignas (64) std::atomic<std::uint32_t> readIndex { 0 };
};

static_assert (std::atomic<std::uint32_t>::is_always_lock_free);
} // namespace vantrel
