#pragma once

namespace vantrel::hosting
{
// How many windows the X display holds, top-level and nested, whichever client made
// them; -1 without a display. Kept apart from JUCE, whose names Xlib's macros clash with.
int countDisplayWindows();
} // namespace vantrel::hosting
