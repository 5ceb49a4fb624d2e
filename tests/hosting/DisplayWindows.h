#pragma once

namespace vantrel::hosting
{
// How many windows on the X display this process made, nested ones included, told
// by the process id JUCE puts on every window it makes, the plug-in's copy of JUCE as
// well; -1 without a display. Other programs' windows on a shared display do not count.
// Kept apart from JUCE, whose names Xlib's macros clash with. With a name, only the
// windows of that name count (JUCE names a popup menu's window "menu").
int countWindowsOfThisProcess (const char* name = nullptr);
} // namespace vantrel::hosting
