#pragma once

#include "AppInfo.h"
#include "DocumentFile.h"
#include "PresettableProcessor.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The user preset library: one folder of XML files per product version. A name the list
// shows (listedPresetName of a file's stem) stands for that file; any other name, typed or
// from a session, for the file presetFileName gives it, and two such names that give one
// file name are one preset. The first operation that needs the folder, while it does not
// exist, fills it from the newest older version's folder. Message thread only.
class PresetManager
{
public:
    explicit PresetManager (const AppInfo& info);

    // <application data>/OmbrelAudio/Vantrel Q7/version_1.0.1
    juce::File getBaseDirectory() const;
    // Where the folder and the files are; neither looks at the disk.
    juce::File getPresetDirectory() const;
    // The file a save under a typed name writes.
    juce::File getPresetFile (const juce::String& presetName) const;

    // Writes the tree, replacing any file of that name; why not when the folder or the
    // file cannot be written or the tree is not valid.
    PresetChangeResult savePreset (const juce::String& presetName, const juce::ValueTree& state) const;
    // The listed name of the preset whose file a save under `presetName` would
    // replace, or empty when there is none.
    juce::String getExistingPresetName (const juce::String& presetName) const;
    // The listed names of the regular files ending in ".xml" (in that case), sorted
    // ignoring case, then by case; empty when there is no folder and none to copy.
    juce::StringArray getUserPresetNames() const;
    // Why the list is empty when that is not for want of presets; effective rights count.
    vantrel::FolderProblem getFolderProblem() const;
    PresetChangeResult renamePreset (const juce::String& oldName, const juce::String& newName) const;
    // Moves the file `presetName` leads to aside under its file name plus "__backup",
    // which the list never shows, while `replace` writes over its place, to which the
    // name still leads; the copy is deleted when `replace` succeeds and put back when it
    // fails, so nothing is lost.
    PresetChangeResult replacePreset (const juce::String& presetName, const std::function<PresetChangeResult()>& replace) const;
    PresetChangeResult deletePreset (const juce::String& presetName) const;
    // A preset file's document, or an invalid tree and why.
    struct PresetRead
    {
        juce::ValueTree document;
        vantrel::ReadProblem problem = vantrel::ReadProblem::none;
    };

    // The document of a preset file, read within the document limits.
    PresetRead loadPreset (const juce::String& presetName) const;

    // Whether two names lead to the same path.
    bool isSamePreset (const juce::String& a, const juce::String& b) const;

private:
    // Once per instance, when the preset folder does not exist, copies the presets of
    // the newest older version_* folder that has one ("1.10" is newer than "1.9"),
    // leaving that folder as it is: the files the list would show there, as they are,
    // when they read within the document limits. The copy is made in a hidden folder
    // beside it and renamed into place, so an interrupted copy is made again instead of
    // counting as done.
    void adoptOlderVersionPresets() const;
    // The folder, or a preset's file in it, once the older presets are in.
    juce::File presetFolderInUse() const;
    juce::File presetFileInUse (const juce::String& presetName) const;
    // The listed files, with the one replacePreset has put aside, which its name still leads to.
    juce::Array<juce::File> filesNamedInUse() const;

    const juce::String productName, version, companyFolder;
    mutable bool olderPresetsSought = false, olderPresetsNotCopied = false;
    mutable juce::File fileBeingReplaced;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
