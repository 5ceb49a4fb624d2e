#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantrel
{
// The value under a knob; a click opens it for typing a new value, and closing it with
// Return or Escape hands the keyboard focus back to the plug-in's editor. Message thread only.
class EditableValueLabel : public juce::Label
{
public:
    std::function<void (const juce::String&)> onCommit;

protected:
    void textWasEdited() override;
    void editorShown (juce::TextEditor* editor) override;
    void editorAboutToBeHidden (juce::TextEditor* editor) override;
};
} // namespace vantrel
