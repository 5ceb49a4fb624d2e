#include "ValueLabels.h"

#include <juce_audio_processors/juce_audio_processors.h>

void vantrel::EditableValueLabel::textWasEdited()
{
    if (onCommit != nullptr)
        onCommit (getText());
}

// Every character is let in: a filter would quietly turn a slip like "1e9" into another number, 19.
void vantrel::EditableValueLabel::editorShown (juce::TextEditor* textEditor)
{
    textEditor->setJustification (juce::Justification::centred);
}

// Return and Escape close the editor while it has the focus, which its deletion would give to
// no one; a host passes keys that no component takes to its own window, so the undo keys
// would reach the plug-in again only after a click. A close by a click elsewhere leaves the
// focus where the click put it.
void vantrel::EditableValueLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    if (textEditor->hasKeyboardFocus (true))
        if (auto* window = findParentComponentOfClass<juce::AudioProcessorEditor>())
            window->grabKeyboardFocus();

    Label::editorAboutToBeHidden (textEditor);
}
