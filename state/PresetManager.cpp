#include "PresetManager.h"

#include "StateDocument.h"
#include "UserFolders.h"

namespace
{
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
    return vantrel::userApplicationDataFolder().getChildFile (companyFolder).getChildFile (productName).getChildFile ("version_" + version);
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
    // JUCE's wildcard ignores case, but only a name that leads back to its own file can be
    // loaded, renamed and deleted; FIFOs, devices and dangling links are no presets.
    juce::StringArray names;
    for (const auto& file : getPresetDirectory().findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.xml"))
        if (file.getFileName().endsWith (".xml") && vantrel::isRegularFile (file))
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

PresetManager::PresetRead PresetManager::loadPreset (const juce::String& presetName) const
{
    juce::MemoryBlock bytes;
    if (const auto problem = vantrel::readDocumentFile (getPresetFile (presetName), bytes); problem != vantrel::ReadProblem::none)
        return { {}, problem };

    auto document = vantrel::parseStateDocument (bytes.getData(), bytes.getSize());
    const auto problem = document.isValid() ? vantrel::ReadProblem::none : vantrel::ReadProblem::damaged;
    return { std::move (document), problem };
}

bool PresetManager::isSamePreset (const juce::String& a, const juce::String& b) const
{
    return getPresetFile (a) == getPresetFile (b);
}
