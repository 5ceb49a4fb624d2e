/*
 * Checks that applying a factory preset by name sets its parameter values, makes it the current
 * unmodified preset and adds one undo step. The expected numbers are written out here apart from
 * the presets themselves, so a value changed in just one place fails. Where it matters, a
 * processor is first moved off the preset values, so that a value the preset failed to set shows
 * up. Row values read back from a processor are compared with a tolerance, those from the preset
 * lookup exactly.
 */
#include "StateHelpers.h"
#include "state/FactoryPresets.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
struct Row
{
    const char* name;
    float mode, attack, sustain, sensitivity, focus, punch, clip, mix, output;
};

// The published table, with the row that any other name gets.
const Row factoryTable[] {
    { "Punchy Kicks",   1, 7.5f, -1.5f, 72, 0, 48, 26, 100, 0.5f },
    { "Snare Snap",     1, 8.5f, -3.0f, 70, 2, 38, 18, 100, 0.0f },
    { "Loop Tightener", 0, 4.5f, -4.5f, 62, 1, 20, 10, 92,  0.0f },
    { "Bass Knock",     0, 5.5f, 1.0f,  68, 0, 30, 12, 100, 0.8f },
    { "Smooth Rooms",   2, 1.5f, 3.5f,  42, 1, 10, 6,  88,  0.0f },
    { "Aggro Parallel", 1, 10,   -6.0f, 82, 1, 56, 34, 42,  0.0f },
    { "Tame Pokey",     2, -4.5f, 1.5f, 58, 2, 8,  0,  100, 0.0f },
    { "Guitar Push",    0, 3.0f, 2.5f,  55, 2, 24, 14, 100, 0.5f },
};
// Names match exactly, so a different case or a trailing space gets this row too, as does the
// empty name.
const Row fallbackRow { "", 1, 5, -2.5f, 60, 1, 30, 25, 100, 0 };

void expectRow (VantrelAudioProcessor& processor, const Row& row, const juce::String& label)
{
    const std::map<juce::String, float> expected {
        { "power", 1.0f }, { "mode", row.mode }, { "attack", row.attack }, { "sustain", row.sustain },
        { "sensitivity", row.sensitivity }, { "focus", row.focus }, { "punch", row.punch }, { "clip", row.clip },
        { "mix", row.mix }, { "output", row.output },
    };
    // 1e-5: the store keeps values in 0..1 form, so 0.8 comes back as 0.799999.
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plainValue (processor, id), value, 1.0e-5f) << label << " " << id;
}

// Away from every row: power off and no value of any row.
void moveAwayFromEveryRow (VantrelAudioProcessor& processor)
{
    // The rows' attack runs from -4.5 to 10 and their clip from 0 to 34, so -11 and 99 cannot be
    // mistaken for a preset's values.
    for (const auto& [id, value] : { std::pair { "power", 0.0f }, { "attack", -11.0f }, { "clip", 99.0f } })
        processor.setParamValue (id, value);
    processor.setCurrentPresetInfo ("Mine", true, true);
}

TEST (FactoryPresets, NamesAreListedInMenuOrder)
{
    juce::StringArray expected;
    for (const auto& row : factoryTable)
        expected.add (row.name);
    EXPECT_EQ (VantrelAudioProcessor {}.getFactoryPresetNames(), expected);
}

TEST (FactoryPresets, EachPresetSetsItsRowAndBecomesTheCurrentUnmodifiedPreset)
{
    std::vector<std::pair<juce::String, Row>> cases;
    for (const auto& row : factoryTable)
        cases.emplace_back (row.name, row);
    for (const auto* other : { "snare snap", "PUNCHY KICKS", "Bass Knock ", "Unknown", "" })
        cases.emplace_back (other, fallbackRow);

    for (const auto& [name, row] : cases)
    {
        VantrelAudioProcessor processor;
        moveAwayFromEveryRow (processor);
        processor.applyFactoryPreset (name);

        expectRow (processor, row, "'" + name + "'");
        // An empty name is reported as "Presets", though the values applied are still those of the
        // fallback row.
        EXPECT_EQ (processor.getCurrentPresetName(), name.isEmpty() ? "Presets" : name);
        EXPECT_FALSE (processor.isCurrentPresetUser()) << name;
        EXPECT_FALSE (processor.isCurrentPresetModified()) << name;
        // The moves beforehand leave no undo step of their own, so what can be undone here is the
        // preset.
        EXPECT_TRUE (processor.canUndo()) << name;
    }
}

// Exactly the published values, power on and listening at its default: the rows name only
// what they move, and the rest must come out of the parameter table unchanged.
TEST (FactoryPresets, EachPresetGivesExactlyItsPublishedValues)
{
    for (const auto& row : factoryTable)
    {
        // The values are compared by position, so they must stay in the order of the parameters,
        // with power first and listen last.
        const PlainValues expected { 1.0f, row.mode, row.attack, row.sustain, row.sensitivity, row.focus,
                                     row.punch, row.clip, row.mix, row.output, 0.0f };
        EXPECT_EQ (findFactoryPreset (row.name).values, expected) << row.name;
    }
}

// What a parameter added later gets from every preset: its default, where presets hold it,
// and the value it had where they leave it alone.
TEST (FactoryPresets, AParameterARowDoesNotNameTakesItsDefaultOrIsLeftAloneWherePresetsDoNotHoldIt)
{
    for (const auto& row : factoryPresetRows)
    {
        SCOPED_TRACE (row.name);
        VantrelAudioProcessor processor;
        PlainValues moved {};
        for (size_t k = 0; k < parameterTable.size(); ++k)
        {
            const auto& definition = parameterTable[k];
            // Each parameter goes to an end of its range away from its default: the maximum,
            // unless that is the default. With a range of 0 to 1 and a default of 1 it moves to 0,
            // so a reset value and an untouched one differ.
            moved[k] = definition.defaultValue == definition.maximum ? definition.minimum : definition.maximum;
            processor.setParamValue (definition.id, moved[k]);
        }
        processor.applyFactoryPreset (row.name);

        std::array<bool, numParameters> named {};
        for (const auto& [parameter, value] : row.values)
        {
            // An entry holding numParameters names no parameter, and using it as an index would
            // run past the end of named.
            if (parameter == numParameters)
                continue;
            named[(size_t) parameter] = true;
            EXPECT_NEAR (plainValue (processor, parameterTable[(size_t) parameter].id), value, 1.0e-5f);
        }
        for (size_t k = 0; k < parameterTable.size(); ++k)
        {
            // Parameters kept out of presets must still hold the moved value, which shows that
            // applying the preset did not touch them.
            const auto expected = parameterTable[k].inPresets ? parameterTable[k].defaultValue : moved[k];
            if (! named[k])
            {
                EXPECT_EQ (plainValue (processor, parameterTable[k].id), expected) << parameterTable[k].id;
            }
        }
    }
}

TEST (FactoryPresets, ApplyingTheSamePresetTwiceIsOneUndoStep)
{
    VantrelAudioProcessor processor;
    moveAwayFromEveryRow (processor);
    const auto before = processor.createFullState();

    processor.applyFactoryPreset ("Snare Snap");
    processor.applyFactoryPreset ("Snare Snap");
    // One undo must take back both calls: had the second added a step, this would stop at the
    // preset instead of the state saved in before.
    processor.performUndo();

    EXPECT_TRUE (processor.createFullState().isEquivalentTo (before));
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Mine *");
    EXPECT_TRUE (processor.isCurrentPresetUser());
    EXPECT_FALSE (processor.canUndo());

    processor.performRedo();
    expectRow (processor, factoryTable[1], "redo");
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Snare Snap");
}

TEST (FactoryPresets, ReapplyingClearsTheModifiedMarkThatAKnobSet)
{
    VantrelAudioProcessor processor;
    processor.applyFactoryPreset ("Bass Knock");
    // setValueNotifyingHost takes the 0..1 form, unlike setParamValue, so 0.9 is not the plain
    // sustain value.
    processor.getParameterState().getParameter ("sustain")->setValueNotifyingHost (0.9f);
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Bass Knock *");

    processor.applyFactoryPreset ("Bass Knock");
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Bass Knock");
    expectRow (processor, factoryTable[3], "reapplied");

    // Here the values already equal the row and only the mark is set, so the mark must clear even
    // when no parameter changes.
    processor.setCurrentPresetInfo ("Bass Knock", false, true);
    processor.applyFactoryPreset ("Bass Knock");
    EXPECT_EQ (processor.getCurrentPresetDisplayName(), "Bass Knock");
}
} // namespace
} // namespace vantrel::testing
