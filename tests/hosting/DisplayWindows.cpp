#include "DisplayWindows.h"

#include <X11/Xlib.h>

namespace vantrel::hosting
{
namespace
{
int countWindowsBelow (Display* display, Window parent)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &numChildren) == 0)
        return 0;

    auto count = (int) numChildren;
    for (unsigned int k = 0; k < numChildren; ++k)
        count += countWindowsBelow (display, children[k]);

    if (children != nullptr)
        XFree (children);
    return count;
}
} // namespace

int countDisplayWindows()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return -1;

    // No client can destroy a window mid-walk, which would make a query fail.
    XGrabServer (display);
    const auto count = countWindowsBelow (display, DefaultRootWindow (display));
    XUngrabServer (display);
    XCloseDisplay (display);
    return count;
}
} // namespace vantrel::hosting
