#include "StateHelpers.h"
#include "support/HostGestures.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel::testing
{
namespace
{
// What a slot holds, as text: its preset record, then the values of the parameters presets hold.
juce::String soundOf (const PlainValues& values, const PresetRecord& record)
{
    auto text = record.name + (record.isUser ? " (user)" : "") + (record.modified ? " *" : "") + ":";
    for (size_t k = 0; k < parameterTable.size(); ++k)
        if (parameterTable[k].inPresets)
            text << " " << parameterTable[k].id << "=" << values[k];
    return text;
}

// Both slots, the active one marked, as a switch would show them.
juce::String slotsOf (VantrelAudioProcessor& processor)
{
    const auto settings = processor.getSettings();
    const auto active = soundOf (processor.getPlainValues().read(), settings.preset);
    const auto inactive = soundOf (settings.slots.inactive.values, settings.slots.inactive.preset);
    return settings.slots.active == Slot::a ? "A* " + active + "\nB  " + inactive : "A  " + inactive + "\nB* " + active;
}

juce::String blobTextOf (VantrelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

void edit (VantrelAudioProcessor& processor, const char* id, float value)
{
    processor.beginUndoTransaction (undoSteps::knobDrag);
    processor.setParamValue (id, value);
    processor.commitUndoTransactionIfNeeded();
}

// A: "Snare Snap"'s factory sound with attack 3; B: the defaults with sustain 4 and mix 40.
void setUpTwoSounds (VantrelAudioProcessor& processor)
{
    processor.applyFactoryPreset ("Snare Snap");
    edit (processor, "attack", 3.0f);
    processor.selectSlot (Slot::b);
    processor.applyFactoryPreset ("Presets");
    edit (processor, "sustain", 4.0f);
    edit (processor, "mix", 40.0f);
}

using SettingsSlots = FreshCompanyFolder;

// Until B is first used it is whatever A is, so a plug-in that never used it writes what it
// always wrote; once used, each slot keeps its own sound through undo as well.
TEST_F (SettingsSlots, BFollowsAUntilFirstUsedAndThenKeepsItsOwnSound)
{
    VantrelAudioProcessor processor;
    edit (processor, "attack", 3.0f);
    processor.setCurrentPresetInfo ("Kick", true, true);
    const auto unused = blobTextOf (processor);
    EXPECT_FALSE (unused.contains ("INACTIVE_SLOT") || unused.contains ("activeSlot")) << unused;

    processor.selectSlot (Slot::b);
    EXPECT_EQ (plainValue (processor, "attack"), 3.0f);
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Kick *");

    // Back in A, both equal, so that the undone step's document names no slot.
    processor.selectSlot (Slot::a);
    edit (processor, "attack", -4.0f);
    processor.performUndo();
    edit (processor, "attack", 8.0f);
    processor.selectSlot (Slot::b);
    EXPECT_EQ (plainValue (processor, "attack"), 3.0f) << "B followed A after an undo";
    processor.selectSlot (Slot::a);
    EXPECT_EQ (plainValue (processor, "attack"), 8.0f);
}

// Documents from before the slots, and ones whose slot marks a hand has damaged: A is active
// and B is A; the written document is the one it always was.
TEST_F (SettingsSlots, ADocumentWithoutSlotsLoadsAsAWithBEqualToA)
{
    const char* documents[] {
        R"(<PARAMETERS uiCurrentPresetName="Old" uiCurrentPresetModified="1"><PARAM id="attack" value="3"/></PARAMETERS>)",
        R"(<PARAMETERS activeSlot="C"><PARAM id="mix" value="20"/></PARAMETERS>)",
        R"(<PARAMETERS activeSlot="b"><PARAM id="mix" value="20"/></PARAMETERS>)",
    };
    for (const auto* document : documents)
    {
        SCOPED_TRACE (document);
        VantrelAudioProcessor processor;
        processor.selectSlot (Slot::b);
        edit (processor, "punch", 90.0f);
        restoreBlob (processor, blobOf (document));

        EXPECT_EQ (processor.getActiveSlot(), Slot::a);
        const auto a = slotsOf (processor).fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf ("\n", false, false);
        EXPECT_TRUE (slotsOf (processor).endsWith ("B  " + a)) << slotsOf (processor);
        const auto text = blobTextOf (processor);
        EXPECT_FALSE (text.contains ("INACTIVE_SLOT") || text.contains ("activeSlot")) << text;
    }
}

// The element is read as the document's own parameters are: a value that is not a number
// takes its default, one out of range is limited, unknown ids and the parameters presets
// leave alone are ignored; the rest of the document loads.
TEST_F (SettingsSlots, ADamagedSlotElementIsReadAsTheParametersAre)
{
    const struct
    {
        const char* element;
        PresetRecord record;
        std::vector<std::pair<ParameterIndex, float>> movedFromDefaults;
    } cases[] {
        { R"(<INACTIVE_SLOT uiCurrentPresetName="Kick"><PARAM id="attack" value="abc"/><PARAM id="mix" value="1e9"/>)"
          R"(<PARAM id="nope" value="3"/><PARAM id="listen" value="2"/><PARAM id="sustain" value="nan"/><PARAM value="7"/></INACTIVE_SLOT>)",
          { "Kick", false, false }, {} },
        { R"(<INACTIVE_SLOT/>)", {}, {} },
        { R"(<INACTIVE_SLOT uiCurrentPresetName="Snap" uiCurrentPresetModified="1"><PARAM id="output" value="-3.004"/><PARAM id="clip" value="-5"/><SLOT/></INACTIVE_SLOT>)",
          { "Snap", false, true }, { { outputIndex, -3.0f }, { clipIndex, 0.0f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        VantrelAudioProcessor processor;
        restoreBlob (processor, blobOf (juce::String (R"(<PARAMETERS><PARAM id="attack" value="3"/><PARAM id="listen" value="1"/>)") + c.element + "</PARAMETERS>"));
        EXPECT_EQ (plainValue (processor, "attack"), 3.0f);

        auto b = defaultPlainValues();
        for (const auto& [index, value] : c.movedFromDefaults)
            b[(size_t) index] = value;
        EXPECT_TRUE (slotsOf (processor).endsWith ("B  " + soundOf (b, c.record))) << slotsOf (processor);

        processor.selectSlot (Slot::b);
        EXPECT_EQ (plainValue (processor, "listen"), 1.0f) << "listening is no slot's";
    }
}

// Each slot with its own sound and preset record, a factory preset in A and a user preset
// loaded into B, with either active: the host's blob brings both back and is written again
// to the byte.
TEST_F (SettingsSlots, BothSlotsRoundTripThroughTheBlobWithEitherActive)
{
    VantrelAudioProcessor processor;
    ASSERT_TRUE (processor.saveUserPreset ("Room"));
    setUpTwoSounds (processor);
    const auto beforeLoad = slotsOf (processor);
    ASSERT_TRUE (processor.loadUserPreset ("Room"));
    EXPECT_EQ (slotsOf (processor).upToFirstOccurrenceOf ("\n", false, false), beforeLoad.upToFirstOccurrenceOf ("\n", false, false))
        << "the preset went into A";
    EXPECT_TRUE (slotsOf (processor).contains ("B* Room (user): ")) << slotsOf (processor);
    edit (processor, "clip", 70.0f);

    for (const auto active : { Slot::b, Slot::a })
    {
        processor.selectSlot (active);
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        VantrelAudioProcessor reader;
        restoreBlob (reader, blob);
        EXPECT_EQ (slotsOf (reader), slotsOf (processor));
        EXPECT_EQ (blobTextOf (reader), blobTextOf (processor));
        EXPECT_EQ (blobTextOf (reader).contains ("activeSlot=\"B\""), active == Slot::b);
    }
}

// Each action is one step: one undo brings back the slots as they were, one redo as it left them.
TEST_F (SettingsSlots, EachSwitchAndCopyIsOneUndoStepThatUndoAndRedoBringBack)
{
    VantrelAudioProcessor processor;
    setUpTwoSounds (processor);

    const struct
    {
        const char* action;
        std::function<void()> perform;
    } cases[] {
        { "a switch to A", [&] { processor.selectSlot (Slot::a); } },
        { "a copy of B into A, the active slot", [&] { processor.copySlot (Slot::b); } },
        { "an edit", [&] { edit (processor, "focus", 2.0f); } },
        { "a copy of A into B", [&] { processor.copySlot (Slot::a); } },
        { "a factory preset", [&] { processor.applyFactoryPreset ("Snare Snap"); } },
        { "a switch to B", [&] { processor.selectSlot (Slot::b); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        const auto before = slotsOf (processor);
        c.perform();
        const auto after = slotsOf (processor);
        EXPECT_NE (after, before);

        processor.performUndo();
        EXPECT_EQ (slotsOf (processor), before);
        processor.performRedo();
        EXPECT_EQ (slotsOf (processor), after);
    }
}

// Touch and latch automation record a value only inside a gesture: each parameter a slot
// action moves is heard as begin, value, end, and one that does not move is not heard at all.
TEST_F (SettingsSlots, ASwitchOrACopyIntoTheActiveSlotIsOneGesturePerMovedParameter)
{
    VantrelAudioProcessor processor;
    setUpTwoSounds (processor);
    processor.setParamValue ("listen", 2.0f);

    const struct
    {
        const char* action;
        std::function<void()> perform;
        bool movesAny;
    } cases[] {
        { "a switch to A", [&] { processor.selectSlot (Slot::a); }, true },
        { "a copy of B into A, the active slot", [&] { processor.copySlot (Slot::b); }, true },
        { "an undo of the copy", [&] { processor.performUndo(); }, true },
        { "a copy of A into B", [&] { processor.copySlot (Slot::a); }, false },
        { "a switch to B, now equal to A", [&] { processor.selectSlot (Slot::b); }, false },
        { "a switch to the active slot", [&] { processor.selectSlot (Slot::b); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        const auto heard = hearAction (processor, c.perform);
        EXPECT_EQ (heard.before != heard.after, c.movesAny);
        for (size_t k = 0; k < heard.heard.size(); ++k)
            EXPECT_EQ (heard.heard[k], heard.moved (k) ? "bve" : "") << parameterTable[k].id;
        EXPECT_EQ (plainValue (processor, "listen"), 2.0f);
    }
}
} // namespace
} // namespace vantrel::testing
