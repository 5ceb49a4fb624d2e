#pragma once

#include "engine/Parameters.h"

#include <juce_data_structures/juce_data_structures.h>

// The whole-state document: the parameter store's tree ("PARAMETERS" with one
// "PARAM" child per parameter) plus six "ui" root properties that carry the
// current preset and the remembered window size. Plain functions on value trees,
// called wherever the processor saves or restores its state.
namespace vantrel
{
// The preset record's name, and the preset button's caption, when no preset is current; not a preset.
inline constexpr const char* noPresetCaption = "Presets";

struct PresetRecord
{
    juce::String name { noPresetCaption };
    bool isUser = false;
    bool modified = false;
};

// What the display shows: the modelled response of the settings, or the audio as it plays.
enum class DisplayView { response, live };

// How the signal path runs: at the host's rate, or oversampled with a latency, to 176.4 kHz
// or more (HQ) or to 705.6 kHz or more (Max).
enum class Quality { standard, hq, max };

struct WindowSize
{
    float width = 980.0f;
    float height = 632.0f;
    bool isSet = false;
};

namespace StateIds
{
    inline const juce::Identifier document { "PARAMETERS" };
    inline const juce::Identifier parameter { "PARAM" };
    inline const juce::Identifier parameterId { "id" };
    inline const juce::Identifier parameterValue { "value" };
    inline const juce::Identifier presetName { "uiCurrentPresetName" };
    inline const juce::Identifier presetIsUser { "uiCurrentPresetIsUser" };
    inline const juce::Identifier presetModified { "uiCurrentPresetModified" };
    inline const juce::Identifier windowWidth { "uiSavedWindowWidth" };
    inline const juce::Identifier windowHeight { "uiSavedWindowHeight" };
    inline const juce::Identifier windowSizeSet { "uiSavedWindowSizeSet" };
    inline const juce::Identifier displayView { "uiDisplayView" };
    inline const juce::Identifier quality { "quality" };
}

// The document in UTF-8 XML text, whatever its root's tag, or an invalid tree when the
// text is not XML or is beyond the limits of fitsDocumentLimits, which is checked before
// JUCE's parser sees it. A leading byte order mark is skipped, and attribute values are
// read to maxValueLength characters.
juce::ValueTree parseStateDocument (const void* text, size_t numBytes);

// The document in a host's blob, JUCE's binary XML: a magic number, the text's length
// and the text. An invalid tree when the blob is damaged or too large, as for parseStateDocument.
juce::ValueTree parseStateBlob (const void* data, int numBytes);

void writeRootProperties (juce::ValueTree& document, const PresetRecord& preset, const WindowSize& size);

// The display's view, written only when it is not the response, so that the documents of
// a plug-in that never showed another stay as they were.
void writeDisplayView (juce::ValueTree& document, DisplayView view);
// Absent or unknown, the response.
DisplayView readDisplayView (const juce::ValueTree& document);

// The quality, written only when it is not Standard, as the view is.
void writeQuality (juce::ValueTree& document, Quality quality);
// Absent or unknown, Standard.
Quality readQuality (const juce::ValueTree& document);

// Takes out the values of parameters that are written only once moved (the table's
// storedAtDefault) where they still are at their defaults. Reading puts them back.
void leaveOutUnmovedLaterParameters (juce::ValueTree& document);

// Writes each parameter's value as the shortest text that the store reads back as the float
// it holds: the store keeps a float as a double, whose own text would carry the float's
// binary error ("7.100000381469727" where the knob shows 7.1).
void writeValuesAsShortestText (juce::ValueTree& document);

// Takes out the values of parameters that presets leave alone (the table's inPresets).
void leaveOutNonPresetParameters (juce::ValueTree& document);

// A preset file read for loading: the values of the parameters presets leave alone are
// `current`'s, whatever a file written before they were left out holds.
juce::ValueTree withCurrentNonPresetValues (const juce::ValueTree& preset, const PlainValues& current);

// The name the preset record keeps of `name`, from a document, a dialog or a host: the
// caption of no preset when it is empty, else its first maxValueLength characters, as a
// document's values are read, so that a document written holds no more than one read.
juce::String recordedPresetName (const juce::String& name);

// Absent properties read as "Presets", not user, not modified.
PresetRecord readPresetRecord (const juce::ValueTree& document);

// Absent properties keep the values of `current`. A size that is not set, or is not a
// finite positive number as a parameter's value is read, comes back unset with the current
// width and height.
WindowSize readWindowSize (const juce::ValueTree& document, const WindowSize& current);

// The tree the parameter store keeps of a document: one "PARAM" child with an id and a
// value for every parameter, in the document's order and then the table's. The value is
// the document's, the last of several winning as in the store, limited to the range and put
// on the parameter's step; a value that is absent, or not a finite decimal number (an
// optional sign, digits with an optional fraction and exponent, white space around), takes
// the default, so that a damaged file can feed the engine neither NaN nor a value the store
// would write back unlimited, and the document always holds what the parameter holds.
// Everything else is left out: unknown children and properties are ignored, and the
// processor writes the root properties afresh.
juce::ValueTree parameterTreeOf (const juce::ValueTree& document);
} // namespace vantrel
