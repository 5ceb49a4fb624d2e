#pragma once

#include <string>

namespace vantrel::hosting
{
// The user's pointer and keyboard on the X display, through the XTest extension: what
// they do reaches whichever window is under the pointer or has the keyboard focus, as
// real input does, plug-in windows that another copy of JUCE made included. Kept apart
// from JUCE, whose names Xlib's macros clash with. Each returns false without a display
// or the extension.
bool clickAt (int screenX, int screenY, int numClicks = 1);
// One notch of the wheel per step, up for positive steps, with Ctrl held if asked.
bool scrollAt (int screenX, int screenY, int steps, bool control = false);
// The characters, each a key of its own (digits, letters, '.', '-', ' ').
bool typeText (const std::string& text);
// One key by its X keysym name ("Return", "z"), with Ctrl and Shift as asked.
bool pressKey (const std::string& keyName, bool control = false, bool shift = false);
} // namespace vantrel::hosting
