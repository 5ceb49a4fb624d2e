#pragma once

#include "engine/Parameters.h"
#include "state/StateDocument.h"

#include <array>

// Where each parameter's control sits on the main panel, and the display's tabs: the
// lists the panel's controls, their layout, captions and keyboard order are made from.
// Any thread.
namespace vantrel
{
// A decimal is a knob, a choice a row of keys, a toggle the power switch; the place
// says which part of the panel holds it.
enum class PanelPlace
{
    header,      // the power switch and a segmented row of keys, left of it
    leftColumn,  // knobs, top to bottom
    rightColumn, // captioned stacks of keys, top to bottom, above the meters
    rightRows,   // under the stacks, captioned rows of segmented keys, top to bottom, above the meters
    knobRow      // knobs under the display, left to right
};

struct ParameterPlace
{
    ParameterIndex parameter;
    PanelPlace place;
    // A stack read as a scale: its first choice at the bottom.
    bool firstChoiceAtBottom = false;
};

// Every parameter once, each place's controls in their order on the panel.
inline constexpr std::array<ParameterPlace, numParameters> panelPlaces { {
    { listenIndex, PanelPlace::header },
    { powerIndex, PanelPlace::header },
    { attackIndex, PanelPlace::leftColumn },
    { sustainIndex, PanelPlace::leftColumn },
    { sensitivityIndex, PanelPlace::leftColumn },
    { focusIndex, PanelPlace::rightColumn, true },
    { modeIndex, PanelPlace::rightColumn },
    { stereoIndex, PanelPlace::rightRows },
    { punchIndex, PanelPlace::knobRow },
    { clipIndex, PanelPlace::knobRow },
    { mixIndex, PanelPlace::knobRow },
    { outputIndex, PanelPlace::knobRow },
} };

constexpr const ParameterDefinition& definitionOf (const ParameterPlace& place) noexcept
{
    return parameterTable[place.parameter];
}

constexpr size_t countPlaced (PanelPlace place) noexcept
{
    size_t n = 0;
    for (const auto& entry : panelPlaces)
        n += entry.place == place ? 1 : 0;
    return n;
}

// The places at `place`, in their order on the panel.
template <PanelPlace place>
constexpr std::array<ParameterPlace, countPlaced (place)> placesAt() noexcept
{
    std::array<ParameterPlace, countPlaced (place)> found {};
    size_t n = 0;
    for (const auto& entry : panelPlaces)
        if (entry.place == place)
            found[n++] = entry;
    return found;
}

// The knobs: the left column's, then the row's.
inline constexpr size_t numKnobs = countPlaced (PanelPlace::leftColumn) + countPlaced (PanelPlace::knobRow);

constexpr std::array<ParameterIndex, numKnobs> knobParameters() noexcept
{
    std::array<ParameterIndex, numKnobs> knobs {};
    size_t n = 0;
    for (const auto place : { PanelPlace::leftColumn, PanelPlace::knobRow })
        for (const auto& entry : panelPlaces)
            if (entry.place == place)
                knobs[n++] = entry.parameter;
    return knobs;
}

// Where a decimal's knob is in knobParameters().
constexpr size_t knobIndexOf (ParameterIndex parameter) noexcept
{
    const auto knobs = knobParameters();
    size_t k = 0;
    while (k < knobs.size() && knobs[k] != parameter)
        ++k;
    return k;
}

// The header's choice, shown as its segmented row.
constexpr ParameterIndex headerChoice() noexcept
{
    for (const auto& entry : panelPlaces)
        if (entry.place == PanelPlace::header && definitionOf (entry).kind == ParameterKind::choice)
            return entry.parameter;
    return numParameters;
}

constexpr bool placesEveryParameterOnce() noexcept
{
    for (size_t k = 0; k < numParameters; ++k)
    {
        size_t seen = 0;
        for (const auto& entry : panelPlaces)
            seen += (size_t) entry.parameter == k ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}

constexpr bool knobsAreDecimalsAndStacksChoices() noexcept
{
    for (const auto& entry : panelPlaces)
    {
        const auto kind = definitionOf (entry).kind;
        const auto isKnob = entry.place == PanelPlace::leftColumn || entry.place == PanelPlace::knobRow;
        const auto isKeys = entry.place == PanelPlace::rightColumn || entry.place == PanelPlace::rightRows;
        if (isKnob != (kind == ParameterKind::decimal) || (isKeys && kind != ParameterKind::choice))
            return false;
    }
    return true;
}

// The display's views, one tab each in its title band, left to right.
struct ViewTab
{
    const char* name;
    DisplayView view;
};

inline constexpr std::array<ViewTab, 2> viewTabTable { { { "Response", DisplayView::response }, { "Live", DisplayView::live } } };

static_assert (placesEveryParameterOnce(), "each parameter has one place on the panel");
static_assert (knobsAreDecimalsAndStacksChoices(), "knobs show decimals, keys show choices");
static_assert (headerChoice() != numParameters, "the header holds one row of keys");
} // namespace vantrel
