/*
 * Checks where presets and settings are kept as XDG_CONFIG_HOME varies, both by asking for the
 * folders and by saving a real settings file. Each row changes the variable through an object that
 * puts the old value back when the row ends, so one row's setting does not reach the next.
 */
#include "StateHelpers.h"
#include "state/UserFolders.h"
#include "state/UserPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace vantrel::testing
{
namespace
{
// Sets XDG_CONFIG_HOME, or unsets it, for the life of the object.
class ConfigHomeSetting
{
public:
    explicit ConfigHomeSetting (const std::optional<juce::String>& value)
    {
        if (value.has_value())
            ::setenv ("XDG_CONFIG_HOME", value->toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~ConfigHomeSetting() { ::setenv ("XDG_CONFIG_HOME", original.toRawUTF8(), 1); }

private:
    // Members are initialised before the constructor body runs, so this holds the value from
    // before the change.
    const juce::String original { std::getenv ("XDG_CONFIG_HOME") };
};

TEST (UserFolders, PresetsAndSettingsLiveUnderAnAbsoluteXdgConfigHomeElseUnderDotConfig)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto elsewhere = home.getChildFile ("elsewhere config");
    const std::pair<std::optional<juce::String>, juce::File> table[] {
        { elsewhere.getFullPathName(), elsewhere },
        { juce::String(), home.getChildFile (".config") },
        { juce::String ("relative/config"), home.getChildFile (".config") },
        { std::nullopt, home.getChildFile (".config") },
    };

    for (const auto& [setting, folder] : table)
    {
        const ConfigHomeSetting configHome (setting);
        const auto product = folder.getChildFile ("OmbrelAudio/Vantrel Q7");
        EXPECT_EQ (userApplicationDataFolder(), folder) << setting.value_or ("(unset)");
        EXPECT_EQ (PresetManager (AppInfo {}).getPresetDirectory(), product.getChildFile ("version_1.0.1/Presets"));

        UserPreferences preferences;
        preferences.initialise (AppInfo {});
        preferences.saveDefaultGuiScalePreset ("75");
        EXPECT_TRUE (product.getChildFile ("Vantrel Q7.settings").existsAsFile()) << setting.value_or ("(unset)");
        // Three rows share .config, so a settings file left by one would satisfy the next row's
        // check without anything being saved.
        product.getParentDirectory().deleteRecursively();
    }
}
} // namespace
} // namespace vantrel::testing
