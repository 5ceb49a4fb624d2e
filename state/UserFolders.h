#pragma once

#include <juce_core/juce_core.h>

// Where per-user files live. Any thread.
namespace vantrel
{
// The user's application-data folder: ~/Library/Application Support on macOS; on Linux
// $XDG_CONFIG_HOME when it is an absolute path (the XDG rule; JUCE 7.0.5 reads only
// ~/.config/user-dirs.dirs), else ~/.config; JUCE's choice elsewhere.
juce::File userApplicationDataFolder();
} // namespace vantrel
