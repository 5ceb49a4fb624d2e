#pragma once

#include "KnobBodyCache.h"
#include "PanelBackdrop.h"
#include "PanelLayout.h"
#include "engine/Parameters.h"
#include "state/StateDocument.h"
#include "ui/display/LevelMeter.h"
#include "ui/display/LiveView.h"
#include "ui/display/ResponseDisplayCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <limits>
#include <vector>
#include <optional>

class VantrelAudioProcessor;

// The main panel below the menu bar: seven knobs with value labels, the focus and
// mode toggles, the power button, the quality badge, and the areas of the response
// display and the meters. Every control writes its parameter through the processor,
// each gesture one undo step; a 30 Hz timer keeps the panel in step with the parameters
// and the quality. Message thread only.
class VantrelGUI : public juce::Component,
                   public juce::Timer
{
public:
    // What the control drawing needs from the panel: the short side that all sizes are
    // proportions of, and whether the plug-in is powered.
    struct Metrics
    {
        float shortSide = 1.0f;
        bool powered = true;

        // A line thickness of `proportion` of the short side, never below one pixel.
        float thickness (float proportion) const noexcept { return std::max (1.0f, shortSide * proportion); }
    };

    // Knob drawing: a track with a value arc from the start, or from zero for gains that
    // go both ways, a body with a pointer, and hover, pressed and power-off looks. The
    // bodies are kept as images, which the knobs of one size share.
    class RotaryKnobLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit RotaryKnobLookAndFeel (const Metrics& panelMetrics) : metrics (panelMetrics) {}

        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider& slider) override;

        // How many knob body images have been rendered, for tests and diagnostics.
        int getBodyRenderCount() const noexcept { return bodies.getRenderCount(); }

    private:
        const Metrics& metrics;
        vantrel::KnobBodyCache bodies;
    };

    // The focus and mode toggles: dark keys that light up in the accent colours when selected.
    // Keys connected on a side are square there, so that a row of them reads as one segmented
    // control. The text is `textFraction` of the panel's short side high.
    class ToggleButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit ToggleButtonLookAndFeel (const Metrics& panelMetrics, float textFraction = 0.0175f)
            : metrics (panelMetrics), textHeight (textFraction) {}

        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                   bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

    private:
        void fillKey (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const;
        void outlineKey (juce::Graphics& g, const juce::Button& button, juce::Rectangle<float> area) const;

        const Metrics& metrics;
        const float textHeight;
    };

    // The round power switch; its toggle state follows the power parameter through its attachment.
    class PowerButton : public juce::Button
    {
    public:
        explicit PowerButton (const Metrics& panelMetrics);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const Metrics& metrics;
    };

    // The "HQ" or "MAX" tag in the header, which a screen reader reads as text. Shown only
    // while the signal path runs oversampled, so that the Standard panel draws nothing there.
    class QualityBadge : public juce::Component
    {
    public:
        explicit QualityBadge (const Metrics& panelMetrics);

        void show (vantrel::Quality quality);
        void paint (juce::Graphics& g) override;

    private:
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        const Metrics& metrics;
    };

    // A rotary knob whose drag runs at a tenth of the speed while Ctrl (Cmd on macOS) is
    // held; the key can change mid-drag without the value jumping. A wheel notch moves it
    // to the next mark of its value's display grid, and notches in quick succession are one
    // gesture, as a drag is. With the keyboard focus, the arrows move it a mark, PageUp and
    // PageDown ten, Home and End take it to its ends and Delete or Backspace to its default,
    // each key one gesture.
    class Knob : public juce::Slider, private juce::Timer
    {
    public:
        void setValueUnit (vantrel::ValueUnit unit) noexcept { valueUnit = unit; }

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
        bool keyPressed (const juce::KeyPress& key) override;

    private:
        void timerCallback() override;
        void endWheelGesture();

        std::optional<double> valueAfter (const juce::KeyPress& key) const;

        juce::Point<float> lastMousePosition, dragPosition;
        vantrel::ValueUnit valueUnit = vantrel::ValueUnit::none;
        juce::Time lastWheelTime;
        std::optional<juce::Slider::ScopedDragNotification> wheelGesture;
    };

    // The value under a knob; a click opens it for typing a new value, and closing it with
    // Return or Escape hands the keyboard focus back to the plug-in's editor.
    class EditableValueLabel : public juce::Label
    {
    public:
        std::function<void (const juce::String&)> onCommit;

    protected:
        void textWasEdited() override;
        void editorShown (juce::TextEditor* editor) override;
        void editorAboutToBeHidden (juce::TextEditor* editor) override;
    };

    explicit VantrelGUI (VantrelAudioProcessor& owner);

    void paint (juce::Graphics& g) override;
    void resized() override;

    void refreshValueLabels();

    // The panel's controls in the order the keyboard reaches them: the header, the left
    // column, the display's tabs, the right column, the knob row.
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

    void configureKnob (Knob& knob, const juce::String& name);
    void configureValueLabel (EditableValueLabel& label, std::function<void (const juce::String&)> commit);
    void layoutValueLabel (EditableValueLabel& label, const juce::Rectangle<float>& knobBounds);
    void configureToggle (juce::TextButton& button, vantrel::ParameterIndex parameter, size_t choice);
    void configureSegments (juce::Button* const* segments, size_t count, juce::LookAndFeel& look);
    void configureViewTabs();
    void attachControls();
    void installClickHandlers();
    void clickChoice (vantrel::ParameterIndex parameter, int value);
    // The row of choice keys `key` is one of, in choice order; empty for any other component.
    std::vector<juce::Button*> choiceRowOf (const juce::Component* key);
    void clickPower();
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
    void paintListenCaption (juce::Graphics& g) const;
    void drawStripCaption (juce::Graphics& g, juce::Rectangle<float> strip, const juce::String& text) const;
    juce::Colour captionColour() const;

    vantrel::PlainValues readPlainValues() const noexcept;

    // The parameter each knob shows, in the order of the layout's knobs.
    static constexpr std::array<vantrel::ParameterIndex, vantrel::numKnobs> knobTable {
        vantrel::attackIndex, vantrel::sustainIndex, vantrel::sensitivityIndex, vantrel::punchIndex,
        vantrel::clipIndex, vantrel::mixIndex, vantrel::outputIndex
    };
    static const vantrel::ParameterDefinition& knobParameter (size_t knob) noexcept { return vantrel::parameterTable[knobTable[knob]]; }

    VantrelAudioProcessor& processor;
    // The looks refer to the metrics, and the controls to the looks: declared in that order.
    Metrics metrics;
    RotaryKnobLookAndFeel knobLook { metrics };
    ToggleButtonLookAndFeel toggleLook { metrics };
    ToggleButtonLookAndFeel segmentLook { metrics, 0.0145f };
    ToggleButtonLookAndFeel tabLook { metrics, 0.0112f };

    std::array<Knob, vantrel::numKnobs> knobs;
    std::array<EditableValueLabel, vantrel::numKnobs> valueLabels;
    // What each label was last given, and for which value.
    struct LabelledValue
    {
        double value = std::numeric_limits<double>::quiet_NaN();
        juce::String text;
    };
    std::array<LabelledValue, vantrel::numKnobs> labelledValues;
    std::array<juce::TextButton, 3> focusButtons, modeButtons;
    std::array<juce::TextButton, 4> listenButtons;
    std::array<juce::TextButton, 2> viewTabs;
    PowerButton powerButton { metrics };
    QualityBadge qualityBadge { metrics };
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
