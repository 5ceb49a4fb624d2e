#include "PluginEditor.h"

#include "engine/PluginProcessor.h"
#include "ui/style/Palette.h"

VantrelAudioProcessorEditor::VantrelAudioProcessorEditor (VantrelAudioProcessor& owner)
    : AudioProcessorEditor (owner), processor (owner), mainPanel (owner)
{
    setLookAndFeel (&cornerLook);
    setResizable (true, true);

    menuBar.setPresettableProcessor (&processor);
    currentScalePreset = menuBar.getSavedDefaultGuiScalePreset();
    menuBar.setCurrentScalePreset (currentScalePreset);
    menuBar.onScalePresetChosen = [this] (MenuBar::GuiScalePreset preset) { chooseScalePreset (preset); };

    addAndMakeVisible (mainPanel);
    addAndMakeVisible (menuBar);
    setWantsKeyboardFocus (true);

    applyWindowSizing();
}

VantrelAudioProcessorEditor::~VantrelAudioProcessorEditor()
{
    setLookAndFeel (nullptr);
}

void VantrelAudioProcessorEditor::paint (juce::Graphics&) {}

void VantrelAudioProcessorEditor::CornerLook::drawCornerResizer (juce::Graphics& g, int w, int h, bool mouseOver, bool dragging)
{
    const auto dot = 0.16f * (float) std::min (w, h);
    g.setColour (mouseOver || dragging ? vantrel::palette::accent.withAlpha ((juce::uint8) 0x80) : vantrel::palette::panel::resizer);
    for (int row = 1; row <= 3; ++row)
        for (int column = 4 - row; column <= 3; ++column)
            g.fillEllipse ((float) w * 0.25f * (float) column - dot, (float) h * 0.25f * (float) row - dot, dot, dot);
}

void VantrelAudioProcessorEditor::resized()
{
    const auto barHeight = vantrel::menuBarHeight (appInfo, getHeight());
    // The dialogs follow the window's size as the menus follow the bar's.
    const auto unscaledHeight = vantrel::defaultWindowSize (appInfo, currentUserArea(), MenuBar::scale100).height;
    menuBar.setDialogScale (getHeight() > 0 ? (float) getHeight() / (float) unscaledHeight : 1.0f);
    menuBar.setBounds (0, 0, getWidth(), barHeight);
    mainPanel.setBounds (0, barHeight, getWidth(), getHeight() - barHeight);

    if (! sizingInProgress && vantrel::isRememberedSize (appInfo, getWidth(), getHeight()))
        processor.setSavedWindowSize ({ (float) getWidth(), (float) getHeight(), true });
}

// Ctrl on Linux and Windows, Cmd on macOS; Ctrl+Y as well for those used to it.
bool VantrelAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    using juce::ModifierKeys;
    const auto command = ModifierKeys::commandModifier;

    if (key == juce::KeyPress ('z', command, 0))
    {
        processor.performUndo();
        return true;
    }

    if (key == juce::KeyPress ('z', command | ModifierKeys::shiftModifier, 0) || key == juce::KeyPress ('y', command, 0))
    {
        processor.performRedo();
        return true;
    }

    return false;
}

// With no display at all (a plug-in build step, a headless host) the area is empty
// and the sizing falls back to its one-pixel guards.
juce::Rectangle<int> VantrelAudioProcessorEditor::currentUserArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto area = vantrel::userAreaOverlapping (displays.displays, getScreenBounds()))
        return *area;
    if (const auto* main = displays.getPrimaryDisplay())
        return main->userArea;
    return displays.getTotalBounds (true);
}

vantrel::PixelSize VantrelAudioProcessorEditor::getAppWindowBounds() const
{
    return vantrel::defaultWindowSize (appInfo, currentUserArea(), currentScalePreset);
}

void VantrelAudioProcessorEditor::applyWindowSizing()
{
    const juce::ScopedValueSetter<bool> sizing (sizingInProgress, true);

    const auto area = currentUserArea();
    const auto defaultSize = getAppWindowBounds();
    const auto limits = vantrel::windowLimits (appInfo, area);

    setResizable (true, true);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    getConstrainer()->setFixedAspectRatio (std::max (appInfo.windowAspectRatio, 0.1f));

    const auto saved = processor.getSavedWindowSize();
    auto size = defaultSize;
    if (saved.isSet)
        size = vantrel::restoredWindowSize (saved, limits);
    else
        processor.setSavedWindowSize ({ (float) size.width, (float) size.height, true });

    setBounds (getX(), getY(), size.width, size.height);
}

void VantrelAudioProcessorEditor::chooseScalePreset (MenuBar::GuiScalePreset preset)
{
    currentScalePreset = preset;
    menuBar.setCurrentScalePreset (preset);

    auto saved = processor.getSavedWindowSize();
    saved.isSet = false;
    processor.setSavedWindowSize (saved);

    applyWindowSizing();
    resized();
    repaint();
}
