#include "UserPreferences.h"

#include "SettingsFile.h"

#include <utility>

namespace
{
const juce::String defaultScaleKey { "defaultGuiScalePreset" };
const juce::String autoSaveKey { "guiScaleAutoSaveEnabled" };
const juce::String fallbackScale { "100" };

// Saved by hand right after each change, never later from a timer.
juce::PropertiesFile::Options makeStorageOptions (const AppInfo& info)
{
    auto options = vantrel::settingsFileOptions (info, info.productName);
    options.millisecondsBeforeSaving = -1;
    return options;
}

// JUCE's settings file reads whatever is there, through a parser that a deep or damaged
// document crashes or hangs, and that a long value slows as its square; a file refused
// here is left alone and never read.
bool canBeRead (const juce::File& file)
{
    const auto problem = vantrel::checkSettingsFile (file, {}, vantrel::LongValues::refused);
    return problem == vantrel::ReadProblem::none || problem == vantrel::ReadProblem::missing;
}

// Each setting as it reads, and nothing else: JUCE writes every non-ASCII or control
// character as an entity, so whatever other text a file held could be written past what
// the next read accepts, and that read would lose the save.
void keepOnlyTheSettingsAsRead (juce::PropertiesFile& settings)
{
    const auto keys = settings.getAllProperties().getAllKeys();
    for (const auto& key : keys)
    {
        if (key == defaultScaleKey)
            settings.setValue (key, UserPreferences::sanitizeGuiScalePreset (settings.getValue (key)));
        else if (key == autoSaveKey)
            settings.setValue (key, settings.getBoolValue (key));
        else
            settings.removeValue (key);
    }
}
} // namespace

void UserPreferences::initialise (const AppInfo& info)
{
    storageOptions = makeStorageOptions (info);
    properties.setStorageParameters (storageOptions);
    storageParametersSet = true;
}

bool UserPreferences::isReady() const
{
    return storageParametersSet;
}

juce::String UserPreferences::sanitizeGuiScalePreset (const juce::String& value)
{
    const auto text = value.trim().toLowerCase();
    return juce::StringArray { "50", "75", "100", "125", "150" }.contains (text) ? text : fallbackScale;
}

void UserPreferences::saveDefaultGuiScalePreset (const juce::String& value)
{
    store (defaultScaleKey, sanitizeGuiScalePreset (value));
}

void UserPreferences::saveGuiScaleAutoSaveEnabled (bool enabled)
{
    store (autoSaveKey, enabled);
}

juce::String UserPreferences::getDefaultGuiScalePreset()
{
    auto* settings = getSettings (Access::read);
    return sanitizeGuiScalePreset (settings != nullptr ? settings->getValue (defaultScaleKey, fallbackScale) : fallbackScale);
}

bool UserPreferences::isGuiScaleAutoSaveEnabled()
{
    auto* settings = getSettings (Access::read);
    return settings == nullptr || settings->getBoolValue (autoSaveKey, true);
}

void UserPreferences::store (const juce::String& key, const juce::var& value)
{
    if (auto* settings = getSettings (Access::write))
    {
        settings->setValue (key, value);
        keepOnlyTheSettingsAsRead (*settings);
        settings->saveIfNeeded();
    }
}

// Read again each time: another instance of the plug-in may have written the file since.
// A refused file is treated as JUCE treats a damaged one, without being read: the values
// read before stay, before anything was read there is nothing, and a write replaces it.
juce::PropertiesFile* UserPreferences::getSettings (Access access)
{
    if (! storageParametersSet)
        return nullptr;

    if (const auto file = storageOptions.getDefaultFile(); ! canBeRead (file))
    {
        if (access == Access::read)
            return settingsOpened ? properties.getUserSettings() : nullptr;
        file.deleteFile();
    }

    auto* settings = properties.getUserSettings();
    if (settings != nullptr && std::exchange (settingsOpened, true))
        settings->reload();
    return settings;
}
