#include "VantrelGUI.h"

#include "ValueText.h"
#include "engine/PluginProcessor.h"

void VantrelGUI::EditableValueLabel::textWasEdited()
{
    if (onCommit != nullptr)
        onCommit (getText());
}

// Every character is let in: a filter would quietly turn a slip like "1e9" into another number, 19.
void VantrelGUI::EditableValueLabel::editorShown (juce::TextEditor* textEditor)
{
    textEditor->setJustification (juce::Justification::centred);
}

// Return and Escape close the editor while it has the focus, which its deletion would give to
// no one; a host passes keys that no component takes to its own window, so the undo keys
// would reach the plug-in again only after a click. A close by a click elsewhere leaves the
// focus where the click put it.
void VantrelGUI::EditableValueLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    if (textEditor->hasKeyboardFocus (true))
        if (auto* window = findParentComponentOfClass<juce::AudioProcessorEditor>())
            window->grabKeyboardFocus();

    Label::editorAboutToBeHidden (textEditor);
}

void VantrelGUI::configureValueLabel (EditableValueLabel& label, std::function<void (const juce::String&)> commit)
{
    label.onCommit = std::move (commit);
    label.setEditable (true, true, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffc9cbe0));
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff141827));
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (accentA));
    label.setColour (juce::TextEditor::highlightColourId, juce::Colour (accentA).withAlpha (0.45f));
    label.setColour (juce::CaretComponent::caretColourId, juce::Colour (accentA));
    addAndMakeVisible (label);
}

// Just under the knob, where its arc leaves the bottom open.
void VantrelGUI::layoutValueLabel (EditableValueLabel& label, const juce::Rectangle<float>& knobBounds)
{
    const auto height = 0.028f * metrics.shortSide;
    const auto width = std::max (knobBounds.getWidth(), 0.13f * metrics.shortSide);
    label.setFont (scaledFont (0.0185f, 0));
    label.setBounds (juce::Rectangle<float> (width, height)
                         .withCentre ({ knobBounds.getCentreX(), knobBounds.getBottom() + 0.15f * height })
                         .toNearestInt());
}

juce::String VantrelGUI::formatSliderValue (const juce::Slider& slider) const
{
    return vantrel::formatValueText (slider.getName().toLowerCase(), slider.getValue());
}

// A label being typed into keeps its text: rewriting it would close the editor under the user's hands.
void VantrelGUI::refreshValueLabels()
{
    for (size_t k = 0; k < knobs.size(); ++k)
        if (! valueLabels[k].isBeingEdited())
            valueLabels[k].setText (formatSliderValue (knobs[k]), juce::dontSendNotification);
}

// Through the processor, which writes inside a host gesture, and not through the slider, whose
// attachment writes bare while no drag is on; the slider follows the parameter.
void VantrelGUI::commitValue (juce::Slider& slider, const juce::String& text)
{
    const auto id = slider.getName().toLowerCase();
    const auto value = vantrel::parseTypedValue (id, text);
    if (! value.has_value() || std::abs (*value - slider.getValue()) <= 0.000000001)
        return;

    processor.beginUndoTransaction ("Edit Vantrel Value");
    processor.setParamValue (id, (float) *value);
    processor.commitUndoTransactionIfNeeded();
}
