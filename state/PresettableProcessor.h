#pragma once

#include <juce_core/juce_core.h>

// What the menu bar and its dialogs may do with presets and the undo history,
// without seeing the processor behind it. Message thread only.
class PresettableProcessor
{
public:
    virtual ~PresettableProcessor() = default;

    virtual juce::StringArray getFactoryPresetNames() const = 0;
    // One undo step; the name becomes the current preset even when it matches no row.
    virtual void applyFactoryPreset (const juce::String& presetName) = 0;
    virtual juce::String getCurrentPresetName() const = 0;
    // The name with " *" appended while the preset has unsaved changes.
    virtual juce::String getCurrentPresetDisplayName() const = 0;
    virtual bool isCurrentPresetUser() const = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void performUndo() = 0;
    virtual void performRedo() = 0;
};
