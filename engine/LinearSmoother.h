#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel
{
// A linear ramp towards a target, advanced once per sample by adding a fixed
// step, so that it accumulates exactly like a per-sample `current += step`.
// Audio thread only; never allocates.
class LinearSmoother
{
public:
    // Ramp length in samples: floor (sampleRate * seconds). Jumps to the target.
    void reset (double sampleRate, double rampSeconds) noexcept
    {
        rampSteps = (int) std::floor (rampSeconds * sampleRate);
        setCurrentAndTarget (target);
    }

    void setCurrentAndTarget (float value) noexcept
    {
        current = target = value;
        remaining = 0;
    }

    // A target equal to the current one within float tolerance changes nothing.
    void setTarget (float newTarget) noexcept
    {
        if (approximatelyEqual (newTarget, target))
            return;

        if (rampSteps <= 0)
        {
            setCurrentAndTarget (newTarget);
            return;
        }

        target = newTarget;
        remaining = rampSteps;
        step = (target - current) / (float) rampSteps;
    }

    // Writes the next n values: each adds the step, and the last step of a ramp
    // lands exactly on the target, which then holds.
    void fill (float* destination, int n) noexcept
    {
        int i = 0;

        if (remaining > 0)
        {
            // Locals: the destination could alias the members as far as the compiler knows.
            const auto adds = std::min (n, remaining - 1);
            auto value = current;
            const auto increment = step;
            for (; i < adds; ++i)
                destination[i] = (value += increment);

            current = value;

            remaining -= adds;
            if (i < n)
                setCurrentAndTarget (target); // the last step lands exactly on the target
        }

        std::fill (destination + i, destination + n, target);
    }

    bool isRamping() const noexcept { return remaining > 0; }
    // The last value written, or the target while it holds.
    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }

private:
    static bool approximatelyEqual (float a, float b) noexcept
    {
        const auto difference = std::abs (a - b);
        return difference <= std::numeric_limits<float>::min()
            || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

    float current = 0.0f, target = 0.0f, step = 0.0f;
    int remaining = 0, rampSteps = 0;
};
} // namespace vantrel
