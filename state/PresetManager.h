#pragma once

#include "AppInfo.h"
#include "DocumentFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The user preset library: one folder of XML files per product version, and the
// rule that turns a typed preset name into a file name. Two names that sanitise
// alike share one file. Message thread only.
class PresetManager
{
public:
    explicit PresetManager (const AppInfo& info);

    // <application data>/OmbrelAudio/Vantrel Q7/version_1.0.1
    juce::File getBaseDirectory() const;
    juce::File getPresetDirectory() const;
    // The name trimmed, stripped to letters, digits, space, '_' and '-', "Preset" if
    // nothing is left, plus ".xml".
    juce::File getPresetFile (const juce::String& presetName) const;

    // Writes the tree, replacing any file of that name; false when the folder or the
    // file cannot be written or the tree is not valid.
    bool savePreset (const juce::String& presetName, const juce::ValueTree& state) const;
    // The listed name of the preset whose file a save under `presetName` would
    // replace, or empty when there is none.
    juce::String getExistingPresetName (const juce::String& presetName) const;
    // The names of the regular files ending in ".xml" (in that case), without it, sorted
    // ignoring case; empty when there is no folder.
    juce::StringArray getUserPresetNames() const;
    bool renamePreset (const juce::String& oldName, const juce::String& newName) const;
    // Moves the file `presetName` leads to aside under its file name plus "__backup",
    // which the list never shows, while `replace` writes over its place; the copy is
    // deleted when `replace` succeeds and put back when it fails, so nothing is lost.
    bool replacePreset (const juce::String& presetName, const std::function<bool()>& replace) const;
    bool deletePreset (const juce::String& presetName) const;
    // A preset file's document, or an invalid tree and why.
    struct PresetRead
    {
        juce::ValueTree document;
        vantrel::ReadProblem problem = vantrel::ReadProblem::none;
    };

    // The document of a preset file, read within the document limits.
    PresetRead loadPreset (const juce::String& presetName) const;

    // Whether two names lead to the same file.
    bool isSamePreset (const juce::String& a, const juce::String& b) const;

private:
    const juce::String productName, version, companyFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
