#pragma once

namespace vantrel::hosting
{
// How many windows on the X display this process made, nested ones included, told
// by the process id JUCE puts on every window it makes, the plug-in's copy of JUCE as
// well; -1 without a display. Other programs' windows on a shared display do not count.
// Kept apart from JUCE, whose names Xlib's macros clash with. With a name, only the
// windows of that name count (JUCE names a popup menu's window "menu").
int countWindowsOfThisProcess (const char* name = nullptr);

// The size of the window a click at the screen point would reach, the innermost one shown
// there, when this process made it through another X connection than the top-level window
// around it: a plug-in's own copy of JUCE, embedded in the host's window. 0 x 0 otherwise,
// or without a display.
struct WindowSize
{
    int width = 0, height = 0;
};
WindowSize sizeOfEmbeddedWindowAt (int screenX, int screenY);
} // namespace vantrel::hosting
