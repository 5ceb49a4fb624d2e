#pragma once

#include "Knob.h"
#include "PanelBackdrop.h"
#include "PanelLayout.h"
#include "PanelMetrics.h"
#include "PanelPlaces.h"
#include "PowerButton.h"
#include "QualityBadge.h"
#include "RotaryKnobLookAndFeel.h"
#include "ToggleButtonLookAndFeel.h"
#include "ValueLabels.h"
#include "engine/Parameters.h"
#include "state/PresettableProcessor.h"
#include "state/StateDocument.h"
#include "ui/display/LevelMeter.h"
#include "ui/display/LiveView.h"
#include "ui/display/ResponseDisplayCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <limits>
#include <vector>
#include <optional>

// The main panel below the menu bar: a knob with its value label for each decimal
// parameter, a row of keys for each choice and the power button, where panelPlaces puts
// them, the compare key beside the power button, the quality badge, and the areas of the response display and the meters. Every control writes its parameter through the processor,
// each gesture one undo step; a 30 Hz timer keeps the panel in step with the parameters
// and the quality. Message thread only.
class VantrelGUI : public juce::Component,
                   public juce::Timer
{
public:
    explicit VantrelGUI (PresettableProcessor& owner);

    void paint (juce::Graphics& g) override;
    void resized() override;

    void refreshValueLabels();

    // The panel's controls in the order the keyboard reaches them: the header, the left
    // column, the display's tabs, the right column's stacks and rows, the knob row.
    std::vector<juce::Component*> getFocusOrder();

    // Left and Right on a key of a row of choices choose its neighbour, which takes the focus.
    bool keyPressed (const juce::KeyPress& key) override;
    void updatePoweredState (bool powered);
    // The processor's quality, which a host's load, an undo or a redo may change too.
    void showQuality();

    // A font of `heightFraction` of the panel's short side; style 0 plain, 1 bold.
    juce::Font scaledFont (float heightFraction, int style) const;

    void commitValue (size_t knob, const juce::String& text);

    const vantrel::PanelLayout& getLayout() const noexcept { return layout; }

    // The parameter snapshot the response display shows.
    vantrel::GraphSettings getGraphSettings() const noexcept;

    // How many times the unchanging backdrop and the knob bodies have been rendered, for tests and diagnostics.
    int getBackdropRenderCount() const noexcept { return backdrop.getRenderCount(); }
    int getKnobBodyRenderCount() const noexcept { return knobLook.getBodyRenderCount(); }

private:
    void timerCallback() override;

    void configureKnob (vantrel::Knob& knob, const juce::String& name);
    void configureValueLabel (vantrel::EditableValueLabel& label, std::function<void (const juce::String&)> commit);
    void layoutValueLabel (vantrel::EditableValueLabel& label, const juce::Rectangle<float>& knobBounds);
    void configureKeys (const vantrel::ParameterPlace& entry);
    void configureToggle (juce::TextButton& button, vantrel::ParameterIndex parameter, size_t choice);
    void configureSegments (const std::vector<juce::Button*>& segments, juce::LookAndFeel& look);
    void configureViewTabs();
    void attachControls();
    void installClickHandlers();
    void clickChoice (vantrel::ParameterIndex parameter, int value);
    // The controls of one place's entry in the keyboard's order: top to bottom, left to right.
    std::vector<juce::Component*> focusOrderOf (const vantrel::ParameterPlace& entry);
    // The row of choice keys `key` is one of, in choice order; empty for any other component.
    std::vector<juce::Button*> choiceRowOf (const juce::Component* key);
    void clickPower();
    void clickCompare();
    void showView (vantrel::DisplayView view);

    void syncToggleStates (const vantrel::PlainValues& plain);
    bool takeViewChange();
    void takeLiveFrames();
    bool takePoweredStateChange (bool powered);
    bool takeDisplaySettingsChange (const vantrel::GraphSettings& settings);
    void showMeterLevels();

    juce::Rectangle<float> frameBounds() const;
    float frameCorner() const;
    std::array<juce::Rectangle<float>, 4> sections() const;
    float sectionCorner() const;
    void paintBackdrop (juce::Graphics& g) const;
    void paintBackground (juce::Graphics& g) const;
    void paintFrame (juce::Graphics& g) const;
    void paintSections (juce::Graphics& g) const;
    void paintHeader (juce::Graphics& g) const;
    void paintDisplay (juce::Graphics& g);
    void paintMeters (juce::Graphics& g);
    vantrel::MeterLook meterLook() const noexcept;
    void paintKnobCaptions (juce::Graphics& g) const;
    void drawKnobCaption (juce::Graphics& g, juce::Rectangle<int> knobBounds, const juce::String& text) const;
    void paintToggleCaptions (juce::Graphics& g) const;
    void paintHeaderCaption (juce::Graphics& g) const;
    void drawStripCaption (juce::Graphics& g, juce::Rectangle<float> strip, const juce::String& text) const;
    juce::Colour captionColour() const;

    vantrel::PlainValues readPlainValues() const noexcept;

    // Each captioned group of keys in the right column, the stacks' then the rows', with its place.
    template <typename Visit>
    void forEachKeyGroup (Visit&& visit) const
    {
        constexpr auto stacks = vantrel::placesAt<vantrel::PanelPlace::rightColumn>();
        for (size_t k = 0; k < stacks.size(); ++k)
            visit (stacks[k], layout.keyStacks[k]);
        constexpr auto rows = vantrel::placesAt<vantrel::PanelPlace::rightRows>();
        for (size_t k = 0; k < rows.size(); ++k)
            visit (rows[k], layout.keyRows[k]);
    }

    static const vantrel::ParameterDefinition& knobParameter (size_t knob) noexcept
    {
        return vantrel::parameterTable[vantrel::knobParameters()[knob]];
    }

    PresettableProcessor& processor;
    // The looks refer to the metrics, and the controls to the looks: declared in that order.
    vantrel::PanelMetrics metrics;
    vantrel::RotaryKnobLookAndFeel knobLook { metrics };
    vantrel::ToggleButtonLookAndFeel toggleLook { metrics };
    vantrel::ToggleButtonLookAndFeel segmentLook { metrics, 0.0145f };
    vantrel::ToggleButtonLookAndFeel tabLook { metrics, 0.0112f };
    // A row under the stacks has four keys in a stack key's width: smaller text, which LINKED still fits.
    vantrel::ToggleButtonLookAndFeel rowLook { metrics, 0.0125f };

    std::array<vantrel::Knob, vantrel::numKnobs> knobs;
    std::array<vantrel::EditableValueLabel, vantrel::numKnobs> valueLabels;
    // What each label was last given, and for which value.
    struct LabelledValue
    {
        double value = std::numeric_limits<double>::quiet_NaN();
        juce::String text;
    };
    std::array<LabelledValue, vantrel::numKnobs> labelledValues;
    // Each choice's keys, indexed by choice; none for the other parameters.
    std::array<juce::OwnedArray<juce::TextButton>, vantrel::numParameters> keysOf;
    std::array<juce::TextButton, vantrel::viewTabTable.size()> viewTabs;
    vantrel::PowerButton powerButton { metrics };
    juce::TextButton compareButton { "COMPARE" };
    vantrel::QualityBadge qualityBadge { metrics };
    std::unique_ptr<juce::Drawable> logo;

    // After the controls they bind.
    std::array<std::optional<juce::AudioProcessorValueTreeState::SliderAttachment>, vantrel::numKnobs> knobAttachments;

    vantrel::PanelLayout layout;
    bool lastPoweredState = true;
    vantrel::DisplayView shownView = vantrel::DisplayView::response;
    vantrel::GraphSettings repaintedDisplaySettings;

    vantrel::PanelBackdrop backdrop;
    vantrel::ResponseDisplayCache displayCache;
    vantrel::LiveView liveView;
    vantrel::LevelMeterCache inputMeter, outputMeter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelGUI)
};
