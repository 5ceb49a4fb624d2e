#pragma once

#include "hosting/ScreenInput.h"
#include "support/MessageLoop.h"
#include "state/HostileFiles.h"
#include "state/StateHelpers.h"
#include "ui/editor/PluginEditor.h"

namespace vantrel::testing
{
// The editor in a window of its own on the desktop, with the keyboard focus, driven as a
// user drives it: keys go to whatever has the focus, through its window; clicks go to
// buttons, and the message loop then runs what they queued.
class OnScreenFixture : public FreshCompanyFolder
{
protected:
    OnScreenFixture()
    {
        editor.addToDesktop (0);
        editor.setVisible (true);
        editor.toFront (true);
        runQueuedMessages();
    }

    MenuBar& bar() { return editor.getMenuBar(); }

    void clickBarButton (const juce::String& title)
    {
        for (auto* c : bar().getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && c->getTitle() == title)
                button->triggerClick();
        runQueuedMessages();
    }

    static void press (const juce::KeyPress& key)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr) << "nothing has the keyboard focus";
        ASSERT_NE (focused->getPeer(), nullptr);
        focused->getPeer()->handleKeyPress (key);
        runQueuedMessages();

    }

    static void type (const juce::String& text)
    {
        for (const auto c : text)
            press (juce::KeyPress ((int) c, 0, c));
    }

    // Return and Escape answer a dialog, so they are struck on the X display's keyboard: they
    // reach the window that has the X focus, and JUCE's key state, which buttons' shortcuts
    // read, sees them go down and up. Waits until the dialog they answer has gone.
    static void answerWithKey (const std::string& keyName)
    {
        const juce::Component::SafePointer<juce::Component> answered (openDialog());
        ASSERT_NE (answered, nullptr) << keyName << " with no dialog open";
        ASSERT_TRUE (hosting::pressKey (keyName)) << "no X display with the XTest extension";
        ASSERT_TRUE (runMessagesUntil ([&answered] { return answered == nullptr; })) << keyName << " never answered the dialog";
        runQueuedMessages();
    }

    static void pressReturn() { answerWithKey ("Return"); }
    static void pressEscape() { answerWithKey ("Escape"); }
    static void pressTab() { press (juce::KeyPress (juce::KeyPress::tabKey)); }

    static DialogBox* openDialog() { return dynamic_cast<DialogBox*> (juce::Component::getCurrentlyModalComponent()); }

    static juce::String openDialogTitle() { return openDialog() != nullptr ? openDialog()->getName() : juce::String(); }

    // As AlertWindow describes it to screen readers: "title. message".
    static juce::String openDialogMessage()
    {
        auto* dialog = openDialog();
        return dialog != nullptr ? dialog->getDescription().fromFirstOccurrenceOf (dialog->getName() + ". ", false, false)
                                 : juce::String();
    }

    static void clickDialogButton (int result)
    {
        auto* button = openDialog() != nullptr ? openDialog()->getButton (result) : nullptr;
        ASSERT_NE (button, nullptr) << "no dialog button for " << result;
        button->triggerClick();
        runQueuedMessages();
    }

    // A row of the open menu by its text, as a screen reader finds it.
    static juce::Component* menuRow (const juce::String& text)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* menu = desktop.getComponent (i); menu->getName() == "menu" && menu->isVisible())
                for (auto* row : menu->getChildren())
                    if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                        return row;
        return nullptr;
    }

    juce::StringArray presetFiles() const { return fileNamesIn (presetFolder); }

    const juce::File presetFolder = companyFolder.getChildFile ("Vantrel Q7/version_1.0.1/Presets");
    VantrelAudioProcessor processor;
    VantrelAudioProcessorEditor editor { processor };
};
} // namespace vantrel::testing
