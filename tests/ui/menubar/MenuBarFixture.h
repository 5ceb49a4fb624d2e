#pragma once

#include "state/StateHelpers.h"
#include "ui/menubar/MenuBar.h"

namespace vantrel::testing
{
// A processor and a menu bar at the height of a 1000 x 700 editor's, in a home with no presets.
class MenuBarFixture : public FreshCompanyFolder
{
protected:
    MenuBarFixture()
    {
        bar.setSize (1000, 63);
        bar.setPresettableProcessor (&processor);
    }

    template <typename ComponentType = IconButton>
    ComponentType& child (const juce::String& title)
    {
        for (auto* c : bar.getChildren())
            if (auto* typed = dynamic_cast<ComponentType*> (c); typed != nullptr && c->getTitle() == title)
                return *typed;
        ADD_FAILURE() << "no child titled " << title;
        throw std::runtime_error ("missing child");
    }

    void tick() { static_cast<juce::Timer&> (bar).timerCallback(); }

    static juce::AlertWindow* openDialog()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    static juce::String openDialogTitle()
    {
        auto* dialog = openDialog();
        return dialog != nullptr ? dialog->getName() : juce::String();
    }

    // The message of the open dialog, as AlertWindow describes it to screen readers: "title. message".
    static juce::String openDialogMessage()
    {
        auto* dialog = openDialog();
        return dialog != nullptr ? dialog->getDescription().fromFirstOccurrenceOf (dialog->getName() + ". ", false, false)
                                 : juce::String();
    }

    static juce::String openDialogField()
    {
        auto* dialog = openDialog();
        return dialog != nullptr ? dialog->getTextEditorContents ("presetName") : juce::String();
    }

    // Types into the open dialog's name field, then clicks the button of that result.
    void answer (int result, const juce::String& typed)
    {
        if (auto* field = openDialog() != nullptr ? openDialog()->getTextEditor ("presetName") : nullptr)
            field->setText (typed);
        bar.finishDialog (result);
    }

    const juce::File presetFolder = companyFolder.getChildFile ("Vantrel Q7/version_1.0.1/Presets");
    VantrelAudioProcessor processor;
    MenuBar bar;
};
} // namespace vantrel::testing
