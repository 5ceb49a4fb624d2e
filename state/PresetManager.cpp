#include "PresetManager.h"

#include "StateDocument.h"

namespace
{
juce::File applicationDataDirectory()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Library/Application Support");
   #else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #endif
}

juce::String fileNameOf (const juce::String& presetName)
{
    const auto kept = presetName.trim().retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-");
    return (kept.isEmpty() ? juce::String ("Preset") : kept) + ".xml";
}
} // namespace

PresetManager::PresetManager (const AppInfo& info)
    : productName (info.productName), version (info.version), companyFolder (info.companyFolder)
{
}

juce::File PresetManager::getBaseDirectory() const
{
    return applicationDataDirectory().getChildFile (companyFolder).getChildFile (productName).getChildFile ("version_" + version);
}

juce::File PresetManager::getPresetDirectory() const
{
    return getBaseDirectory().getChildFile ("Presets");
}

juce::File PresetManager::getPresetFile (const juce::String& presetName) const
{
    return getPresetDirectory().getChildFile (fileNameOf (presetName));
}

bool PresetManager::savePreset (const juce::String& presetName, const juce::ValueTree& state) const
{
    if (! getPresetDirectory().createDirectory() || ! state.isValid())
        return false;

    const auto xml = state.createXml();
    return xml != nullptr && xml->writeTo (getPresetFile (presetName));
}

juce::String PresetManager::getExistingPresetName (const juce::String& presetName) const
{
    const auto file = getPresetFile (presetName);
    return file.existsAsFile() ? file.getFileNameWithoutExtension() : juce::String();
}

juce::StringArray PresetManager::getUserPresetNames() const
{
    juce::StringArray names;
    for (const auto& file : getPresetDirectory().findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.xml"))
        names.add (file.getFileNameWithoutExtension());

    names.sort (true);
    return names;
}

bool PresetManager::renamePreset (const juce::String& oldName, const juce::String& newName) const
{
    const auto oldFile = getPresetFile (oldName);
    const auto newFile = getPresetFile (newName);

    if (! oldFile.existsAsFile() || newName.trim().isEmpty())
        return false;

    // Before the existence check: the new file of a rename to itself is the old one.
    if (oldFile == newFile)
        return true;

    return ! newFile.existsAsFile() && oldFile.moveFileTo (newFile);
}

bool PresetManager::replacePreset (const juce::String& presetName, const std::function<bool()>& replace) const
{
    const auto file = getPresetFile (presetName);
    const auto backup = file.getSiblingFile (file.getFileName() + "__backup");

    if (! file.existsAsFile() || ! file.moveFileTo (backup))
        return false;

    if (replace())
    {
        // A copy left behind is out of the list; the replacement itself succeeded.
        backup.deleteFile();
        return true;
    }

    // Over anything a failed write left in its place.
    backup.moveFileTo (file);
    return false;
}

bool PresetManager::deletePreset (const juce::String& presetName) const
{
    const auto file = getPresetFile (presetName);
    return file.existsAsFile() && file.deleteFile();
}

juce::ValueTree PresetManager::loadPreset (const juce::String& presetName) const
{
    juce::MemoryBlock bytes;
    if (! getPresetFile (presetName).loadFileAsData (bytes))
        return {};

    return vantrel::parseStateDocument (bytes.getData(), bytes.getSize());
}

bool PresetManager::isSamePreset (const juce::String& a, const juce::String& b) const
{
    return getPresetFile (a) == getPresetFile (b);
}
