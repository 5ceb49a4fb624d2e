#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The look of the preset dialogs: a dark box with a thin light outline, centred
// text, outlined text fields, and the first two buttons placed by the look itself.
// Message thread only.
class DialogLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DialogLookAndFeel();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogLookAndFeel)
};

// A dialog for DialogLookAndFeel: an AlertWindow shown inside the window it belongs to,
// which has the keyboard already (a window of its own would wait for the window manager
// to give it the focus, which it may never do), drawn at a scale of its own (the plug-in
// window's) and kept centred on its parent. Its title and message break only lines wider
// than the parent allows and sit, with its text fields, above the row where the look
// puts the buttons. Message thread only.
class DialogBox : public juce::AlertWindow
{
public:
    // `owner` is the component the dialog belongs to; `scale` multiplies its size on the screen.
    DialogBox (const juce::String& title, const juce::String& message, juce::Component* owner, float scale);

    // A one-line field under the message with `label` above it; the label is its title too.
    void addTextField (const juce::String& name, const juce::String& initialText, const juce::String& label);

    // The button that closes the dialog with `result`, or null.
    juce::TextButton* getButton (int result) const;

    // Sizes the dialog to what it holds, keeping its centre; call it once everything is added.
    void layOut();

    // Puts the dialog's centre on its parent's, in the parent's units.
    void centreOnParent();

protected:
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;
    void parentSizeChanged() override;

private:
    const juce::String message;
    const float scale;
    std::vector<juce::TextEditor*> fields;
    juce::TextLayout textLayout;
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogBox)
};

// The dimmed cover over a window while a dialog is open on it: it fills its parent, follows
// its size, and holds the dialog. Clicks on it reach nothing behind it. Message thread only.
class DialogBackdrop : public juce::Component
{
public:
    // Covers `window` and shows `dialog` on it, laid out for its width.
    void show (juce::Component& window, DialogBox& dialog);

    void paint (juce::Graphics& g) override;
    void parentSizeChanged() override;
};
