#pragma once

#include "engine/Parameters.h"

// The eight built-in presets: rows of plain parameter values compiled in, not files.
// Read on the message thread by the processor when the preset menu applies one.
namespace vantrel
{
struct FactoryPreset
{
    const char* name;
    // Plain values in the order of parameterTable, which is also the order they are written in.
    std::array<float, parameterTable.size()> values;
};

inline constexpr int numFactoryPresets = 8;

// The names in menu order.
juce::StringArray getFactoryPresetNames();

// The place of an exact, case-sensitive name in menu order; -1 for any other name.
// Never allocates.
int indexOfFactoryPreset (const juce::String& name) noexcept;

// The row of an exact, case-sensitive name; any other name gets the row of the defaults.
const FactoryPreset& findFactoryPreset (const juce::String& name);
} // namespace vantrel
