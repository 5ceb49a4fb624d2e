#pragma once

#include <juce_events/juce_events.h>

// JUCE's own step of its message loop on Linux, which no header declares: dispatches one
// queued message, or returns false when none is waiting.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace vantrel::testing
{
// Runs the messages queued so far and those they queue in turn (a button's click, the
// end of a modal state, a repaint), without waiting for any that are not queued yet.
inline void runQueuedMessages()
{
    for (int round = 0; round < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++round)
    {
    }
}

// Runs messages as they come until `done` holds, for at most `milliseconds`; says whether it held.
template <typename Condition>
bool runMessagesUntil (Condition&& done, int milliseconds = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    for (runQueuedMessages(); ! done(); runQueuedMessages())
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
    return true;
}
} // namespace vantrel::testing
