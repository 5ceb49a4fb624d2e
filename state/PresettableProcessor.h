#pragma once

#include <juce_core/juce_core.h>

// What the menu bar and its dialogs may do with presets and the undo history,
// without seeing the processor behind it. Message thread only.
class PresettableProcessor
{
public:
    virtual ~PresettableProcessor() = default;

    virtual juce::String getCurrentPresetName() const = 0;
    // The name with " *" appended while the preset has unsaved changes.
    virtual juce::String getCurrentPresetDisplayName() const = 0;
    virtual bool isCurrentPresetUser() const = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void performUndo() = 0;
    virtual void performRedo() = 0;
};
