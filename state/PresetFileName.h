#pragma once

#include <juce_core/juce_core.h>

// The rules between preset names and file names: the one that turns a typed name into
// the name of its file, and the one that names a file in the preset list. Pure functions,
// whatever the platform or the host's locale, so that a preset saved on one machine is
// found under its name on another. Any thread.
namespace vantrel
{
inline constexpr const char* presetFileExtension = ".xml";

// File systems take names of up to 255 bytes; JUCE writes a file under its stem plus
// "_temp" and up to eight hex digits plus the extension before renaming it, and a
// replaced preset waits under its file name plus "__backup", so a stem keeps to 238.
inline constexpr size_t maxPresetStemBytes = 255 - 5 - 8 - 4;

// The name's letters, marks and digits of any script, with ASCII space, '_' and '-',
// trimmed of spaces and cut between characters to maxPresetStemBytes of UTF-8, or
// "Preset" when nothing is left, plus ".xml". Path separators, control and format
// characters, punctuation and the characters Windows and macOS forbid are dropped, so
// the stem is never only dots and never ends in a dot or a space. A name of ASCII
// letters, digits, spaces, '_' and '-' keeps the file it always had: the name trimmed.
// Applied to a file name's stem, it gives that file name back. No Unicode normalisation:
// the code points stay as typed.
juce::String presetFileName (const juce::String& presetName);

// The name the preset list shows for a file's stem: the stem, with each control, format
// and line or paragraph separator character, each white space in a run at either end,
// and each '<' that begins "<U+" written as "<U+" and its code point's four to six hex
// digits and ">". So every file has a name of one line whose ends and invisible
// characters can be seen, and no two stems have one name.
juce::String listedPresetName (const juce::String& fileStem);
} // namespace vantrel
