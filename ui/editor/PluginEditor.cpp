#include "PluginEditor.h"

#include "engine/PluginProcessor.h"
#include "ui/style/Palette.h"

VantrelAudioProcessorEditor::VantrelAudioProcessorEditor (VantrelAudioProcessor& owner)
    : AudioProcessorEditor (owner), processor (owner), mainPanel (owner)
{
    setLookAndFeel (&cornerLook);
    setResizable (true, true);
    // It covers every pixel, the panel's background round what it shows: a wrapper's window
    // then paints nothing under a repaint, such as the live picture's every tick.
    setOpaque (true);

    menuBar.setPresettableProcessor (&processor);
    currentScalePreset = menuBar.getSavedDefaultGuiScalePreset();
    menuBar.onScalePresetChosen = [this] (MenuBar::GuiScalePreset preset) { chooseScalePreset (preset); };

    addAndMakeVisible (mainPanel);
    addAndMakeVisible (menuBar);
    setWantsKeyboardFocus (true);

    applyWindowSizing();
    processor.setEditorShown (true);
}

VantrelAudioProcessorEditor::~VantrelAudioProcessorEditor()
{
    processor.setEditorShown (false);
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener (this);
    setLookAndFeel (nullptr);
}

// A window that a window manager activates focuses itself, such as the Standalone's, and
// its keys would pass the editor by: Tab and the undo keys would do nothing until a click.
// A host's window sized for the editor's first size answers it.
void VantrelAudioProcessorEditor::parentHierarchyChanged()
{
    if (getParentComponent() != nullptr)
        awaitHostAnswer();

    if (keyWindow != nullptr)
        keyWindow->removeKeyListener (this);
    auto* window = getTopLevelComponent();
    keyWindow = window != this ? window : nullptr;
    if (keyWindow != nullptr)
        keyWindow->addKeyListener (this);
}

// The window hears every key its children leave; those the editor saw already are not taken twice.
bool VantrelAudioProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return ! hasKeyboardFocus (true) && keyPressed (key);
}

// The panel's own background around what a larger host window shows.
void VantrelAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (shownArea == getLocalBounds())
        return;

    g.setGradientFill (juce::ColourGradient::vertical (vantrel::palette::panel::backgroundTop, 0.0f,
                                                       vantrel::palette::panel::backgroundBottom, (float) getHeight()));
    juce::RectangleList<int> around (getLocalBounds());
    around.subtract (shownArea);
    g.fillRectList (around);
}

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
    const vantrel::PixelSize window { getWidth(), getHeight() };
    // The editor's own corner, dragged, is the user's resize however soon after a request.
    const auto dragged = resizableCorner != nullptr && resizableCorner->isMouseButtonDown();
    const auto answer = ! sizingInProgress && ! dragged && isAwaitingHostAnswer();
    const auto area = currentUserArea();
    const auto shown = answer ? vantrel::sizeShownInHostWindow (appInfo, area, askedSize, window)
                              : vantrel::ShownSize { window, vantrel::scalePresetOfSize (appInfo, area, window) };

    layOut (juce::Rectangle<int> (shown.size.width, shown.size.height).withCentre (getLocalBounds().getCentre()), shown.scalePreset);

    if (! sizingInProgress && ! answer && vantrel::isRememberedSize (appInfo, getWidth(), getHeight()))
        processor.setSavedWindowSize ({ (float) getWidth(), (float) getHeight(), true });
}

void VantrelAudioProcessorEditor::layOut (juce::Rectangle<int> area, int scalePreset)
{
    if (area != shownArea)
        repaint();
    shownArea = area;

    const auto barHeight = vantrel::menuBarHeight (appInfo, area.getHeight());
    // The dialogs follow the shown size as the menus follow the bar's.
    const auto unscaledHeight = vantrel::defaultWindowSize (appInfo, currentUserArea(), MenuBar::scale100).height;
    menuBar.setDialogScale (area.getHeight() > 0 ? (float) area.getHeight() / (float) unscaledHeight : 1.0f);
    // The settings menu ticks the scale shown, whichever scale was asked for.
    menuBar.setCurrentScalePreset (scalePreset);
    menuBar.setBounds (area.withHeight (barHeight));
    mainPanel.setBounds (area.withTrimmedTop (barHeight));
    focusRing.update();
}

// Ctrl on Linux and Windows, Cmd on macOS; Ctrl+Y as well for those used to it.
// JUCE hands a key the focused component did not use to its parents, modal or not: a
// dialog open over the panel keeps its keys to itself.
bool VantrelAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (isCurrentlyBlockedByAnotherModalComponent())
        return false;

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

    if (key.isKeyCode (juce::KeyPress::tabKey) && ! key.getModifiers().isCommandDown())
    {
        moveFocus (key.getModifiers().isShiftDown() ? -1 : 1);
        return true;
    }

    if (key == juce::KeyPress (juce::KeyPress::spaceKey))
        if (auto* button = dynamic_cast<juce::Button*> (getCurrentlyFocusedComponent()); button != nullptr && isParentOf (button))
        {
            button->triggerClick();
            return true;
        }

    return false;
}

std::vector<juce::Component*> VantrelAudioProcessorEditor::focusOrder()
{
    auto order = menuBar.getFocusOrder();
    for (auto* c : mainPanel.getFocusOrder())
        order.push_back (c);
    order.erase (std::remove_if (order.begin(), order.end(), [] (auto* c) { return ! c->isShowing() || ! c->isEnabled(); }), order.end());
    return order;
}

// From a component outside the ring, such as a value being typed, the focus goes to the
// control it belongs to's neighbour, else to the ring's first or last control.
void VantrelAudioProcessorEditor::moveFocus (int direction)
{
    const auto order = focusOrder();
    if (order.empty())
        return;

    auto* current = getCurrentlyFocusedComponent();
    while (current != nullptr && current != this && std::find (order.begin(), order.end(), current) == order.end())
        current = current->getParentComponent();

    const auto found = std::find (order.begin(), order.end(), current);
    const auto size = (int) order.size();
    const auto next = found == order.end() ? (direction > 0 ? 0 : size - 1)
                                           : ((int) (found - order.begin()) + direction + size) % size;
    order[(size_t) next]->grabKeyboardFocus();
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

    askedSize = size;
    setBounds (getX(), getY(), size.width, size.height);
}

void VantrelAudioProcessorEditor::chooseScalePreset (MenuBar::GuiScalePreset preset)
{
    currentScalePreset = preset;

    auto saved = processor.getSavedWindowSize();
    saved.isSet = false;
    processor.setSavedWindowSize (saved);

    // Outside a host's window (or before one holds it) no host answers.
    if (getParentComponent() != nullptr)
        awaitHostAnswer();

    applyWindowSizing();
    resized();
    repaint();
}

// Long enough for a host that lays its window out again on its next idle, even on a busy machine.
void VantrelAudioProcessorEditor::awaitHostAnswer()
{
    hostAnswerDeadline = juce::Time::getMillisecondCounter() + 2000;
}

bool VantrelAudioProcessorEditor::isAwaitingHostAnswer() const
{
    return (int) (hostAnswerDeadline - juce::Time::getMillisecondCounter()) > 0;
}
