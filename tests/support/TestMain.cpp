#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// Every test binary runs in a home of its own, so that nothing touches the user's
// folders, with JUCE's message manager alive for the processor and its parameters.
int main (int argc, char** argv)
{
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
