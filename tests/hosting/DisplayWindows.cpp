/*
 * Answers two questions about the X display, each over a connection opened and closed within the
 * call, so no state outlasts it. Counting walks the window tree from the root and tests the
 * process id, and the name if given. Sizing descends from the root to the innermost window at a
 * point, then compares the connection bits of its id with those of the outermost window on that
 * path.
 */
#include "DisplayWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <string>
#include <unistd.h>

namespace vantrel::hosting
{
namespace
{
bool isMadeByThisProcess (Display* display, Window window, Atom pidProperty)
{
    Atom type = 0;
    int format = 0;
    unsigned long numItems = 0, bytesLeft = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, window, pidProperty, 0, 1, False, XA_CARDINAL, &type, &format, &numItems,
                            &bytesLeft, &data)
        != Success)
        return false;

    // Xlib hands back 32-bit property items as longs, 8 bytes wide on 64-bit Linux, hence the
    // cast. A property of another type succeeds with zero items, so the count is checked too.
    const auto matches = data != nullptr && numItems == 1 && *reinterpret_cast<unsigned long*> (data) == (unsigned long) getpid();
    if (data != nullptr)
        XFree (data);
    return matches;
}

// JUCE writes the name as UTF-8, which XFetchName does not return.
bool isNamed (Display* display, Window window, const char* name)
{
    XTextProperty property {};
    if (XGetWMName (display, window, &property) == 0 || property.value == nullptr)
        return false;

    const auto matches = std::string (reinterpret_cast<const char*> (property.value), property.nitems) == name;
    XFree (property.value);
    return matches;
}

int countBelow (Display* display, Window parent, Atom pidProperty, const char* name)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &numChildren) == 0)
        return 0;

    auto count = 0;
    for (unsigned int k = 0; k < numChildren; ++k)
    {
        const auto counts = isMadeByThisProcess (display, children[k], pidProperty)
                         && (name == nullptr || isNamed (display, children[k], name));
        // The walk goes on below windows that do not count, since one of ours may sit inside
        // another program's.
        count += (counts ? 1 : 0) + countBelow (display, children[k], pidProperty, name);
    }

    if (children != nullptr)
        XFree (children);
    return count;
}

// The low bits of an id, which vary among the ids one X connection makes; the server gives
// each connection its own high bits.
Window resourceIdMask()
{
    auto* connection = xcb_connect (nullptr, nullptr);
    // The setup belongs to the connection, so the mask is copied before disconnecting. A failed
    // connection is still an object that must be disconnected.
    const auto mask = xcb_connection_has_error (connection) == 0 ? xcb_get_setup (connection)->resource_id_mask : 0;
    xcb_disconnect (connection);
    return mask;
}
} // namespace

WindowSize sizeOfEmbeddedWindowAt (int screenX, int screenY)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    Window topLevel = None, innermost = root;
    // Each pass asks which child of the innermost window so far contains the point. The first
    // answer is the top-level window; None ends the descent, at once over the bare root, which
    // leaves the size 0 x 0.
    for (Window child = root; child != None;)
    {
        int x = 0, y = 0;
        if (XTranslateCoordinates (display, root, innermost, screenX, screenY, &x, &y, &child) == 0)
            break;
        if (child != None)
            innermost = child;
        if (topLevel == None)
            topLevel = child;
    }

    const auto clientOf = [mask = resourceIdMask()] (Window w) { return w & ~mask; };
    WindowSize size;
    XWindowAttributes attributes {};
    const auto pidProperty = XInternAtom (display, "_NET_WM_PID", True);
    // With a mask of 0x1fffff, ids 0x4400007 and 0x4600003 reduce to 0x4400000 and 0x4600000: two
    // connections. The process id then tells the plug-in's window from another program's.
    if (topLevel != None && clientOf (innermost) != clientOf (topLevel) && pidProperty != None
        && isMadeByThisProcess (display, innermost, pidProperty) && XGetWindowAttributes (display, innermost, &attributes) != 0)
        size = { attributes.width, attributes.height };
    XCloseDisplay (display);
    return size;
}

int countWindowsOfThisProcess (const char* name)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return -1;

    const auto pidProperty = XInternAtom (display, "_NET_WM_PID", True);
    // No client can destroy a window mid-walk, which would make a query fail.
    XGrabServer (display);
    // A missing atom means no window can carry the property, so the count is 0 without a walk.
    const auto count = pidProperty != None ? countBelow (display, DefaultRootWindow (display), pidProperty, name) : 0;
    XUngrabServer (display);
    XCloseDisplay (display);
    return count;
}
} // namespace vantrel::hosting
