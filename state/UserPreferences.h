#pragma once

#include "AppInfo.h"

#include <juce_data_structures/juce_data_structures.h>

// The per-user settings that outlive any project: the scale a new editor window
// starts with and whether choosing a scale also makes it that default. Each save
// goes to disk at once, with those two settings alone, as they read. Message thread only.
class UserPreferences
{
public:
    UserPreferences() = default;

    // Points the store at the user's settings file; nothing is read or written before.
    void initialise (const AppInfo& info);
    // Initialised. A settings file that checkSettingsFile refuses, long values included,
    // is never read: it reads as a damaged file does, and the next save replaces it.
    bool isReady() const;

    static juce::String sanitizeGuiScalePreset (const juce::String& value);

    void saveDefaultGuiScalePreset (const juce::String& value);
    void saveGuiScaleAutoSaveEnabled (bool enabled);

    // "100" when nothing usable is stored.
    juce::String getDefaultGuiScalePreset();
    // On until the user turns it off, so a chosen scale is remembered as users expect.
    bool isGuiScaleAutoSaveEnabled();

private:
    enum class Access
    {
        read,
        write
    };

    juce::PropertiesFile* getSettings (Access access);
    void store (const juce::String& key, const juce::var& value);

    juce::PropertiesFile::Options storageOptions;
    juce::ApplicationProperties properties;
    bool storageParametersSet = false;
    bool settingsOpened = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserPreferences)
};
