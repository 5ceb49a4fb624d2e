#pragma once

#include "DocumentFile.h"
#include "StateDocument.h"
#include "engine/LiveFrames.h"
#include "engine/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vantrel
{
struct MeterLevels;

// Why a save, rename or delete of a user preset did not happen; none when it did.
enum class ChangeProblem
{
    none,
    missing,       // the preset's file is gone
    nameTaken,     // another preset has the new name
    noName,        // the new name is empty once trimmed
    folderIsAFile, // a file stands where the preset folder should be
    readOnly,      // the preset folder cannot be written to
    nameTooLong,   // the file's name or path is longer than the file system takes
    notWritten     // anything else the file system refused
};

// Why the user presets cannot be listed; none when they can, be there any or not.
enum class FolderProblem
{
    none,
    unreadable, // the preset folder cannot be read or searched
    notAFolder, // a file stands where the preset folder should be
    notCopied   // there is no preset folder, and the older version's presets could not be copied
};

// The reason as the user reads it after "cannot be listed: ".
inline juce::String describeFolderProblem (FolderProblem problem)
{
    switch (problem)
    {
        case FolderProblem::none: return {};
        case FolderProblem::unreadable: return "the preset folder is not readable (permission denied)";
        case FolderProblem::notAFolder: return "a file is in the place of the preset folder";
        case FolderProblem::notCopied: return "the presets of the older version could not be copied";
    }
    return {};
}
} // namespace vantrel

// What loading a user preset came to: true when it loaded, else why it did not.
struct PresetLoadResult
{
    vantrel::ReadProblem problem = vantrel::ReadProblem::none;

    explicit operator bool() const noexcept { return problem == vantrel::ReadProblem::none; }
};

// What saving, renaming or deleting a user preset came to: true when it was done, else why not.
struct PresetChangeResult
{
    vantrel::ChangeProblem problem = vantrel::ChangeProblem::none;

    explicit operator bool() const noexcept { return problem == vantrel::ChangeProblem::none; }
};

// What the main panel, the menu bar and its dialogs may do with the parameters, presets,
// the settings of the instance and the undo history, without seeing the processor behind
// it, so that each can be built on a stand-in. Failures come back as a result that says
// why, or as an empty one. Message thread only, unless a call says otherwise.
class PresettableProcessor
{
public:
    virtual ~PresettableProcessor() = default;

    // The store the panel's knobs attach to; it outlives the panel.
    virtual juce::AudioProcessorValueTreeState& getParameterState() noexcept = 0;
    // Snapshots of every plain value; the reader itself may be used on any thread.
    virtual const vantrel::PlainValueReader& getPlainValues() const noexcept = 0;
    // A plain value, limited by the parameter's range, as one change gesture the host
    // records as the user's edit; a value it already has and unknown ids do nothing.
    virtual void setParamValue (const juce::String& id, float value) = 0;
    // What the audio thread publishes for the meters, read without a lock.
    virtual const vantrel::MeterLevels& getMeterLevels() const noexcept = 0;
    // The audio thread's frames for the live view; the panel is their one reader.
    virtual vantrel::LiveFrameQueue& getLiveFrames() noexcept = 0;

    // The edits between a begin and a commit are one undo step under that name.
    virtual void beginUndoTransaction (const juce::String& transactionName) = 0;
    virtual void commitUndoTransactionIfNeeded() = 0;

    // What the display shows: a setting of the instance, never an undo step.
    virtual vantrel::DisplayView getDisplayView() const noexcept = 0;
    virtual void setDisplayView (vantrel::DisplayView view) noexcept = 0;

    virtual juce::StringArray getFactoryPresetNames() const = 0;
    // One name per preset file, readable and of one line. In every call below a listed
    // name leads to the file it was listed from, any other name to the file presetFileName
    // names after it.
    virtual juce::StringArray getUserPresetNames() const = 0;
    // Why the list is empty when that is not for want of presets.
    virtual vantrel::FolderProblem getUserPresetFolderProblem() const = 0;
    // One undo step; the name becomes the current preset even when it matches no row.
    virtual void applyFactoryPreset (const juce::String& presetName) = 0;
    // Replaces the file a name leads to; ask getExistingUserPresetName first.
    virtual PresetChangeResult saveUserPreset (const juce::String& presetName) = 0;
    // One undo step; a file that is missing, unreadable, too large or damaged is refused
    // and changes nothing.
    virtual PresetLoadResult loadUserPreset (const juce::String& presetName) = 0;
    virtual PresetChangeResult deleteUserPreset (const juce::String& presetName) = 0;
    virtual PresetChangeResult renameUserPreset (const juce::String& oldName, const juce::String& newName) = 0;
    virtual juce::String getCurrentPresetName() const = 0;
    // The name with " *" appended while the preset has unsaved changes.
    virtual juce::String getCurrentPresetDisplayName() const = 0;
    virtual bool isCurrentPresetUser() const = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void performUndo() = 0;
    virtual void performRedo() = 0;

    // Compare: the dry input at the shaped output's loudness. Monitoring for the open editor,
    // held by the processor alone: no undo step, no state, no parameter.
    virtual bool isCompared() const noexcept = 0;
    virtual void setCompared (bool shouldCompare) noexcept = 0;

    // A change of quality is one undo step; presets leave it as it is.
    virtual vantrel::Quality getQuality() const = 0;
    virtual void setQuality (vantrel::Quality newQuality) = 0;

    // Two slots of what presets hold, each with its own preset record: the parameters and the
    // preset record are the active slot's, and presets load into it.
    virtual vantrel::Slot getActiveSlot() const = 0;
    // One undo step, and one change gesture for each parameter that moves; the active slot does nothing.
    virtual void selectSlot (vantrel::Slot slot) = 0;
    // Copies `from` into the other slot as one undo step; into the active slot it moves the
    // parameters as selectSlot does.
    virtual void copySlot (vantrel::Slot from) = 0;

    // The listed name of the preset a save under `presetName` would replace, empty
    // when none: different typed names can lead to one file.
    virtual juce::String getExistingUserPresetName (const juce::String& presetName) const = 0;

    // Runs `replace` (a save or a rename onto the place of `replacedName`) with the
    // replaced preset kept aside out of the list: gone when `replace` succeeds, back
    // when it fails. What `replace` came to, or why the preset could not be put aside.
    virtual PresetChangeResult replaceUserPreset (const juce::String& replacedName,
                                                  const std::function<PresetChangeResult()>& replace) = 0;
};
