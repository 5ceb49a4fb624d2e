/*
 * Reduces a snapshot of plain values to what the display draws, so that a change it does not show
 * leaves the cache key equal.
 */
#include "GraphSettings.h"

namespace vantrel
{
namespace
{
float drawnValue (const ParameterDefinition& definition, float plain) noexcept
{
    switch (definition.kind)
    {
        case ParameterKind::toggle: return isPowerOn (plain) ? 1.0f : 0.0f;
        case ParameterKind::choice: return (float) choiceIndex (plain, definition.numChoices());
        case ParameterKind::decimal: break;
    }
    return plain;
}
} // namespace

GraphSettings makeGraphSettings (const PlainValues& plain) noexcept
{
    GraphSettings settings;
    // Parameters that are not drawn keep their initial 0.
    for (size_t k = 0; k < plain.size(); ++k)
        if (isDrawn ((ParameterIndex) k))
            settings.values[k] = drawnValue (parameterTable[k], plain[k]);
    return settings;
}
} // namespace vantrel
