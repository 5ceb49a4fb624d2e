#pragma once

#include "engine/Parameters.h"

// The eight built-in presets, compiled in, not files: each row names the parameters it
// sets, and every parameter it does not name takes its default from the parameter table.
// Read on the message thread by the processor when the preset menu applies one.
namespace vantrel
{
// One value a preset sets. An unused place of a row names no parameter.
struct PresetValue
{
    ParameterIndex parameter = numParameters;
    float value = 0.0f;
};

struct FactoryPresetRow
{
    const char* name;
    std::array<PresetValue, numParameters> values;
};

// A preset as the parameters take it: every plain value, in the order of parameterTable.
struct FactoryPreset
{
    const char* name;
    PlainValues values;
};

inline constexpr int numFactoryPresets = 8;

// The rows in menu order.
extern const std::array<FactoryPresetRow, (size_t) numFactoryPresets> factoryPresetRows;

// The table's defaults with the row's values over them.
PlainValues valuesOf (const FactoryPresetRow& row) noexcept;

// The names in menu order.
juce::StringArray getFactoryPresetNames();

// The place of an exact, case-sensitive name in menu order; -1 for any other name.
// Never allocates.
int indexOfFactoryPreset (const juce::String& name) noexcept;

// The preset of an exact, case-sensitive name; any other name gets the defaults.
FactoryPreset findFactoryPreset (const juce::String& name);
} // namespace vantrel
