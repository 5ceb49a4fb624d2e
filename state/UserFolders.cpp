/*
 * Picks the per-user data folder by platform at compile time, and on Linux and BSD by environment
 * too.
 */
#include "UserFolders.h"

#include <cstdlib>

namespace vantrel
{
juce::File userApplicationDataFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Library/Application Support");
   #elif JUCE_LINUX || JUCE_BSD
    const auto* configured = std::getenv ("XDG_CONFIG_HOME");
    // The null test must come first; a relative value such as "conf" falls through to ~/.config.
    if (configured != nullptr && juce::File::isAbsolutePath (juce::String::fromUTF8 (configured)))
        return juce::File (juce::String::fromUTF8 (configured));
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
   #else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #endif
}
} // namespace vantrel
