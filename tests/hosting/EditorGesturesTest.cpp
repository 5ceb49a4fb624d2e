#include "HostedPluginTest.h"
#include "ScreenInput.h"

#include "../../ui/editor/PanelLayout.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What a host records of the user's work in the plug-in's own editor: every change the
// editor makes arrives inside a change gesture, which touch and latch automation need
// and which makes it one edit. The editor is driven through the X display as the user
// drives it, since the plug-in's components live in its own copy of JUCE.
namespace vantrel::hosting
{
namespace
{
// What the host's listener heard, in order, per parameter index. Any thread, as JUCE's
// VST3 host passes on what the plug-in tells it.
class GestureRecorder : public juce::AudioProcessorListener
{
public:
    enum class Event { begin, value, end };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add (index, Event::value); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (index, Event::begin); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (index, Event::end); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, std::vector<Event>> take()
    {
        const juce::ScopedLock lock (eventsLock);
        return std::exchange (events, {});
    }

    bool hasEnded (int index) const
    {
        const juce::ScopedLock lock (eventsLock);
        const auto found = events.find (index);
        return found != events.end() && found->second.back() == Event::end;
    }

private:
    void add (int index, Event event)
    {
        const juce::ScopedLock lock (eventsLock);
        events[index].push_back (event);
    }

    juce::CriticalSection eventsLock;
    std::map<int, std::vector<Event>> events;
};

// Why `events` is not a run of gestures, each a begin, any values and an end; empty when it is.
std::string gestureFault (const std::vector<GestureRecorder::Event>& events)
{
    using Event = GestureRecorder::Event;
    int depth = 0;
    for (const auto event : events)
    {
        if (event == Event::value && depth == 0)
            return "a value outside a gesture";
        depth += event == Event::begin ? 1 : (event == Event::end ? -1 : 0);
        if (depth < 0)
            return "an end without a begin";
    }
    return depth != 0 ? "a gesture left open" : "";
}

bool hasValue (const std::vector<GestureRecorder::Event>& events)
{
    return std::find (events.begin(), events.end(), GestureRecorder::Event::value) != events.end();
}

// The share of the window's height that the menu bar takes, and where the bar puts its
// preset arrows, as the bar lays them out.
constexpr float menuBarFraction = 0.09f;

juce::Point<int> presetArrow (int width, int barHeight, int direction)
{
    const auto h = (float) barHeight;
    const auto e = std::max (6.0f, 0.12f * h);
    const auto side = (float) juce::roundToInt (std::max (18.0f, 0.9f * h - 2.0f * e));
    const auto presetButtonX = std::round (0.5f * (float) width - 0.8f * std::round (0.24f * (float) width));
    const auto arrowWidth = std::round (0.6f * side);
    const auto arrowGap = std::max (1.0f, std::round (0.1f * side));
    const auto steps = direction > 0 ? 1.0f : 2.0f;
    return { juce::roundToInt (presetButtonX - steps * (arrowGap + arrowWidth) + 0.5f * arrowWidth),
             juce::roundToInt (std::round (e) + 0.5f * side) };
}

// A user preset that moves every parameter but power away from the defaults and from the
// values the rows before it leave.
const char* const userPresetXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<PARAMETERS>
  <PARAM id="power" value="1.0"/>
  <PARAM id="mode" value="0.0"/>
  <PARAM id="attack" value="-3.0"/>
  <PARAM id="sustain" value="4.0"/>
  <PARAM id="sensitivity" value="20.0"/>
  <PARAM id="focus" value="0.0"/>
  <PARAM id="punch" value="70.0"/>
  <PARAM id="clip" value="5.0"/>
  <PARAM id="mix" value="55.0"/>
  <PARAM id="output" value="-2.0"/>
</PARAMETERS>
)";

class EditorGesturesTest : public ::testing::Test
{
protected:
    EditorGesturesTest()
    {
        const auto presets = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
                                 .getChildFile ("OmbrelAudio/Vantrel Q7/version_1.0.1/Presets");
        presets.createDirectory();
        presets.getChildFile ("Gesture Test.xml").replaceWithText (userPresetXml);

        juce::String error;
        plugin = loadPlugin (Format::vst3, defaultRate, announcedBlock, error);
        if (plugin.instance == nullptr)
        {
            ADD_FAILURE() << error;
            return;
        }
        parameters = ownParameters (*plugin.instance);
        plugin.instance->addListener (&recorder);
        editor.reset (plugin.instance->createEditorIfNeeded());
        if (editor == nullptr)
            return;

        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
        EXPECT_TRUE (runLoopUntil ([this] { return showsThePluginsEditor (*editor, 0) && clicksReachThePluginsEditor (*editor); }))
            << "the host's editor is " << editor->getBounds().toString();
    }

    ~EditorGesturesTest() override
    {
        runQueuedCallbacks();
        editor.reset();
        if (plugin.instance != nullptr)
            plugin.instance->removeListener (&recorder);
        runQueuedCallbacks();
    }

    // Where a point of the plug-in's main panel is on the screen.
    juce::Point<int> onPanel (juce::Point<int> point) const
    {
        return editor->getScreenPosition() + juce::Point<int> (0, barHeight()) + point;
    }

    juce::Point<int> onBar (juce::Point<int> point) const { return editor->getScreenPosition() + point; }

    int barHeight() const { return juce::roundToInt ((float) editor->getHeight() * menuBarFraction); }

    vantrel::PanelLayout layout() const
    {
        return vantrel::layoutPanel ((float) editor->getWidth(), (float) (editor->getHeight() - barHeight()));
    }

    std::vector<float> values() const
    {
        std::vector<float> result;
        for (auto* parameter : parameters)
            result.push_back (parameter->getValue());
        return result;
    }

    // Runs the host's message loop, which also runs the plug-in's, until every parameter in
    // `expected` has ended a gesture, or a few seconds have passed; then a little longer,
    // for anything that would come after.
    void runUntilEnded (const juce::StringArray& expected)
    {
        const auto allEnded = [&]
        {
            for (const auto& name : expected)
                if (! recorder.hasEnded (parameters.indexOf (parameterNamed (parameters, name))))
                    return false;
            return true;
        };
        runLoopUntil (allEnded, 5000);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }

    HostedPlugin plugin;
    GestureRecorder recorder;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    juce::DocumentWindow window { "Host", juce::Colours::black, 0 };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F (EditorGesturesTest, EveryChangeFromTheEditorReachesTheHostInsideAGesture)
{
    ASSERT_NE (editor, nullptr);
    const auto click = [] (juce::Point<int> at, int clicks = 1) { return clickAt (at.x, at.y, clicks); };
    const auto panel = [this] (juce::Rectangle<int> control) { return onPanel (control.getCentre()); };
    const auto arrow = [this] (int direction) { return onBar (presetArrow (editor->getWidth(), barHeight(), direction)); };
    const auto attackKnob = [&] { return panel (layout().knobs[0]); };
    // The mix knob's value label sits across the knob's bottom edge.
    const auto mixLabel = [&] { return onPanel ({ layout().knobs[5].getCentreX(), layout().knobs[5].getBottom() }); };

    struct Row
    {
        const char* action;
        std::function<bool()> perform;
        // As the host names them; a preset or an undo moves more, and every move is checked.
        juce::StringArray expected;
    };
    const Row table[] {
        { "a click on the power button", [&] { return click (panel (layout().powerButton)); }, { "Power" } },
        { "a second click on the power button", [&] { return click (panel (layout().powerButton)); }, { "Power" } },
        { "a click on the mode SMOOTH", [&] { return click (panel (layout().keyStacks[1].keys[2])); }, { "Mode" } },
        { "a click on the focus HIGH", [&] { return click (panel (layout().keyStacks[0].keys[2])); }, { "Focus" } },
        { "a click on the listen DELTA", [&] { return click (panel (layout().headerSegments[1])); }, { "Listen" } },
        { "a click on the listen OUTPUT", [&] { return click (panel (layout().headerSegments[0])); }, { "Listen" } },
        { "a wheel step on the attack knob", [&] { return scrollAt (attackKnob().x, attackKnob().y, 1); }, { "Attack" } },
        { "a double-click on the attack knob", [&] { return click (attackKnob(), 2); }, { "Attack" } },
        { "Up on the attack knob the click focused", [&] { return pressKey ("Up"); }, { "Attack" } },
        { "PageDown on the attack knob", [&] { return pressKey ("Page_Down"); }, { "Attack" } },
        { "Home on the attack knob", [&] { return pressKey ("Home"); }, { "Attack" } },
        { "Delete on the attack knob", [&] { return pressKey ("Delete"); }, { "Attack" } },
        { "a value typed into the mix label", [&] { return click (mixLabel()) && typeText ("40") && pressKey ("Return"); }, { "Mix" } },
        { "Ctrl+Z", [&] { return pressKey ("z", true); }, { "Mix" } },
        { "Ctrl+Shift+Z", [&] { return pressKey ("z", true, true); }, { "Mix" } },
        { "the previous-preset arrow, onto the user preset", [&] { return click (arrow (-1)); },
          { "Mode", "Attack", "Sustain", "Sensitivity", "Focus", "Punch", "Clip", "Mix", "Output" } },
        { "the next-preset arrow, onto the first factory preset", [&] { return click (arrow (1)); }, { "Attack" } },
        { "Ctrl+Z after a preset", [&] { return pressKey ("z", true); }, { "Attack" } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.action);
        const auto before = values();
        recorder.take();
        ASSERT_TRUE (row.perform()) << "no X display with the XTest extension";
        runUntilEnded (row.expected);
        const auto after = values();
        auto events = recorder.take();

        for (const auto& name : row.expected)
        {
            const auto k = (size_t) parameters.indexOf (parameterNamed (parameters, name));
            EXPECT_NE (before[k], after[k]) << name << " did not change";
        }

        for (int k = 0; k < parameters.size(); ++k)
        {
            const auto& heard = events[k];
            const auto moved = before[(size_t) k] != after[(size_t) k];
            EXPECT_EQ (hasValue (heard), moved) << parameters[k]->getName (100) << (moved ? " moved unheard" : " heard unmoved");
            EXPECT_EQ (gestureFault (heard), "") << parameters[k]->getName (100);
        }
    }
}
// The display's tabs switch the view the host saves with the session, and send the host no
// parameter change: a view is not an edit.
TEST_F (EditorGesturesTest, AClickOnAViewTabSwitchesTheSavedViewAndTellsTheHostNothing)
{
    ASSERT_NE (editor, nullptr);
    const auto savedView = [this]
    {
        const auto state = readStateXml (Format::vst3, *plugin.instance);
        return state != nullptr ? state->getStringAttribute ("uiDisplayView", "response") : juce::String ("no state");
    };
    EXPECT_EQ (savedView(), "response");

    for (const auto& [tab, view] : { std::pair<size_t, const char*> { 1, "live" }, { 0, "response" } })
    {
        SCOPED_TRACE (view);
        const auto before = values();
        recorder.take();
        const auto at = onPanel (layout().viewTabs[tab].getCentre());
        ASSERT_TRUE (clickAt (at.x, at.y, 1)) << "no X display with the XTest extension";
        EXPECT_TRUE (runLoopUntil ([&, expected = view] { return savedView() == expected; }, 5000)) << "saved as " << savedView();
        runUntilEnded ({});
        EXPECT_EQ (values(), before);
        auto events = recorder.take();
        for (int k = 0; k < parameters.size(); ++k)
            EXPECT_TRUE (events[k].empty()) << parameters[k]->getName (100) << " heard something";
    }
}

// How far `output` is, over its last fifth, from `input` at the one gain that fits it best:
// the residual's share of the output's energy.
double shareNotAGainOf (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
{
    double product = 0.0, inputEnergy = 0.0, outputEnergy = 0.0;
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (auto i = input.getNumSamples() * 4 / 5; i < input.getNumSamples(); ++i)
        {
            const auto x = (double) input.getSample (ch, i), y = (double) output.getSample (ch, i);
            product += x * y;
            inputEnergy += x * x;
            outputEnergy += y * y;
        }
    return (outputEnergy - product * product / inputEnergy) / outputEnergy;
}

// A click on COMPARE plays the dry input, at a gain, and the next the shaped output again;
// the host hears of no parameter and the state it saves stays as it was.
TEST_F (EditorGesturesTest, AClickOnCompareComparesAndTellsTheHostNothing)
{
    ASSERT_NE (editor, nullptr);
    const auto stateBefore = readStateXml (Format::vst3, *plugin.instance);
    ASSERT_NE (stateBefore, nullptr);
    const auto before = values();
    recorder.take();
    const auto input = makeTestSignal ((int) (0.5 * defaultRate), defaultRate);
    plugin.instance->prepareToPlay (defaultRate, announcedBlock);

    for (const auto compared : { true, false })
    {
        SCOPED_TRACE (compared ? "on" : "off");
        const auto at = onPanel (layout().compareButton.getCentre());
        ASSERT_TRUE (clickAt (at.x, at.y, 1)) << "no X display with the XTest extension";
        runUntilEnded ({});
        const auto share = shareNotAGainOf (input, processInBlocks (*plugin.instance, input, announcedBlock));
        if (compared)
            EXPECT_LT (share, 1e-4);
        else
            EXPECT_GT (share, 1e-2);
    }

    EXPECT_EQ (values(), before);
    auto events = recorder.take();
    for (int k = 0; k < parameters.size(); ++k)
        EXPECT_TRUE (events[k].empty()) << parameters[k]->getName (100) << " heard something";
    const auto stateAfter = readStateXml (Format::vst3, *plugin.instance);
    ASSERT_NE (stateAfter, nullptr);
    EXPECT_TRUE (stateAfter->isEquivalentTo (stateBefore.get(), false));
}

// A quick turn of the wheel is one gesture that lands on the grid the value label shows:
// 0.5 dB a notch, a tenth of that with Ctrl.
TEST_F (EditorGesturesTest, AQuickTurnOfTheWheelIsOneGestureThatLandsOnTheValuesGrid)
{
    ASSERT_NE (editor, nullptr);
    auto* attack = parameterNamed (parameters, "Attack");
    const auto index = parameters.indexOf (attack);
    const auto at = onPanel (layout().knobs[0].getCentre());

    const struct
    {
        int notches;
        bool fine;
        float expectedDb;
    } turns[] { { 3, false, 6.5f }, { -2, true, 6.3f } };

    for (const auto& turn : turns)
    {
        SCOPED_TRACE (juce::String (turn.notches) + (turn.fine ? " fine" : "") + " notches");
        recorder.take();
        ASSERT_TRUE (scrollAt (at.x, at.y, turn.notches, turn.fine)) << "no X display with the XTest extension";
        runUntilEnded ({ "Attack" });
        // Attack runs evenly from -12 to 12 dB.
        EXPECT_NEAR (-12.0f + 24.0f * attack->getValue(), turn.expectedDb, 0.001f);
        const auto heard = recorder.take()[index];
        EXPECT_EQ (std::count (heard.begin(), heard.end(), GestureRecorder::Event::begin), 1);
        EXPECT_EQ (gestureFault (heard), "");
    }
}

// What is listened to is monitoring: a click on LISTEN leaves the loaded preset unmodified,
// and the next preset, factory or user, leaves what is heard as it is.
TEST_F (EditorGesturesTest, ListeningMarksNoPresetAndPresetsLeaveWhatIsHeard)
{
    ASSERT_NE (editor, nullptr);
    auto* listen = parameterNamed (parameters, "Listen");
    const auto state = [this] { return readStateXml (Format::vst3, *plugin.instance); };
    const auto clickOn = [] (juce::Point<int> at) { return clickAt (at.x, at.y); };

    ASSERT_TRUE (clickOn (onBar (presetArrow (editor->getWidth(), barHeight(), 1))));
    runUntilEnded ({ "Attack" });
    ASSERT_TRUE (clickOn (onPanel (layout().headerSegments[3].getCentre())));
    runUntilEnded ({ "Listen" });
    ASSERT_EQ (listen->getValue(), 1.0f) << "not listening to the sustain";

    for (const auto* preset : { "Punchy Kicks", "Gesture Test" })
    {
        SCOPED_TRACE (preset);
        if (juce::String (preset) != "Punchy Kicks")
        {
            recorder.take();
            ASSERT_TRUE (clickOn (onBar (presetArrow (editor->getWidth(), barHeight(), -1))));
            runUntilEnded ({ "Attack" });
        }
        const auto saved = state();
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("uiCurrentPresetName"), preset);
        EXPECT_FALSE (saved->getBoolAttribute ("uiCurrentPresetModified"));
        EXPECT_EQ (listen->getValue(), 1.0f);
    }
}
} // namespace
} // namespace vantrel::hosting
