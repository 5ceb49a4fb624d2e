#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The whole-state document: the parameter store's tree ("PARAMETERS" with one
// "PARAM" child per parameter) plus six "ui" root properties that carry the
// current preset and the remembered window size. Plain functions on value trees,
// called wherever the processor saves or restores its state.
namespace vantrel
{
inline constexpr const char* defaultPresetName = "Presets";

struct PresetRecord
{
    juce::String name { defaultPresetName };
    bool isUser = false;
    bool modified = false;
};

struct WindowSize
{
    float width = 980.0f;
    float height = 632.0f;
    bool isSet = false;
};

namespace StateIds
{
    inline const juce::Identifier document { "PARAMETERS" };
    inline const juce::Identifier parameter { "PARAM" };
    inline const juce::Identifier parameterId { "id" };
    inline const juce::Identifier parameterValue { "value" };
    inline const juce::Identifier presetName { "uiCurrentPresetName" };
    inline const juce::Identifier presetIsUser { "uiCurrentPresetIsUser" };
    inline const juce::Identifier presetModified { "uiCurrentPresetModified" };
    inline const juce::Identifier windowWidth { "uiSavedWindowWidth" };
    inline const juce::Identifier windowHeight { "uiSavedWindowHeight" };
    inline const juce::Identifier windowSizeSet { "uiSavedWindowSizeSet" };
}

// True for a valid tree of the document's type; anything else is refused unread.
bool isStateDocument (const juce::ValueTree& tree);

void writeRootProperties (juce::ValueTree& document, const PresetRecord& preset, const WindowSize& size);

// Absent properties read as "Presets", not user, not modified.
PresetRecord readPresetRecord (const juce::ValueTree& document);

// Absent properties keep the values of `current`. A size that is not set, or is
// not a finite positive number, comes back unset with the current width and height.
WindowSize readWindowSize (const juce::ValueTree& document, const WindowSize& current);

// A deep copy in which each parameter whose stored value is not a finite number
// holds its default instead, so that a damaged file cannot feed NaN to the engine.
juce::ValueTree withFiniteParameterValues (const juce::ValueTree& document);
} // namespace vantrel
