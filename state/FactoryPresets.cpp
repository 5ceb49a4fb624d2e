/*
 * Holds the built-in presets as a constant table of sparse rows and turns a row into a full set of
 * parameter values. The rows are checked while compiling, so the functions below use them without
 * checks of their own. A lookup goes from name to index to row, and valuesOf then lays the row
 * over the defaults. Nothing here changes after compilation, so no order of calls matters.
 */
#include "FactoryPresets.h"

namespace vantrel
{
// Each row names what it moves from the defaults.
constexpr std::array<FactoryPresetRow, (size_t) numFactoryPresets> factoryPresetRows { {
    { "Punchy Kicks",   { { { attackIndex, 7.5f }, { sustainIndex, -1.5f }, { sensitivityIndex, 72.0f }, { focusIndex, 0.0f },
                            { punchIndex, 48.0f }, { clipIndex, 26.0f }, { outputIndex, 0.5f } } } },
    { "Snare Snap",     { { { attackIndex, 8.5f }, { sustainIndex, -3.0f }, { sensitivityIndex, 70.0f }, { focusIndex, 2.0f },
                            { punchIndex, 38.0f }, { clipIndex, 18.0f } } } },
    { "Loop Tightener", { { { modeIndex, 0.0f }, { attackIndex, 4.5f }, { sustainIndex, -4.5f }, { sensitivityIndex, 62.0f },
                            { punchIndex, 20.0f }, { clipIndex, 10.0f }, { mixIndex, 92.0f } } } },
    { "Bass Knock",     { { { modeIndex, 0.0f }, { attackIndex, 5.5f }, { sustainIndex, 1.0f }, { sensitivityIndex, 68.0f },
                            { focusIndex, 0.0f }, { clipIndex, 12.0f }, { outputIndex, 0.8f } } } },
    { "Smooth Rooms",   { { { modeIndex, 2.0f }, { attackIndex, 1.5f }, { sustainIndex, 3.5f }, { sensitivityIndex, 42.0f },
                            { punchIndex, 10.0f }, { clipIndex, 6.0f }, { mixIndex, 88.0f } } } },
    { "Aggro Parallel", { { { attackIndex, 10.0f }, { sustainIndex, -6.0f }, { sensitivityIndex, 82.0f },
                            { punchIndex, 56.0f }, { clipIndex, 34.0f }, { mixIndex, 42.0f } } } },
    { "Tame Pokey",     { { { modeIndex, 2.0f }, { attackIndex, -4.5f }, { sustainIndex, 1.5f }, { sensitivityIndex, 58.0f },
                            { focusIndex, 2.0f }, { punchIndex, 8.0f }, { clipIndex, 0.0f } } } },
    { "Guitar Push",    { { { modeIndex, 0.0f }, { attackIndex, 3.0f }, { sustainIndex, 2.5f }, { sensitivityIndex, 55.0f },
                            { focusIndex, 2.0f }, { punchIndex, 24.0f }, { clipIndex, 14.0f }, { outputIndex, 0.5f } } } },
} };

namespace
{
// Each row names a parameter once at most, and only parameters that presets hold.
constexpr bool namesPresetParametersOnce (const FactoryPresetRow& row)
{
    std::array<bool, numParameters> named {};
    for (const auto& [parameter, value] : row.values)
    {
        // Places a row leaves out are filled with numParameters, which would index one past the
        // end of `named`, so this test must come before the lookup.
        if (parameter == numParameters)
            continue;
        // A second entry for one parameter would silently override the first in valuesOf, which
        // writes in row order.
        if (named[(size_t) parameter] || ! parameterTable[(size_t) parameter].inPresets)
            return false;
        named[(size_t) parameter] = true;
    }
    return true;
}

constexpr bool allNamePresetParametersOnce()
{
    for (const auto& row : factoryPresetRows)
        if (! namesPresetParametersOnce (row))
            return false;
    return true;
}
// A row that breaks the rule stops the build, so an edit to the table needs no runtime check.
static_assert (allNamePresetParametersOnce());
} // namespace

PlainValues valuesOf (const FactoryPresetRow& row) noexcept
{
    auto values = defaultPlainValues();
    // "Loop Tightener", for example, sets seven values, mix to 92 among them, and leaves focus and
    // output at their defaults.
    for (const auto& [parameter, value] : row.values)
        if (parameter != numParameters)
            values[(size_t) parameter] = value;
    return values;
}

juce::StringArray getFactoryPresetNames()
{
    juce::StringArray names;
    for (const auto& row : factoryPresetRows)
        names.add (row.name);
    return names;
}

int indexOfFactoryPreset (const juce::String& name) noexcept
{
    // The position in the table is the result, so reordering rows changes it: "Bass Knock" gives
    // 3.
    for (size_t k = 0; k < factoryPresetRows.size(); ++k)
        if (name == factoryPresetRows[k].name)
            return (int) k;

    return -1;
}

FactoryPreset findFactoryPreset (const juce::String& name)
{
    const auto index = indexOfFactoryPreset (name);
    // An unknown name gives a row of unused places, so valuesOf changes nothing. The conditional
    // yields a temporary copy that the reference keeps alive to the end of the function; the
    // returned name points to a string literal and outlives it.
    const auto& row = index < 0 ? FactoryPresetRow { "", {} } : factoryPresetRows[(size_t) index];
    return { row.name, valuesOf (row) };
}
} // namespace vantrel
