#include "HostedPluginTest.h"

#include <algorithm>
#include <map>
#include <regex>
#include <vector>

// The factory presets in the host's own program or preset list: what it lists, what choosing
// one does, and that a session saved on a program comes back whole.
namespace vantrel::hosting
{
namespace
{
class HostProgramsTest : public HostedPluginTest
{
};

// A parameter as a host reaches it: by name, with its plain range for the preset rows.
struct PlainRange
{
    const char* name;
    float minimum, maximum;
};

constexpr PlainRange ranges[] {
    { "Power", 0.0f, 1.0f },     { "Mode", 0.0f, 2.0f },   { "Attack", -12.0f, 12.0f },
    { "Sustain", -12.0f, 12.0f }, { "Sensitivity", 0.0f, 100.0f }, { "Focus", 0.0f, 2.0f },
    { "Punch", 0.0f, 100.0f },   { "Clip", 0.0f, 100.0f }, { "Mix", 0.0f, 100.0f },
    { "Output", -12.0f, 12.0f },
};
constexpr int numParameters = (int) std::size (ranges);

struct Preset
{
    const char* name;
    float plain[numParameters];
};

// The host's programs in order with their plain values, parameter by parameter as above:
// the defaults, then the factory presets in menu order.
constexpr Preset presets[] {
    { "Default", { 1, 1, 5, -2.5f, 60, 1, 30, 25, 100, 0 } },
    { "Punchy Kicks", { 1, 1, 7.5f, -1.5f, 72, 0, 48, 26, 100, 0.5f } },
    { "Snare Snap", { 1, 1, 8.5f, -3, 70, 2, 38, 18, 100, 0 } },
    { "Loop Tightener", { 1, 0, 4.5f, -4.5f, 62, 1, 20, 10, 92, 0 } },
    { "Bass Knock", { 1, 0, 5.5f, 1, 68, 0, 30, 12, 100, 0.8f } },
    { "Smooth Rooms", { 1, 2, 1.5f, 3.5f, 42, 1, 10, 6, 88, 0 } },
    { "Aggro Parallel", { 1, 1, 10, -6, 82, 1, 56, 34, 42, 0 } },
    { "Tame Pokey", { 1, 2, -4.5f, 1.5f, 58, 2, 8, 0, 100, 0 } },
    { "Guitar Push", { 1, 0, 3, 2.5f, 55, 2, 24, 14, 100, 0.5f } },
};

float normalised (int parameter, float plain)
{
    const auto& range = ranges[parameter];
    return (plain - range.minimum) / (range.maximum - range.minimum);
}

using Parameters = std::vector<juce::AudioProcessorParameter*>;

// The host's parameters in the order of `ranges`; null for any it does not list.
Parameters inRowOrder (juce::AudioPluginInstance& instance)
{
    const auto listed = ownParameters (instance);
    Parameters parameters;
    for (const auto& range : ranges)
        parameters.push_back (parameterNamed (listed, range.name));
    return parameters;
}

bool listsEvery (const Parameters& parameters)
{
    return std::find (parameters.begin(), parameters.end(), nullptr) == parameters.end();
}

// The host's number for the program of that name, -1 for none.
int programNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (int k = 0; k < instance.getNumPrograms(); ++k)
        if (instance.getProgramName (k) == name)
            return k;
    return -1;
}

// Chooses a program as a host's program or preset menu does, and lets what follows arrive.
void chooseProgram (juce::AudioPluginInstance& instance, int program)
{
    instance.setCurrentProgram (program);
    settle (instance);
}

// Every parameter to a value that the next preset does not give it, as a user's edits would.
void editAwayFrom (juce::AudioPluginInstance& instance, const Parameters& parameters, int nextPreset)
{
    for (int k = 0; k < numParameters; ++k)
        parameters[(size_t) k]->setValueNotifyingHost (normalised (k, presets[nextPreset].plain[k]) < 0.5f ? 1.0f : 0.0f);
    settle (instance);
}

// The presets' names in the order of the program number each carries in the LV2 bundle's
// manifest: what tells an LV2 host the menu's order.
juce::StringArray lv2ManifestPrograms()
{
    const auto manifest = juce::File (VANTREL_LV2_BUNDLE_DIR).getChildFile ("manifest.ttl").loadFileAsString().toStdString();
    const std::regex preset (R"re(rdfs:label "([^"]*)" ;\s*state:state \[ <[^>]*:Program> "(\d+)")re");
    std::map<int, juce::String> byProgram;
    for (std::sregex_iterator match (manifest.begin(), manifest.end(), preset), end; match != end; ++match)
        byProgram[std::stoi ((*match)[2].str())] = juce::String ((*match)[1].str());
    juce::StringArray names;
    for (const auto& [program, name] : byProgram)
        names.add (name);
    return names;
}

// In menu order on VST3; LV2 hosts get a plug-in's presets from lilv in no order of its
// choosing, so there the order is the one the manifest's program numbers give.
TEST_P (HostProgramsTest, ListsTheDefaultsAndTheEightFactoryPresets)
{
    const auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    juce::StringArray expected, listed;
    for (const auto& preset : presets)
        expected.add (preset.name);
    for (int k = 0; k < plugin.instance->getNumPrograms(); ++k)
        listed.add (plugin.instance->getProgramName (k));

    if (! isVst3())
    {
        EXPECT_EQ (lv2ManifestPrograms(), expected);
        expected.sort (false);
        listed.sort (false);
    }
    EXPECT_EQ (listed, expected);
}

// In an order where each preset differs from the one before: a VST3 host passes over the
// program it already shows, which for a fresh instance is the defaults. The defaults are no
// preset, and the preset button says so.
TEST_P (HostProgramsTest, ChoosingAProgramAppliesItsPresetAndMakesItTheCurrentUneditedOne)
{
    auto plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;
    const auto parameters = inRowOrder (instance);
    ASSERT_TRUE (listsEvery (parameters));

    for (const auto preset : { 1, 2, 3, 4, 5, 6, 7, 8, 0 })
    {
        SCOPED_TRACE (presets[preset].name);
        const auto program = programNamed (instance, presets[preset].name);
        ASSERT_GE (program, 0);
        editAwayFrom (instance, parameters, preset);
        chooseProgram (instance, program);

        for (int k = 0; k < numParameters; ++k)
            EXPECT_NEAR (parameters[(size_t) k]->getValue(), normalised (k, presets[preset].plain[k]), 1e-5)
                << ranges[k].name;
        EXPECT_EQ (instance.getCurrentProgram(), program);

        const auto state = readStateXml (GetParam(), instance);
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getStringAttribute (presetName), preset == 0 ? "Presets" : presets[preset].name);
        EXPECT_FALSE (state->getBoolAttribute (presetIsUser));
        EXPECT_FALSE (state->getBoolAttribute (presetModified)) << "marked by choosing the program";
    }
}

// How the saved session's preset record came about.
enum class SavedOn { program, editedProgram, userPreset };

struct SessionCase
{
    const char* description;
    SavedOn savedOn;
};

// Saves a session, chooses other programs and edits, then restores the session as a host
// reopens it: the state comes back as saved. A VST3 host may then put back the program it
// showed when saving, which must keep the session's edits; LV2 sessions carry no program.
TEST_P (HostProgramsTest, ASessionSavedOnAProgramComesBackAsSavedAfterOtherPrograms)
{
    const SessionCase cases[] {
        { "on a program", SavedOn::program },
        { "on an edited program", SavedOn::editedProgram },
        { "on a user preset after a program", SavedOn::userPreset },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        auto plugin = load();
        ASSERT_NE (plugin.instance, nullptr);
        auto& instance = *plugin.instance;
        const auto parameters = inRowOrder (instance);
        ASSERT_TRUE (listsEvery (parameters));

        chooseProgram (instance, programNamed (instance, "Smooth Rooms"));
        if (c.savedOn != SavedOn::program)
        {
            parameters[2]->setValueNotifyingHost (0.25f);
            settle (instance);
        }
        if (c.savedOn == SavedOn::userPreset)
        {
            auto document = readStateXml (GetParam(), instance);
            ASSERT_NE (document, nullptr);
            document->setAttribute (presetName, "My Rooms");
            document->setAttribute (presetIsUser, 1);
            document->setAttribute (presetModified, 0);
            loadStateXml (GetParam(), instance, *document);
            settle (instance);
        }

        juce::MemoryBlock session;
        instance.getStateInformation (session);
        const auto saved = readStateXml (GetParam(), instance);
        ASSERT_NE (saved, nullptr);
        const auto programShown = instance.getCurrentProgram();

        for (const auto* other : { "Snare Snap", "Tame Pokey" })
        {
            chooseProgram (instance, programNamed (instance, other));
            parameters[8]->setValueNotifyingHost (0.3f);
            settle (instance);
        }

        instance.setStateInformation (session.getData(), (int) session.getSize());
        settle (instance);
        if (isVst3())
            chooseProgram (instance, programShown);

        const auto restored = readStateXml (GetParam(), instance);
        ASSERT_NE (restored, nullptr);
        EXPECT_TRUE (restored->isEquivalentTo (saved.get(), false))
            << restored->toString() << "where the session saved\n" << saved->toString();
    }
}

// A host may put a session's last program back just before the session's state, with no
// block between, as Ardour 7.3 reopens a session: the state wins, in the plug-in and in
// the values the host's parameters hold once blocks have run.
TEST_P (HostProgramsTest, AStateRestoredRightAfterItsProgramIsWhatThePluginAndTheHostHold)
{
    auto saving = load();
    ASSERT_NE (saving.instance, nullptr);
    const auto savingParameters = inRowOrder (*saving.instance);
    ASSERT_TRUE (listsEvery (savingParameters));
    chooseProgram (*saving.instance, programNamed (*saving.instance, "Smooth Rooms"));
    savingParameters[2]->setValueNotifyingHost (0.25f);
    settle (*saving.instance);

    juce::MemoryBlock session;
    saving.instance->getStateInformation (session);
    const auto saved = readStateXml (GetParam(), *saving.instance);
    ASSERT_NE (saved, nullptr);

    auto reopened = load();
    ASSERT_NE (reopened.instance, nullptr);
    auto& instance = *reopened.instance;
    const auto parameters = inRowOrder (instance);
    ASSERT_TRUE (listsEvery (parameters));
    instance.setCurrentProgram (saving.instance->getCurrentProgram());
    instance.setStateInformation (session.getData(), (int) session.getSize());
    settle (instance);

    const auto restored = readStateXml (GetParam(), instance);
    ASSERT_NE (restored, nullptr);
    EXPECT_TRUE (restored->isEquivalentTo (saved.get(), false))
        << restored->toString() << "where the session saved\n" << saved->toString();
    for (int k = 0; k < numParameters; ++k)
        EXPECT_NEAR (parameters[(size_t) k]->getValue(), savingParameters[(size_t) k]->getValue(), 1e-5)
            << ranges[k].name << " as the host holds it";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostProgramsTest, ::testing::Values (Format::vst3, Format::lv2), nameOf);
} // namespace
} // namespace vantrel::hosting
