#pragma once

#include "support/MessageLoop.h"
#include "engine/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
// The panel's controls are found as a user would find them: by their accessible titles.
template <typename ComponentType>
ComponentType& findControl (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
        if (auto* control = dynamic_cast<ComponentType*> (child); control != nullptr && control->getTitle() == title)
            return *control;

    ADD_FAILURE() << "no control titled " << title;
    throw std::runtime_error ("missing control");
}

inline float rawValue (VantrelAudioProcessor& processor, const char* id)
{
    return processor.getParameterState().getRawParameterValue (id)->load();
}

inline void tick (VantrelGUI& panel)
{
    static_cast<juce::Timer&> (panel).timerCallback();
}

inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                                    juce::ModifierKeys mods = {}, int clicks = 1)
{
    // Each event a millisecond after the last: JUCE drops wheel events that share a time as duplicates.
    static juce::int64 milliseconds = juce::Time::currentTimeMillis();
    const juce::Time now (++milliseconds);
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now, clicks,
             position != downPosition };
}

// A processor with its main panel laid out at the size of the worked example.
struct PanelFixture : public ::testing::Test
{
    PanelFixture() { panel.setSize (1000, 645); }

    VantrelAudioProcessor processor;
    VantrelGUI panel { processor };
};
} // namespace vantrel::testing
