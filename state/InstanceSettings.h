#pragma once

#include "engine/Parameters.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// What an instance keeps besides its parameters, as one value, and the table of how each
// setting is written, undone, taken from presets and restored. Plain data: any thread
// may hold a copy; the processor keeps the live settings.
namespace vantrel
{
// The preset record's name, and the preset button's caption, when no preset is current; not a preset.
inline constexpr const char* noPresetCaption = "Presets";

struct PresetRecord
{
    juce::String name { noPresetCaption };
    bool isUser = false;
    bool modified = false;

    bool operator== (const PresetRecord& other) const noexcept;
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

    bool operator== (const WindowSize& other) const noexcept;
};

// The two settings slots; the parameters hold the active one's sound.
enum class Slot { a, b };

inline constexpr Slot otherSlot (Slot slot) noexcept { return slot == Slot::a ? Slot::b : Slot::a; }

// "A" or "B", as the menu bar and the undo steps name a slot.
inline const char* slotName (Slot slot) noexcept { return slot == Slot::a ? "A" : "B"; }

// What a slot holds: what a preset holds (the values of the parameters in presets; the
// others' are not the slot's and are ignored) and its own preset record.
struct SlotContents
{
    PlainValues values = defaultPlainValues();
    PresetRecord preset;

    bool operator== (const SlotContents& other) const noexcept;
};

struct SlotSettings
{
    Slot active = Slot::a;
    // The slot the parameters do not hold; the active one is the parameters and the preset record.
    SlotContents inactive;
    // Until the first switch or copy the inactive slot is the active one, whatever it becomes,
    // so that the documents of a plug-in that never used B stay as they were.
    bool inactiveFollows = true;

    bool operator== (const SlotSettings& other) const noexcept;
};

// A new setting is a field here and a row of settingsTable; the processor keeps its live value.
struct InstanceSettings
{
    PresetRecord preset;
    WindowSize window;
    DisplayView view = DisplayView::response;
    Quality quality = Quality::standard;
    SlotSettings slots;
};

// Positions in settingsTable, in the order the settings are written and read.
enum SettingIndex { presetSetting, windowSetting, viewSetting, qualitySetting, slotSetting, numSettings };

// Who puts a document back. A host's own load is not an edit; the others are the user's,
// whose parameter changes reach the host inside change gestures.
enum class RestorePolicy { hostLoad, undoRedo, preset };

// What undo and redo do with a setting.
enum class UndoRule
{
    leftAsItIs, // they leave it, and changing it is no undo step
    travels,    // they put back the one of their state, but changing it is no undo step
    ownStep     // as travels, and a change of it is an undo step of its own, undoStepName
};

struct SettingRule
{
    // Left out of the document while at its default, so that the documents of a plug-in
    // that never moved it stay as they were before it existed.
    bool writtenOnlyAwayFromDefault;
    UndoRule undo;
    const char* undoStepName; // for ownStep only
    // A preset's document brings it back where it holds one. Presets write no setting.
    bool takenFromPresets;
    bool restoredByHostLoad;

    // The setting's root properties, from the settings' field.
    void (*write) (juce::ValueTree& document, const InstanceSettings& settings);
    // Into the settings' field, which holds the current one: each setting says what an
    // absent or damaged property reads as.
    void (*read) (const juce::ValueTree& document, InstanceSettings& settings);
    bool (*isDefault) (const InstanceSettings& settings);
};

extern const std::array<SettingRule, numSettings> settingsTable;

// Whether a restore under `policy` puts the document's setting in the place of the current one.
bool isRestoredBy (const SettingRule& rule, RestorePolicy policy) noexcept;
} // namespace vantrel
