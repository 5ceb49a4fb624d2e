#pragma once

#include "AppInfo.h"
#include "DocumentFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>

// The settings files that JUCE's PropertiesFile keeps, the plug-in's preferences and the
// Standalone app's own, and the check that lets JUCE read one only when nothing in it can
// block, crash or exhaust JUCE's readers. Any thread.
namespace vantrel
{
// `name`.settings in XML, in the product's folder of the application-data folder, next to
// the version folders of the presets.
juce::PropertiesFile::Options settingsFileOptions (const AppInfo& info, const juce::String& name);

// True when JUCE may read `text` as a settings file: it is within fitsDocumentLimits, and
// so is every value JUCE parses as XML (one kept as an element, or text that starts with
// '<': a save parses every value, getXmlValue the one it is asked for), and every value
// named in `base64Keys` is empty or within fitsBase64Limits for a host's state blob.
// `longValues` as for fitsDocumentLimits on the file's own text.
bool fitsSettingsLimits (std::string_view text, const juce::StringArray& base64Keys = {},
                         LongValues longValues = LongValues::accepted);

// Why JUCE may not read `file` as a settings file, by readDocumentFile and then
// fitsSettingsLimits; none when it may, missing when there is no file.
ReadProblem checkSettingsFile (const juce::File& file, const juce::StringArray& base64Keys = {},
                               LongValues longValues = LongValues::accepted);

// What became of a settings file refused at start.
struct SetAside
{
    // JUCE may open the file: it was fine, missing or moved aside.
    bool canOpen = true;
    // One line for the user when the file was refused; empty otherwise.
    juce::String notice;
};

// Checks `file` as checkSettingsFile does and moves a refused one aside, kept as
// "<name>.refused" (or "<name>(2).refused" and so on, when that is taken), so that JUCE
// starts a new one with its defaults. Message thread, before JUCE opens the file.
SetAside setAsideRefusedSettingsFile (const juce::File& file, const juce::StringArray& base64Keys);
} // namespace vantrel
