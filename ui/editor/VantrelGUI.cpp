#include "VantrelGUI.h"

#include "Logo.h"
#include "ValueText.h"
#include "state/UndoHistory.h"
#include "ui/style/Palette.h"

namespace
{
bool isPoweredIn (const vantrel::PlainValues& plain)
{
    return vantrel::isPowerOn (plain[vantrel::powerIndex]);
}

// Each key at its rectangle, in choice order.
void placeKeys (juce::OwnedArray<juce::TextButton>& keys, const std::vector<juce::Rectangle<int>>& places)
{
    for (int v = 0; v < keys.size(); ++v)
        keys[v]->setBounds (places[(size_t) v]);
}
} // namespace

namespace palette = vantrel::palette;

VantrelGUI::VantrelGUI (PresettableProcessor& owner)
    : processor (owner), logo (vantrel::createLogoDrawable())
{
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        configureKnob (knobs[k], knobParameter (k).name);
        knobs[k].setValueUnit (knobParameter (k).unit);
    }

    for (size_t k = 0; k < knobs.size(); ++k)
    {
        configureValueLabel (valueLabels[k], [this, k] (const juce::String& text) { commitValue (k, text); });
        valueLabels[k].setTitle (juce::String (knobParameter (k).name) + " Value");
    }

    for (const auto& entry : vantrel::panelPlaces)
        if (vantrel::definitionOf (entry).kind == vantrel::ParameterKind::choice)
            configureKeys (entry);
    configureViewTabs();

    powerButton.setTitle (vantrel::parameterTable[vantrel::powerIndex].name);
    powerButton.setToggleable (true);
    addAndMakeVisible (powerButton);
    // Monitoring, as LISTEN is, but held by the processor alone: no parameter, no undo step.
    compareButton.setTitle ("Compare");
    compareButton.setToggleable (true);
    compareButton.setLookAndFeel (&segmentLook);
    addAndMakeVisible (compareButton);
    addChildComponent (qualityBadge);

    attachControls();
    installClickHandlers();

    const auto plain = readPlainValues();
    const auto powered = isPoweredIn (plain);
    syncToggleStates (plain);
    refreshValueLabels();
    updatePoweredState (powered);
    showQuality();
    takeViewChange();
    lastPoweredState = metrics.powered = powered;
    repaintedDisplaySettings = vantrel::makeGraphSettings (plain);
    // What played while no editor read the frames is long past: the picture starts now.
    for (vantrel::LiveFrame frame; processor.getLiveFrames().pop (frame);)
        ;
    startTimerHz (30);
}

void VantrelGUI::configureKnob (vantrel::Knob& knob, const juce::String& name)
{
    knob.setName (name);
    knob.setTitle (name);
    knob.setWantsKeyboardFocus (true);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setLookAndFeel (&knobLook);
    knob.setRepaintsOnMouseActivity (true);
    // JUCE swaps to velocity dragging while a modifier is held; Ctrl is the fine drag here.
    knob.setVelocityModeParameters (1.0, 1, 0.0, false);
    knob.onDragStart = [this] { processor.beginUndoTransaction (vantrel::undoSteps::knobDrag); };
    knob.onDragEnd = [this] { processor.commitUndoTransactionIfNeeded(); };
    addAndMakeVisible (knob);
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

// One key per choice; a row of keys, the header's or one under the stacks, reads as one segmented control.
void VantrelGUI::configureKeys (const vantrel::ParameterPlace& entry)
{
    auto& keys = keysOf[entry.parameter];
    for (int v = 0; v < vantrel::definitionOf (entry).numChoices(); ++v)
    {
        auto* key = keys.add (std::make_unique<juce::TextButton>());
        configureToggle (*key, entry.parameter, (size_t) v);
        key->onClick = [this, parameter = entry.parameter, v] { clickChoice (parameter, v); };
    }
    if (entry.place == vantrel::PanelPlace::header)
        configureSegments ({ keys.begin(), keys.end() }, segmentLook);
    if (entry.place == vantrel::PanelPlace::rightRows)
        configureSegments ({ keys.begin(), keys.end() }, rowLook);
}

// The key shows the choice in capitals; a screen reader hears the parameter and the choice.
void VantrelGUI::configureToggle (juce::TextButton& button, vantrel::ParameterIndex parameter, size_t choice)
{
    const auto& definition = vantrel::parameterTable[parameter];
    button.setButtonText (juce::String (definition.choices[choice]).toUpperCase());
    button.setTitle (juce::String (definition.name) + " " + definition.choices[choice]);
    // A row is one choice: a screen reader hears radio buttons, the selected one checked.
    button.setRadioGroupId (1 + (int) parameter);
    button.setLookAndFeel (&toggleLook);
    addAndMakeVisible (button);
}

// A row of keys that reads as one control: square where they meet.
void VantrelGUI::configureSegments (const std::vector<juce::Button*>& segments, juce::LookAndFeel& look)
{
    const auto count = segments.size();
    for (size_t k = 0; k < count; ++k)
    {
        segments[k]->setConnectedEdges ((k > 0 ? juce::Button::ConnectedOnLeft : 0)
                                        | (k + 1 < count ? juce::Button::ConnectedOnRight : 0));
        segments[k]->setLookAndFeel (&look);
    }
}

// What the display shows is a view, not a setting of the sound: no undo step, no host gesture.
void VantrelGUI::configureViewTabs()
{
    std::vector<juce::Button*> segments (viewTabs.size());
    for (size_t k = 0; k < viewTabs.size(); ++k)
    {
        const auto [name, view] = vantrel::viewTabTable[k];
        viewTabs[k].setButtonText (juce::String (name).toUpperCase());
        viewTabs[k].setTitle (juce::String (name) + " View");
        viewTabs[k].setRadioGroupId (1 + vantrel::numParameters);
        viewTabs[k].onClick = [this, view = view] { showView (view); };
        addAndMakeVisible (viewTabs[k]);
        segments[k] = &viewTabs[k];
    }
    configureSegments (segments, tabLook);
}

// The attachments take range, interval and default from the parameters, and send the host's gestures.
void VantrelGUI::attachControls()
{
    auto& state = processor.getParameterState();
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        const auto& parameter = knobParameter (k);
        knobAttachments[k].emplace (state, parameter.id, knobs[k]);
        // After the attachment, which installs the parameter's own texts: screen readers hear what the label shows.
        auto& knob = knobs[k];
        const auto unit = parameter.unit;
        knob.textFromValueFunction = [unit] (double value) { return vantrel::formatValueText (unit, value); };
        knob.valueFromTextFunction = [&knob, unit] (const juce::String& text)
        {
            return vantrel::parseTypedValue (unit, text).value_or (knob.getValue());
        };
    }
}

// The display's tabs come between the columns.
std::vector<juce::Component*> VantrelGUI::getFocusOrder()
{
    using vantrel::PanelPlace;
    std::vector<juce::Component*> order;
    for (const auto place : { PanelPlace::header, PanelPlace::leftColumn, PanelPlace::rightColumn, PanelPlace::rightRows, PanelPlace::knobRow })
    {
        if (place == PanelPlace::rightColumn)
            for (auto& tab : viewTabs)
                order.push_back (&tab);
        for (const auto& entry : vantrel::panelPlaces)
            if (entry.place == place)
                for (auto* control : focusOrderOf (entry))
                    order.push_back (control);
        if (place == PanelPlace::header)
            order.push_back (&compareButton);
    }
    return order;
}

std::vector<juce::Component*> VantrelGUI::focusOrderOf (const vantrel::ParameterPlace& entry)
{
    switch (vantrel::definitionOf (entry).kind)
    {
        case vantrel::ParameterKind::toggle: return { &powerButton };
        case vantrel::ParameterKind::decimal: return { &knobs[vantrel::knobIndexOf (entry.parameter)] };
        case vantrel::ParameterKind::choice: break;
    }
    const auto& keys = keysOf[entry.parameter];
    std::vector<juce::Component*> order (keys.begin(), keys.end());
    if (entry.firstChoiceAtBottom)
        std::reverse (order.begin(), order.end());
    return order;
}

std::vector<juce::Button*> VantrelGUI::choiceRowOf (const juce::Component* key)
{
    std::vector<std::vector<juce::Button*>> rows { { viewTabs.begin(), viewTabs.end() } };
    for (const auto& keys : keysOf)
        rows.emplace_back (keys.begin(), keys.end());
    for (const auto& row : rows)
        if (std::find (row.begin(), row.end(), key) != row.end())
            return row;
    return {};
}

// The row ends where it ends: Left on its first key leaves the choice as it is.
bool VantrelGUI::keyPressed (const juce::KeyPress& key)
{
    const auto direction = key == juce::KeyPress::rightKey ? 1 : key == juce::KeyPress::leftKey ? -1 : 0;
    const auto* focused = getCurrentlyFocusedComponent();
    const auto row = choiceRowOf (focused);
    if (direction == 0 || row.empty())
        return false;

    const auto at = (int) (std::find (row.begin(), row.end(), focused) - row.begin());
    auto* neighbour = row[(size_t) juce::jlimit (0, (int) row.size() - 1, at + direction)];
    neighbour->grabKeyboardFocus();
    neighbour->triggerClick();
    return true;
}

void VantrelGUI::installClickHandlers()
{
    powerButton.onClick = [this] { clickPower(); };
    compareButton.onClick = [this] { clickCompare(); };
}

// The selected toggle records nothing: the step opens only when the value moves.
void VantrelGUI::clickChoice (vantrel::ParameterIndex parameter, int value)
{
    if (std::abs (readPlainValues()[parameter] - (float) value) <= 0.000001f)
        return;

    const auto& definition = vantrel::parameterTable[parameter];
    processor.beginUndoTransaction (vantrel::undoSteps::choiceChange (definition.name));
    processor.setParamValue (definition.id, (float) value);
    processor.commitUndoTransactionIfNeeded();
    syncToggleStates (readPlainValues());
}

void VantrelGUI::showView (vantrel::DisplayView view)
{
    processor.setDisplayView (view);
    if (takeViewChange())
        repaint (layout.responseDisplayBounds.getSmallestIntegerContainer());
}

void VantrelGUI::clickPower()
{
    const auto newValue = isPoweredIn (readPlainValues()) ? 0.0f : 1.0f;

    processor.beginUndoTransaction (vantrel::undoSteps::powerToggle);
    processor.setParamValue (vantrel::parameterTable[vantrel::powerIndex].id, newValue);
    processor.commitUndoTransactionIfNeeded();
    syncToggleStates (readPlainValues());
}

void VantrelGUI::clickCompare()
{
    processor.setCompared (! processor.isCompared());
    compareButton.setToggleState (processor.isCompared(), juce::dontSendNotification);
}

vantrel::PlainValues VantrelGUI::readPlainValues() const noexcept
{
    return processor.getPlainValues().read();
}

void VantrelGUI::updatePoweredState (bool powered)
{
    for (auto& label : valueLabels)
        label.setVisible (powered);
}

// Showing or hiding it repaints its own area and nothing else.
void VantrelGUI::showQuality()
{
    qualityBadge.show (processor.getQuality());
}

juce::Font VantrelGUI::scaledFont (float heightFraction, int style) const
{
    return juce::Font (std::max (1.0f, metrics.shortSide * heightFraction),
                       style == 1 ? juce::Font::bold : juce::Font::plain);
}

void VantrelGUI::resized()
{
    layout = vantrel::layoutPanel ((float) getWidth(), (float) getHeight());
    metrics.shortSide = (float) std::min (getWidth(), getHeight());

    for (size_t k = 0; k < knobs.size(); ++k)
    {
        knobs[k].setBounds (layout.knobs[k]);
        layoutValueLabel (valueLabels[k], layout.knobs[k].toFloat());
    }

    forEachKeyGroup ([this] (const vantrel::ParameterPlace& entry, const vantrel::KeyStack& group)
                     { placeKeys (keysOf[entry.parameter], group.keys); });

    powerButton.setBounds (layout.powerButton);
    compareButton.setBounds (layout.compareButton);
    qualityBadge.setBounds (layout.qualityBadge);

    placeKeys (keysOf[vantrel::headerChoice()], layout.headerSegments);
    for (size_t k = 0; k < viewTabs.size(); ++k)
        viewTabs[k].setBounds (layout.viewTabs[k]);
}

// One snapshot of the parameters for the whole tick.
void VantrelGUI::timerCallback()
{
    const auto plain = readPlainValues();
    const auto powered = isPoweredIn (plain);
    syncToggleStates (plain);
    refreshValueLabels();
    updatePoweredState (powered);
    showQuality();

    // Every tick, whichever view shows: the live view has its history when it is chosen.
    takeLiveFrames();

    // Taken first, so that a repaint of the whole panel counts for the display as well.
    const auto settingsChanged = takeDisplaySettingsChange (vantrel::makeGraphSettings (plain));
    const auto viewChanged = takeViewChange();
    const auto displayChanged = settingsChanged || viewChanged;
    const auto poweredChanged = takePoweredStateChange (powered);
    showMeterLevels();
    if (poweredChanged)
    {
        repaint();
        return;
    }

    if (displayChanged)
        repaint (layout.responseDisplayBounds.getSmallestIntegerContainer());
    else if (shownView == vantrel::DisplayView::live && powered && liveView.hasNewColumns())
        repaint (vantrel::LiveView::pictureArea (layout.responseDisplayBounds));
}

void VantrelGUI::takeLiveFrames()
{
    for (vantrel::LiveFrame frame; processor.getLiveFrames().pop (frame);)
        liveView.add (frame);
}

// The toggles follow their parameters here rather than through attachments: an attachment sets
// a button with a click notification, which would run the click handler again mid-write.
void VantrelGUI::syncToggleStates (const vantrel::PlainValues& plain)
{
    for (size_t p = 0; p < keysOf.size(); ++p)
    {
        const auto& keys = keysOf[p];
        if (keys.isEmpty())
            continue;
        const auto chosen = vantrel::choiceIndex (plain[p], keys.size());
        for (int v = 0; v < keys.size(); ++v)
            keys[v]->setToggleState (chosen == v, juce::dontSendNotification);
    }
    powerButton.setToggleState (isPoweredIn (plain), juce::dontSendNotification);
    compareButton.setToggleState (processor.isCompared(), juce::dontSendNotification);
}

// The processor's view, which a host's load may change too; the tabs show it.
bool VantrelGUI::takeViewChange()
{
    const auto view = processor.getDisplayView();
    for (size_t k = 0; k < viewTabs.size(); ++k)
        viewTabs[k].setToggleState (view == vantrel::viewTabTable[k].view, juce::dontSendNotification);
    if (view == shownView)
        return false;

    shownView = view;
    return true;
}

// A change of power relights everything, so the whole panel is repainted.
bool VantrelGUI::takePoweredStateChange (bool powered)
{
    if (powered == lastPoweredState)
        return false;

    lastPoweredState = powered;
    metrics.powered = powered;
    return true;
}

// Compared with the snapshot the whole display was last repainted for, not with the cache's:
// a paint of part of the display, such as the area a closing preset menu uncovers, renders
// the cache for the new settings while the rest of the display on screen still shows the old.
bool VantrelGUI::takeDisplaySettingsChange (const vantrel::GraphSettings& settings)
{
    if (settings == repaintedDisplaySettings)
        return false;

    repaintedDisplaySettings = settings;
    return true;
}

// Only the rows of the segments that light or go dark: a steady level repaints nothing.
void VantrelGUI::showMeterLevels()
{
    const auto levels = vantrel::readMeterLevels (processor.getMeterLevels());
    const auto look = meterLook();
    repaint (inputMeter.show (layout.inputMeterBounds, levels.input, look));
    repaint (outputMeter.show (layout.outputMeterBounds, levels.output, look));
}
