#pragma once

#include "VantrelGUI.h"
#include "WindowSizing.h"
#include "state/AppInfo.h"
#include "ui/menubar/MenuBar.h"
#include "ui/style/FocusRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VantrelAudioProcessor;

// The plug-in window: the menu bar on top and the main panel below. It decides the
// window size from the display, the scale preset and the size remembered in the
// processor, keeps the aspect ratio while resized, and takes the undo and redo keys. A
// host window that answers a size it asked for with another shows it centred on the
// panel's background at that size, or at the largest scale that fits a smaller one.
// Tab and Shift+Tab go round its controls in the panel's order, and Space clicks the
// focused button as Return does. Keys that reach the window it sits in while nothing in
// the editor has the focus are its too.
// Message thread only.
class VantrelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::KeyListener
{
public:
    explicit VantrelAudioProcessorEditor (VantrelAudioProcessor& owner);
    ~VantrelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    // The default size for the current scale preset on the current display.
    vantrel::PixelSize getAppWindowBounds() const;
    void applyWindowSizing();

    // What the settings menu calls: the window takes the preset's default size, which is remembered.
    void chooseScalePreset (MenuBar::GuiScalePreset preset);

    VantrelGUI& getMainPanel() noexcept { return mainPanel; }
    MenuBar& getMenuBar() noexcept { return menuBar; }

private:
    // The resizer corner as a few faint dots instead of JUCE's bright lines.
    struct CornerLook : public juce::LookAndFeel_V4
    {
        void drawCornerResizer (juce::Graphics& g, int w, int h, bool mouseOver, bool dragging) override;
    };

    juce::Rectangle<int> currentUserArea() const;
    // Sizes the host gives for a while after the editor asked it for one answer that
    // request; later ones are the user's, who dragged the host's window.
    void awaitHostAnswer();
    bool isAwaitingHostAnswer() const;
    // The menu bar and the panel fill `area`, the editor's own or a part of it.
    void layOut (juce::Rectangle<int> area, int scalePreset);
    // The bar's controls, then the panel's; those that cannot take the focus now are left out.
    std::vector<juce::Component*> focusOrder();
    // Tab's next control after the focused one, or Shift+Tab's before it, round in a ring.
    void moveFocus (int direction);
    bool keyPressed (const juce::KeyPress& key, juce::Component* window) override;

    // Before everything that draws with it.
    CornerLook cornerLook;
    VantrelAudioProcessor& processor;
    const AppInfo appInfo;
    VantrelGUI mainPanel;
    MenuBar menuBar;
    // After the controls it rings.
    FocusRing focusRing { *this };
    // The window whose keys it takes, while it sits in one.
    juce::Component::SafePointer<juce::Component> keyWindow;
    bool sizingInProgress = false;
    int currentScalePreset = MenuBar::scale100;
    vantrel::PixelSize askedSize;
    juce::uint32 hostAnswerDeadline = 0;
    juce::Rectangle<int> shownArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelAudioProcessorEditor)
};
