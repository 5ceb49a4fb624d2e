#pragma once

#include <juce_core/juce_core.h>

// The product's identity and window-sizing constants: the strings name the
// preset and preferences folders, the floats size the editor. A plain record,
// copied freely on any thread.
struct AppInfo
{
    juce::String productName { "Vantrel Q7" };
    juce::String version { "1.0.1" };
    juce::String companyName { "Ombrel Audio" };
    juce::String companyFolder { "OmbrelAudio" };
    float windowHeightFraction = 0.6f;
    float windowAspectRatio = 1.55f;
    float menuBarHeightFraction = 0.09f;
    float minWindowWidth = 500.0f;
    float maxWindowWidth = 1560.0f;
};
