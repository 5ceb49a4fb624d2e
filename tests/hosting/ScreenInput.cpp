/*
 * Sends pointer and key events to the X server through XTest. A click, scroll or key press opens a
 * display connection of its own, queues its events, flushes them and closes the connection on
 * return, so the calls share no state here. Typed text takes the single-key path, one connection
 * per character.
 */
#include "ScreenInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <thread>

namespace vantrel::hosting
{
namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

using DisplayPointer = std::unique_ptr<Display, DisplayCloser>;

// Null means either no display or no XTest; in the second case the reset closes the connection
// just opened, so callers need one check.
DisplayPointer openDisplay()
{
    DisplayPointer display (XOpenDisplay (nullptr));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (display != nullptr && ! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        display.reset();
    return display;
}

void button (Display* display, unsigned int number)
{
    XTestFakeButtonEvent (display, number, True, CurrentTime);
    XTestFakeButtonEvent (display, number, False, CurrentTime);
}

void key (Display* display, KeySym symbol, bool isDown)
{
    XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), isDown ? True : False, CurrentTime);
}

// X spells punctuation out, while a letter or digit is its own keysym name: '.' gives "period",
// '7' gives "7".
std::string keyNameOf (char c)
{
    switch (c)
    {
        case '.': return "period";
        case '-': return "minus";
        case ' ': return "space";
        default: return std::string (1, c);
    }
}
} // namespace

bool clickAt (int screenX, int screenY, int numClicks)
{
    const auto display = openDisplay();
    if (display == nullptr)
        return false;

    // Screen -1 means the one the pointer is on; the move goes first so that the presses land at
    // the new place.
    XTestFakeMotionEvent (display.get(), -1, screenX, screenY, CurrentTime);
    for (int n = 0; n < numClicks; ++n)
        button (display.get(), Button1);
    XFlush (display.get());
    return true;
}

// X sends the wheel as buttons 4 (up) and 5 (down).
bool scrollAt (int screenX, int screenY, int steps, bool control)
{
    const auto display = openDisplay();
    if (display == nullptr)
        return false;

    XTestFakeMotionEvent (display.get(), -1, screenX, screenY, CurrentTime);
    if (control)
        key (display.get(), XK_Control_L, true);
    // A hand's pace: notches that arrive in one millisecond read as one event delivered twice.
    for (int n = 0; n < (steps < 0 ? -steps : steps); ++n)
    {
        button (display.get(), steps > 0 ? Button4 : Button5);
        // Without a flush per notch, the events would wait in Xlib's buffer through the pauses and
        // arrive together.
        XFlush (display.get());
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    if (control)
        key (display.get(), XK_Control_L, false);
    XFlush (display.get());
    return true;
}

// Stops at the first character that fails, with those before it already sent; empty text succeeds
// without opening a display.
bool typeText (const std::string& text)
{
    for (const auto c : text)
        if (! pressKey (keyNameOf (c)))
            return false;
    return true;
}

bool pressKey (const std::string& keyName, bool control, bool shift)
{
    const auto display = openDisplay();
    const auto symbol = XStringToKeysym (keyName.c_str());
    // Checked before any event goes out, so an unknown key name leaves no modifier held.
    if (display == nullptr || symbol == NoSymbol)
        return false;

    if (control)
        key (display.get(), XK_Control_L, true);
    if (shift)
        key (display.get(), XK_Shift_L, true);
    key (display.get(), symbol, true);
    key (display.get(), symbol, false);
    if (shift)
        key (display.get(), XK_Shift_L, false);
    if (control)
        key (display.get(), XK_Control_L, false);
    XFlush (display.get());
    return true;
}
} // namespace vantrel::hosting
