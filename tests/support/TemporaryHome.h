#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vantrel::testing
{
// HOME and XDG_CONFIG_HOME in a temporary folder of this process's own for as long as it
// lives, so that nothing touches the user's folders and nothing installed there is found:
// preferences, presets, and the LV2 bundles JUCE's host looks for in ~/.lv2 first.
// Made before JUCE starts, which reads them.
class TemporaryHome
{
public:
    explicit TemporaryHome (const std::string& prefix)
        : home (std::filesystem::temp_directory_path() / (prefix + std::to_string (::getpid())))
    {
        std::filesystem::create_directories (home / ".config");
        ::setenv ("HOME", home.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    }

    ~TemporaryHome() { std::filesystem::remove_all (home); }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

private:
    std::filesystem::path home;
};
} // namespace vantrel::testing
