#pragma once

#include "engine/PluginProcessor.h"

#include <array>
#include <functional>
#include <string>

namespace vantrel::testing
{
// What a host's listener hears of one action, per parameter: "b" a gesture's begin, "v" a
// value, "e" its end; and the plain values before and after it. Message thread.
struct HeardAction
{
    PlainValues before {}, after {};
    std::array<std::string, numParameters> heard;

    bool moved (size_t parameter) const noexcept { return before[parameter] != after[parameter]; }
};

inline HeardAction hearAction (VantrelAudioProcessor& processor, const std::function<void()>& action)
{
    struct Record : juce::AudioProcessorListener
    {
        explicit Record (HeardAction& into) : result (into) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { result.heard[(size_t) index] += 'v'; }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { result.heard[(size_t) index] += 'b'; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { result.heard[(size_t) index] += 'e'; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        HeardAction& result;
    };

    HeardAction result;
    result.before = processor.getPlainValues().read();
    Record record (result);
    processor.addListener (&record);
    action();
    processor.removeListener (&record);
    result.after = processor.getPlainValues().read();
    return result;
}
} // namespace vantrel::testing
