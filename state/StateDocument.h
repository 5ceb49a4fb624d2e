#pragma once

#include "InstanceSettings.h"
#include "engine/Parameters.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// The whole-state document: the parameter store's tree ("PARAMETERS" with one
// "PARAM" child per parameter) plus root properties that carry the instance's
// settings (six "ui" ones for the current preset and the remembered window size, and
// those of later settings); the inactive settings slot is a root-level element. A value
// read and written in one pass each, and plain functions on value trees; any thread.
namespace vantrel
{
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
    inline const juce::Identifier activeSlot { "activeSlot" };
    // The inactive slot: a root-level element of "PARAM" children, with the preset record's properties.
    inline const juce::Identifier inactiveSlot { "INACTIVE_SLOT" };
}

// The document in UTF-8 XML text, whatever its root's tag, or an invalid tree when the
// text is not XML or is beyond the limits of fitsDocumentLimits, which is checked before
// JUCE's parser sees it. A leading byte order mark is skipped, and attribute values are
// read to maxValueLength characters.
juce::ValueTree parseStateDocument (const void* text, size_t numBytes);

// The document in a host's blob, JUCE's binary XML: a magic number, the text's length
// and the text. An invalid tree when the blob is damaged or too large, as for parseStateDocument.
juce::ValueTree parseStateBlob (const void* data, int numBytes);

// A document as a value: the tree the parameter store is to keep of it (see parameterTreeOf)
// and the settings. Copies share the tree; restoring one gives the store a copy of its own.
struct StateDocument
{
    juce::ValueTree parameters;
    InstanceSettings settings;
};

// The document a tree holds, in one pass: its parameters as parameterTreeOf reads them, and
// each setting by its row of settingsTable, starting from `current`. Nothing for an invalid tree.
std::optional<StateDocument> readStateDocument (const juce::ValueTree& tree, const InstanceSettings& current);

// The tree of a document: a copy of its parameters without the unmoved later ones, and the
// settings' root properties in the table's order, each left out while at its default where
// its row says so.
juce::ValueTree writeStateDocument (const StateDocument& document);

// The number a document's text gives, with white space around it allowed; a value that is
// a number already, as in an undo snapshot, as it is. Nothing for text that is not a decimal
// number (an optional sign, digits with an optional fraction and exponent); JUCE's own
// conversion would read "12abc" as 12, and "", "abc" and "0x10" as 0.
std::optional<double> documentNumber (const juce::var& stored);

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
