/*
 * Compares floats exactly, so the smallest change in a field makes a distinct body.
 */
#include "KnobBodyCache.h"

namespace vantrel
{
bool KnobBody::operator== (const KnobBody& other) const noexcept
{
    return centre == other.centre && radius == other.radius && shortSide == other.shortSide
        && brightness == other.brightness;
}
} // namespace vantrel
