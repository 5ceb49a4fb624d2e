#include "VantrelGUI.h"

#include "ValueText.h"
#include "state/UndoHistory.h"
#include "ui/style/Palette.h"

namespace palette = vantrel::palette;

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

void VantrelGUI::configureValueLabel (vantrel::EditableValueLabel& label, std::function<void (const juce::String&)> commit)
{
    label.onCommit = std::move (commit);
    label.setEditable (true, true, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, palette::valueLabel::text);
    label.setColour (juce::Label::textWhenEditingColourId, palette::valueLabel::editedText);
    label.setColour (juce::Label::backgroundWhenEditingColourId, palette::valueLabel::editorBackground);
    label.setColour (juce::Label::outlineWhenEditingColourId, palette::accent);
    label.setColour (juce::TextEditor::highlightColourId, palette::accent.withAlpha (0.45f));
    label.setColour (juce::CaretComponent::caretColourId, palette::accent);
    addAndMakeVisible (label);
}

// Just under the knob, where its arc leaves the bottom open.
void VantrelGUI::layoutValueLabel (vantrel::EditableValueLabel& label, const juce::Rectangle<float>& knobBounds)
{
    const auto height = 0.028f * metrics.shortSide;
    const auto width = std::max (knobBounds.getWidth(), 0.13f * metrics.shortSide);
    label.setFont (scaledFont (0.0185f, 0));
    label.setBounds (juce::Rectangle<float> (width, height)
                         .withCentre ({ knobBounds.getCentreX(), knobBounds.getBottom() + 0.15f * height })
                         .toNearestInt());
}

// A label being typed into keeps its text: rewriting it would close the editor under the user's hands.
// A value is written out again only when it, or the text a refused entry left, has changed.
void VantrelGUI::refreshValueLabels()
{
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        auto& label = valueLabels[k];
        auto& shown = labelledValues[k];
        const auto value = knobs[k].getValue();
        if (label.isBeingEdited() || (value == shown.value && label.getText() == shown.text))
            continue;

        shown = { value, vantrel::formatValueText (knobParameter (k).unit, value) };
        label.setText (shown.text, juce::dontSendNotification);
    }
}

// Through the processor, which writes inside a host gesture, and not through the slider, whose
// attachment writes bare while no drag is on; the slider follows the parameter.
void VantrelGUI::commitValue (size_t knob, const juce::String& text)
{
    const auto& parameter = knobParameter (knob);
    const auto value = vantrel::parseTypedValue (parameter.unit, text);
    if (! value.has_value() || std::abs (*value - knobs[knob].getValue()) <= 0.000000001)
        return;

    processor.beginUndoTransaction (vantrel::undoSteps::typedValue);
    processor.setParamValue (parameter.id, (float) *value);
    processor.commitUndoTransactionIfNeeded();
}
