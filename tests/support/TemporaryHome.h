#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vantrel::testing
{
// HOME and XDG_CONFIG_HOME in a temporary folder of this process's own for as long as it
// lives, so that nothing touches the user's folders and nothing installed there is found:
// preferences, presets, and the LV2 bundles JUCE's host looks for in ~/.lv2 first.
// Made before JUCE starts, which reads them. A name no other process can have taken.
class TemporaryHome
{
public:
    explicit TemporaryHome (const std::string& prefix)
    {
        auto pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp (pattern.data()) == nullptr)
        {
            std::perror ("mkdtemp");
            std::exit (1);
        }
        home = pattern;
        std::filesystem::create_directories (home / ".config");
        ::setenv ("HOME", home.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    }

    ~TemporaryHome() { std::filesystem::remove_all (home); }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const std::filesystem::path& path() const noexcept { return home; }

private:
    std::filesystem::path home;
};
} // namespace vantrel::testing
