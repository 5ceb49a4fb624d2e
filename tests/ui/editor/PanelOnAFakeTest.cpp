#include "FakeProcessor.h"
#include "UiTestHelpers.h"

#include "state/UndoHistory.h"

namespace
{
using namespace vantrel::testing;

// The panel and the menu bar built on the interface alone, with nothing of the processor behind it.
struct PanelOnAFake : public ::testing::Test
{
    PanelOnAFake() { panel.setSize (1000, 645); }

    float plain (vantrel::ParameterIndex index) const { return fake.plainValues.read()[index]; }
    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    FakeProcessor fake;
    VantrelGUI panel { fake };
};

TEST_F (PanelOnAFake, AKnobDragReachesTheParameterStoreInOneStep)
{
    auto& attack = findControl<juce::Slider> (panel, "Attack");
    const auto before = plain (vantrel::attackIndex);
    const auto start = attack.getLocalBounds().getCentre().toFloat();
    attack.mouseDown (mouseEvent (attack, start, start));
    attack.mouseDrag (mouseEvent (attack, start + juce::Point<float> (0.0f, -40.0f), start));
    attack.mouseUp (mouseEvent (attack, start, start));

    EXPECT_GT (plain (vantrel::attackIndex), before + 1.0f);
    EXPECT_EQ (fake.openSteps, juce::StringArray (vantrel::undoSteps::knobDrag));
    EXPECT_EQ (fake.committedSteps, 1);
}

// Each key writes its own parameter's plain value, the choice's index, once, inside a step named for it.
TEST_F (PanelOnAFake, AClickOnAKeyWritesItsParameterInANamedStep)
{
    const struct
    {
        const char* title;
        vantrel::ParameterIndex parameter;
        float value;
        juce::String step;
    } cases[] {
        { "Focus High", vantrel::focusIndex, 2.0f, vantrel::undoSteps::choiceChange ("Focus") },
        { "Mode Tight", vantrel::modeIndex, 0.0f, vantrel::undoSteps::choiceChange ("Mode") },
        { "Stereo Linked", vantrel::stereoIndex, 1.0f, "Change Stereo" },
        { "Listen Sustain", vantrel::listenIndex, 3.0f, vantrel::undoSteps::choiceChange ("Listen") },
        { "Power", vantrel::powerIndex, 0.0f, vantrel::undoSteps::powerToggle },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        fake.writes.clear();
        fake.openSteps.clear();
        findControl<juce::Button> (panel, c.title).triggerClick();
        runQueuedMessages();

        ASSERT_EQ (fake.writes.size(), 1u);
        EXPECT_EQ (fake.writes[0].id, vantrel::parameterTable[c.parameter].id);
        EXPECT_EQ (fake.writes[0].value, c.value);
        EXPECT_EQ (plain (c.parameter), c.value);
        EXPECT_EQ (fake.openSteps, juce::StringArray (c.step));
    }
}

// What the audio thread publishes reaches the screen through the interface: the meters light,
// the live frames are taken, and a host's view and quality show at the next tick.
TEST_F (PanelOnAFake, TheMetersFramesViewAndQualityOfTheFakeReachThePanel)
{
    const auto silent = render();
    for (auto* level : { &fake.meters.inputLevelLeft, &fake.meters.inputLevelRight,
                         &fake.meters.outputLevelLeft, &fake.meters.outputLevelRight })
        level->store (1.0f);
    fake.liveFrames.push ({ 0.5f, 0.5f, 1.0f, true });
    fake.view = vantrel::DisplayView::live;
    fake.quality = vantrel::Quality::hq;
    tick (panel);

    const auto lit = render();
    const auto meter = panel.getLayout().inputMeterBounds.getSmallestIntegerContainer();
    EXPECT_NE (lit.getClippedImage (meter).getPixelAt (meter.getWidth() / 2, meter.getHeight() / 2),
               silent.getClippedImage (meter).getPixelAt (meter.getWidth() / 2, meter.getHeight() / 2));

    vantrel::LiveFrame left;
    EXPECT_FALSE (fake.liveFrames.pop (left)) << "the panel left the frame in the queue";
    EXPECT_TRUE (findControl<juce::Button> (panel, "Live View").getToggleState());
    EXPECT_FALSE (findControl<juce::Button> (panel, "Response View").getToggleState());
    bool badgeShown = false;
    for (auto* child : panel.getChildren())
        badgeShown = badgeShown || (child->getTitle() == "HQ" && child->isVisible());
    EXPECT_TRUE (badgeShown);
}

// The places table and the compare key are the whole list: each parameter has its controls,
// laid out apart from one another, and the keyboard reaches each control once.
TEST_F (PanelOnAFake, EveryParameterHasItsControlsWhichTheKeyboardReachesOnce)
{
    std::vector<juce::Component*> controls;
    for (const auto& entry : vantrel::panelPlaces)
    {
        const auto& definition = vantrel::definitionOf (entry);
        SCOPED_TRACE (definition.name);
        if (definition.kind == vantrel::ParameterKind::decimal)
            controls.push_back (&findControl<juce::Slider> (panel, definition.name));
        else if (definition.kind == vantrel::ParameterKind::toggle)
            controls.push_back (&findControl<juce::Button> (panel, definition.name));
        else
            for (int v = 0; v < definition.numChoices(); ++v)
                controls.push_back (&findControl<juce::Button> (panel, juce::String (definition.name) + " " + definition.choices[(size_t) v]));
    }
    // Beside them, the compare key, which is no parameter's.
    controls.push_back (&findControl<juce::Button> (panel, "Compare"));

    for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE (controls[a]->getBounds().intersects (controls[b]->getBounds()))
                << controls[a]->getTitle() << " overlaps " << controls[b]->getTitle();

    const auto order = panel.getFocusOrder();
    for (auto* control : controls)
        EXPECT_EQ (std::count (order.begin(), order.end(), control), 1) << control->getTitle();
    EXPECT_EQ (order.size(), controls.size() + vantrel::viewTabTable.size()) << "the view tabs and the parameters' controls, nothing else";
}

// The bar's settings menu chooses the fake's quality and ticks the one the fake has.
TEST_F (PanelOnAFake, TheMenuBarSetsAndTicksTheFakesQuality)
{
    MenuBar bar;
    bar.setSize (1000, 63);
    bar.setPresettableProcessor (&fake);
    bar.handleSettingsMenuResult (920013);
    EXPECT_EQ (fake.quality, vantrel::Quality::max);

    fake.quality = vantrel::Quality::hq;
    juce::StringArray ticked;
    const auto menu = bar.createSettingsMenu();
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().isTicked)
            ticked.add (items.getItem().text);
    EXPECT_TRUE (ticked.contains ("HQ (oversampled)")) << ticked.joinIntoString (", ").toStdString();
    EXPECT_FALSE (ticked.contains ("Max (mastering)"));
}
} // namespace
