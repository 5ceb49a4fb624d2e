#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

// Every test binary runs in a home of its own, so that nothing touches the user's
// folders, with JUCE's message manager alive for the processor and its parameters.
int main (int argc, char** argv)
{
    // JUCE unloads libX11 when it shuts down, which strands Xlib's locale cache, filled
    // the first time a window gets a title, and LeakSanitizer reports it unnamed. Kept
    // loaded, the cache stays reachable for the life of the process, as Xlib intends.
    ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);

    const auto home = std::filesystem::temp_directory_path() / ("vantrel-test-home-" + std::to_string (::getpid()));
    std::filesystem::create_directories (home / ".config");
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);

    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::filesystem::remove_all (home);
    return result;
}
