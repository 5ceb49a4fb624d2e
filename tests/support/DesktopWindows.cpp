#include <juce_gui_basics/juce_gui_basics.h>

// For test binaries that open desktop windows (dialogs, editors). Xvfb runs no window manager, so some of the atoms
// JUCE sets on a new window do not exist, and only for an application does JUCE install
// the X error handler that lets that pass: this binary declares itself one.
namespace
{
const bool declaredAnApplication = []
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();
} // namespace
