#include "VantrelGUI.h"

#include "Logo.h"
#include "ValueText.h"
#include "engine/Parameters.h"
#include "engine/PluginProcessor.h"

namespace
{
struct KnobDefinition
{
    const char* name;
    const char* parameterId;
};

// In the order of the layout's knobs: the left column top to bottom, then the row left to right.
constexpr std::array<KnobDefinition, vantrel::numKnobs> knobTable { {
    { "Attack", "attack" },
    { "Sustain", "sustain" },
    { "Sensitivity", "sensitivity" },
    { "Punch", "punch" },
    { "Clip", "clip" },
    { "Mix", "mix" },
    { "Output", "output" },
} };

constexpr std::array<const char*, 3> focusTexts { "LOW", "FULL", "HIGH" };
constexpr std::array<const char*, 3> modeTexts { "TIGHT", "PUNCH", "SMOOTH" };
} // namespace

VantrelGUI::VantrelGUI (VantrelAudioProcessor& owner)
    : processor (owner), logo (vantrel::createLogoDrawable())
{
    for (size_t k = 0; k < knobs.size(); ++k)
        configureKnob (knobs[k], knobTable[k].name);

    for (size_t k = 0; k < knobs.size(); ++k)
    {
        configureValueLabel (valueLabels[k], [this, k] (const juce::String& text) { commitValue (knobs[k], text); });
        valueLabels[k].setTitle (juce::String (knobTable[k].name) + " Value");
    }

    for (size_t k = 0; k < 3; ++k)
    {
        configureToggle (focusButtons[k], focusTexts[k], juce::String ("Focus ") + vantrel::parameterTable[vantrel::focusIndex].choices[k]);
        configureToggle (modeButtons[k], modeTexts[k], juce::String ("Mode ") + vantrel::parameterTable[vantrel::modeIndex].choices[k]);
    }

    powerButton.setTitle ("Power");
    addAndMakeVisible (powerButton);

    attachControls();
    installClickHandlers();

    syncToggleStates();
    refreshValueLabels();
    updatePoweredState();
    lastPoweredState = metrics.powered = isPowered();
    repaintedDisplaySettings = getGraphSettings();
    startTimerHz (30);
}

void VantrelGUI::configureKnob (Knob& knob, const juce::String& name)
{
    knob.setName (name);
    knob.setTitle (name);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setLookAndFeel (&knobLook);
    knob.setRepaintsOnMouseActivity (true);
    // JUCE swaps to velocity dragging while a modifier is held; Ctrl is the fine drag here.
    knob.setVelocityModeParameters (1.0, 1, 0.0, false);
    knob.onDragStart = [this] { processor.beginUndoTransaction ("Edit Vantrel"); };
    knob.onDragEnd = [this] { processor.commitUndoTransactionIfNeeded(); };
    addAndMakeVisible (knob);
}

void VantrelGUI::configureToggle (juce::TextButton& button, const juce::String& text, const juce::String& title)
{
    button.setButtonText (text);
    button.setTitle (title);
    button.setLookAndFeel (&toggleLook);
    addAndMakeVisible (button);
}

// The attachments take range, interval and default from the parameters, and send the host's gestures.
void VantrelGUI::attachControls()
{
    auto& state = processor.getParameterState();
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        knobAttachments[k].emplace (state, knobTable[k].parameterId, knobs[k]);
        // After the attachment, which installs the parameter's own texts: screen readers hear what the label shows.
        auto& knob = knobs[k];
        knob.textFromValueFunction = [&knob] (double value)
        {
            return vantrel::formatValueText (knob.getName().toLowerCase(), value);
        };
        knob.valueFromTextFunction = [&knob] (const juce::String& text)
        {
            return vantrel::parseTypedValue (knob.getName().toLowerCase(), text).value_or (knob.getValue());
        };
    }
}

void VantrelGUI::installClickHandlers()
{
    for (int v = 0; v < 3; ++v)
    {
        focusButtons[(size_t) v].onClick = [this, v] { clickChoice ("focus", v, "Change Focus"); };
        modeButtons[(size_t) v].onClick = [this, v] { clickChoice ("mode", v, "Change Mode"); };
    }
    powerButton.onClick = [this] { clickPower(); };
}

// The selected toggle records nothing: the step opens only when the value moves.
void VantrelGUI::clickChoice (const juce::String& id, int value, const juce::String& transactionName)
{
    if (std::abs (rawValue (id) - (float) value) <= 0.000001f)
        return;

    processor.beginUndoTransaction (transactionName);
    processor.setParamValue (id, (float) value);
    processor.commitUndoTransactionIfNeeded();
    syncToggleStates();
}

void VantrelGUI::clickPower()
{
    const auto* power = processor.getParameterState().getRawParameterValue ("power");
    const auto newValue = power != nullptr && vantrel::isPowerOn (power->load()) ? 0.0f : 1.0f;

    processor.beginUndoTransaction ("Toggle Vantrel");
    processor.setParamValue ("power", newValue);
    processor.commitUndoTransactionIfNeeded();
    syncToggleStates();
}

float VantrelGUI::rawValue (const juce::String& id) const
{
    const auto* value = processor.getParameterState().getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

bool VantrelGUI::isPowered() const
{
    return vantrel::isPowerOn (rawValue ("power"));
}

void VantrelGUI::updatePoweredState()
{
    const auto powered = isPowered();
    for (auto& label : valueLabels)
        label.setVisible (powered);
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

    for (size_t k = 0; k < 3; ++k)
    {
        focusButtons[k].setBounds (layout.focusToggles[k]);
        modeButtons[k].setBounds (layout.modeToggles[k]);
    }

    powerButton.setBounds (layout.powerButton);
}

void VantrelGUI::timerCallback()
{
    syncToggleStates();
    refreshValueLabels();
    updatePoweredState();

    // Taken first, so that a repaint of the whole panel counts for the display as well.
    const auto displayChanged = takeDisplaySettingsChange();
    if (takePoweredStateChange())
    {
        repaint();
        return;
    }

    repaintMeters();

    if (displayChanged)
        repaint (layout.responseDisplayBounds.getSmallestIntegerContainer());
}

// The toggles follow their parameters here rather than through attachments: an attachment sets
// a button with a click notification, which would run the click handler again mid-write.
void VantrelGUI::syncToggleStates()
{
    const auto focus = vantrel::choiceIndex (rawValue ("focus"));
    const auto mode = vantrel::choiceIndex (rawValue ("mode"));
    for (int v = 0; v < 3; ++v)
    {
        focusButtons[(size_t) v].setToggleState (focus == v, juce::dontSendNotification);
        modeButtons[(size_t) v].setToggleState (mode == v, juce::dontSendNotification);
    }
    powerButton.setToggleState (isPowered(), juce::dontSendNotification);
}

// A change of power relights everything, so the whole panel is repainted.
bool VantrelGUI::takePoweredStateChange()
{
    const auto powered = isPowered();
    if (powered == lastPoweredState)
        return false;

    lastPoweredState = powered;
    metrics.powered = powered;
    return true;
}

// Compared with the snapshot the whole display was last repainted for, not with the cache's:
// a paint of part of the display, such as the area a closing preset menu uncovers, renders
// the cache for the new settings while the rest of the display on screen still shows the old.
bool VantrelGUI::takeDisplaySettingsChange()
{
    const auto settings = getGraphSettings();
    if (settings == repaintedDisplaySettings)
        return false;

    repaintedDisplaySettings = settings;
    return true;
}

// Only the meters' own rectangles, not the whole right column: the toggles there repaint
// themselves when they change, and a tick stays within a small fraction of the frame budget.
void VantrelGUI::repaintMeters()
{
    for (const auto& meter : { layout.inputMeterBounds, layout.outputMeterBounds })
        repaint (meter.getSmallestIntegerContainer());
}
