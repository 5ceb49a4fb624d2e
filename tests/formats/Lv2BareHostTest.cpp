#include <gtest/gtest.h>

#include "engine/Parameters.h"

#include <lv2/atom/atom.h>
// JUCE's copy of these headers comes first on the include path, so they are not treated
// as system headers, and their iteration macros trip -Wparentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#pragma GCC diagnostic pop
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <X11/Xlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <utility>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Counts the heap allocations made by the thread under watch, the built plug-in's included:
// malloc, calloc and realloc are replaced for the whole process, and the dynamic linker binds
// the plug-in's calls, operator new's among them, to these. Its locks are counted as well.
#include "support/LockCount.h"

extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace
{
std::atomic<int> allocations { 0 };

void count()
{
    if (watching)
        ++allocations;
}
} // namespace

extern "C" void* malloc (std::size_t size)
{
    count();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t number, std::size_t size)
{
    count();
    return __libc_calloc (number, size);
}

extern "C" void* realloc (void* block, std::size_t size)
{
    count();
    return __libc_realloc (block, size);
}

namespace
{
constexpr const char* pluginUri = "https://ombrel.audio/plugins/vantrel-q7";

// The built plug-in's library, opened once and kept, as hosts keep it.
void* pluginLibrary()
{
    static auto* library = dlopen (VANTREL_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
    return library;
}

const LV2_Descriptor* pluginDescriptor()
{
    static const auto* descriptor = []() -> const LV2_Descriptor*
    {
        const auto entry = pluginLibrary() != nullptr ? reinterpret_cast<LV2_Descriptor_Function> (dlsym (pluginLibrary(), "lv2_descriptor"))
                                                      : nullptr;
        return entry != nullptr ? entry (0) : nullptr;
    }();
    return descriptor;
}

const LV2UI_Descriptor* uiDescriptor()
{
    static const auto* descriptor = []() -> const LV2UI_Descriptor*
    {
        const auto entry = pluginLibrary() != nullptr ? reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (pluginLibrary(), "lv2ui_descriptor"))
                                                      : nullptr;
        return entry != nullptr ? entry (0) : nullptr;
    }();
    return descriptor;
}

// The least an LV2 host can be, on the test's thread: the built plug-in given only the
// features a case names, its audio ports connected and every other port left
// unconnected, as ecasound leaves them.
class BareHost
{
public:
    struct Features
    {
        bool uridMap;
        bool options;
        int32_t maxBlockLength; // 0: not among the options
    };

    explicit BareHost (Features features) : maxBlockLength (features.maxBlockLength)
    {
        if (descriptor == nullptr)
            return;

        if (maxBlockLength > 0)
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, mapUri (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                                 mapUri (LV2_ATOM__Int), &maxBlockLength });
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });
        optionsFeature.data = options.data();

        std::vector<const LV2_Feature*> given;
        if (features.uridMap)
            given.push_back (&mapFeature);
        if (features.options)
            given.push_back (&optionsFeature);
        given.push_back (nullptr);
        instance = descriptor->instantiate (descriptor, sampleRate, VANTREL_LV2_BUNDLE_DIR, given.data());
    }

    ~BareHost()
    {
        if (instance != nullptr)
        {
            descriptor->deactivate (instance);
            descriptor->cleanup (instance);
        }
    }

    bool isRunning() const { return instance != nullptr; }

    LV2_Handle getHandle() const { return instance; }

    // Both inputs read input; the left output writes the first half of output, the right the second.
    void connect (std::vector<float>& input, std::vector<float>& output)
    {
        descriptor->connect_port (instance, 0, input.data());
        descriptor->connect_port (instance, 1, input.data());
        descriptor->connect_port (instance, 2, output.data());
        descriptor->connect_port (instance, 3, output.data() + output.size() / 2);
        descriptor->activate (instance);
    }

    // The control and notify ports, which only hosts that talk to the plug-in connect.
    void connectAtomPorts (LV2_Atom_Sequence* control, LV2_Atom_Sequence* notify)
    {
        descriptor->connect_port (instance, 4, control);
        descriptor->connect_port (instance, 5, notify);
    }

    // Each parameter's control port reads its value from `values`, in the parameters' order
    // after the latency, free wheeling and enabled ports.
    void connectParameterPorts (vantrel::PlainValues& values)
    {
        for (uint32_t k = 0; k < values.size(); ++k)
            descriptor->connect_port (instance, firstParameterPort + k, &values[k]);
    }

    void run (uint32_t numFrames) { descriptor->run (instance, numFrames); }

    // The state as the plug-in stores it in a host's session: its one StateString.
    std::string storeState()
    {
        std::string stored;
        stateInterface()->save (instance, storeValue, &stored, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
        return stored;
    }

    // `text` handed back as the StateString, as a host does when it loads a session.
    LV2_State_Status restoreState (const std::string& text)
    {
        restoring = &text;
        return stateInterface()->restore (instance, retrieveValue, this, 0, nullptr);
    }

    LV2_URID_Map* getUridMap() { return &uridMap; }

    LV2_URID mapUri (const char* uri)
    {
        const auto it = std::find (uris.begin(), uris.end(), uri);
        if (it != uris.end())
            return static_cast<LV2_URID> (std::distance (uris.begin(), it) + 1);
        uris.emplace_back (uri);
        return static_cast<LV2_URID> (uris.size());
    }

    std::string unmapUri (LV2_URID urid) const { return urid > 0 && urid <= uris.size() ? uris[urid - 1] : std::string(); }

    static constexpr double sampleRate = 48000.0;
    static constexpr uint32_t firstParameterPort = 9;

private:
    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<BareHost*> (handle)->mapUri (uri);
    }

    const LV2_State_Interface* stateInterface() const
    {
        return static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    }

    static LV2_State_Status storeValue (LV2_State_Handle handle, uint32_t, const void* value, size_t size, uint32_t, uint32_t)
    {
        static_cast<std::string*> (handle)->assign (static_cast<const char*> (value), size > 0 ? size - 1 : 0);
        return LV2_STATE_SUCCESS;
    }

    static const void* retrieveValue (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        auto& host = *static_cast<BareHost*> (handle);
        if (key != host.mapUri ((std::string (pluginUri) + ":StateString").c_str()))
            return nullptr;
        *size = host.restoring->size() + 1;
        *type = host.mapUri (LV2_ATOM__String);
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return host.restoring->c_str();
    }

    std::vector<std::string> uris;
    const std::string* restoring = nullptr;
    LV2_URID_Map uridMap { this, map };
    const LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    int32_t maxBlockLength = 0;
    std::vector<LV2_Options_Option> options;
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    const LV2_Descriptor* const descriptor = pluginDescriptor();
    LV2_Handle instance = nullptr;
};

struct FeatureCase
{
    const char* host;
    BareHost::Features features;
};

// A run longer than any block these hosts let the plug-in prepare for.
constexpr uint32_t longRun = 20000;

const FeatureCase featureCases[] {
    { "no features, as ecasound", { false, false, 0 } },
    { "a URID map only", { true, false, 0 } },
    { "options without a maximum block length", { true, true, 0 } },
    { "a maximum block length of 512 but no bounded block length, as lv2file", { true, true, 512 } },
};

std::vector<float> kickBurst (uint32_t numFrames)
{
    std::vector<float> samples (numFrames);
    for (uint32_t n = 0; n < numFrames; ++n)
        samples[n] = 0.1f * std::exp (-(float) (n % 12000) / 2000.0f)
                     * (float) std::sin (2.0 * M_PI * 100.0 * (double) n / BareHost::sampleRate);
    return samples;
}

TEST (Lv2BareHost, LongRunsWithFewFeaturesAllocateNothingAndShapeTheSound)
{
    for (const auto& c : featureCases)
    {
        SCOPED_TRACE (c.host);
        BareHost host (c.features);
        ASSERT_TRUE (host.isRunning()) << "the plug-in refuses to instantiate";

        auto input = kickBurst (longRun);
        std::vector<float> output (2 * longRun, 0.0f);
        host.connect (input, output);
        // Whatever the first run sets up is not the long run's doing.
        host.run (64);

        allocations = 0;
        watching = true;
        host.run (longRun);
        watching = false;

        EXPECT_EQ (allocations.load(), 0);
        const auto loudest = std::abs (*std::max_element (output.begin(), output.end(),
                                                          [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        EXPECT_GT (loudest, 0.01f) << "no sound came out";
        // At the defaults the attack is raised 5 dB: each hit's start comes out louder than it went in.
        for (uint32_t channel = 0; channel < 2; ++channel)
        {
            float largestChange = 0.0f;
            for (uint32_t n = 0; n < longRun; ++n)
                largestChange = std::max (largestChange, std::abs (output[channel * longRun + n] - input[n]));
            EXPECT_GT (largestChange, 0.02f) << "channel " << channel << " came out as it went in";
        }
    }
}

// How hosts with a generic parameter view (jalv, Ardour) see the plug-in's parameters:
// patch messages forged into the control port before a run, and the patch:Set answers
// read back from the notify port after it. Test thread only.
class PatchChannel
{
public:
    struct Answer
    {
        std::string property;
        float value;
    };

    explicit PatchChannel (BareHost& hostIn) : host (hostIn)
    {
        lv2_atom_forge_init (&forge, host.getUridMap());
        host.connectAtomPorts (control(), notify());
        startMessages();
    }

    void set (const char* parameterId, float value)
    {
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &frame, 0, host.mapUri (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, host.mapUri (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, host.mapUri (parameterUri (parameterId).c_str()));
        lv2_atom_forge_key (&forge, host.mapUri (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &frame);
    }

    // A patch:Get of one parameter, or of all of them when parameterId is null.
    void get (const char* parameterId)
    {
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &frame, 0, host.mapUri (LV2_PATCH__Get));
        if (parameterId != nullptr)
        {
            lv2_atom_forge_key (&forge, host.mapUri (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, host.mapUri (parameterUri (parameterId).c_str()));
        }
        lv2_atom_forge_pop (&forge, &frame);
    }

    // Runs the plug-in once with the messages given since the last run, counting the
    // allocations of the run alone, and returns the patch:Set objects it wrote.
    std::vector<Answer> run (uint32_t numFrames)
    {
        notify()->atom = { static_cast<uint32_t> (sizeof (notifyBuffer) - sizeof (LV2_Atom)), host.mapUri (LV2_ATOM__Chunk) };
        watching = true;
        host.run (numFrames);
        watching = false;
        startMessages();
        return readAnswers();
    }

    bool wroteNotifySequence() const { return notify()->atom.type == forge.Sequence; }

    static std::string parameterUri (const char* parameterId) { return std::string (pluginUri) + ":" + parameterId; }

private:
    void startMessages()
    {
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlBuffer), sizeof (controlBuffer));
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    }

    std::vector<Answer> readAnswers() const
    {
        std::vector<Answer> answers;
        if (! wroteNotifySequence())
            return answers;

        for (auto* event = lv2_atom_sequence_begin (&notify()->body);
             ! lv2_atom_sequence_is_end (&notify()->body, notify()->atom.size, event);
             event = lv2_atom_sequence_next (event))
        {
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (event->body.type != forge.Object || object->body.otype != host.mapUri (LV2_PATCH__Set))
                continue;

            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, host.mapUri (LV2_PATCH__property), &property, host.mapUri (LV2_PATCH__value), &value, 0);
            answers.push_back ({ property != nullptr && property->type == forge.URID
                                     ? host.unmapUri (reinterpret_cast<const LV2_Atom_URID*> (property)->body)
                                     : std::string(),
                                 value != nullptr && value->type == forge.Float ? reinterpret_cast<const LV2_Atom_Float*> (value)->body
                                                                                : std::nanf ("") });
        }
        return answers;
    }

    LV2_Atom_Sequence* control() { return reinterpret_cast<LV2_Atom_Sequence*> (controlBuffer); }
    LV2_Atom_Sequence* notify() { return reinterpret_cast<LV2_Atom_Sequence*> (notifyBuffer); }
    const LV2_Atom_Sequence* notify() const { return reinterpret_cast<const LV2_Atom_Sequence*> (notifyBuffer); }

    BareHost& host;
    LV2_Atom_Forge forge;
    LV2_Atom_Forge_Frame sequence;
    // As word arrays, for the alignment atoms need.
    uint64_t controlBuffer[512] {};
    uint64_t notifyBuffer[1024] {};
};

struct PatchGetCase
{
    const char* what;
    void (*send) (PatchChannel&);
    std::vector<PatchChannel::Answer> (*expected)();
};

std::vector<PatchChannel::Answer> everyDefault()
{
    std::vector<PatchChannel::Answer> answers;
    for (const auto& parameter : vantrel::parameterTable)
        answers.push_back ({ PatchChannel::parameterUri (parameter.id), parameter.defaultValue });
    return answers;
}

const PatchGetCase patchGetCases[] {
    { "a patch:Get without a property, as jalv and Ardour send",
      [] (PatchChannel& channel) { channel.get (nullptr); },
      everyDefault },
    { "a patch:Get of attack after the host set it to 12",
      [] (PatchChannel& channel) { channel.set ("attack", 12.0f); channel.get ("attack"); },
      [] { return std::vector<PatchChannel::Answer> { { PatchChannel::parameterUri ("attack"), 12.0f } }; } },
    { "a patch:Get of a property the plug-in does not have",
      [] (PatchChannel& channel) { channel.get ("tone"); },
      [] { return std::vector<PatchChannel::Answer>(); } },
    { "a patch:Set alone, which asks for nothing back",
      [] (PatchChannel& channel) { channel.set ("sustain", 6.0f); },
      [] { return std::vector<PatchChannel::Answer>(); } },
};

// Each answer wanted exactly once, and nothing else.
void expectAnswers (const std::vector<PatchChannel::Answer>& answers, const std::vector<PatchChannel::Answer>& expected)
{
    ASSERT_EQ (answers.size(), expected.size());
    for (const auto& wanted : expected)
    {
        SCOPED_TRACE (wanted.property);
        const auto isWanted = [&] (const PatchChannel::Answer& answer) { return answer.property == wanted.property; };
        ASSERT_EQ (std::count_if (answers.begin(), answers.end(), isWanted), 1);
        EXPECT_NEAR (std::find_if (answers.begin(), answers.end(), isWanted)->value, wanted.value, 1.0e-4f);
    }
}

TEST (Lv2BareHost, APatchGetIsAnsweredWithAPatchSetPerParameterAskedForWithoutAllocating)
{
    for (const auto& c : patchGetCases)
    {
        SCOPED_TRACE (c.what);
        BareHost host ({ true, true, 512 });
        ASSERT_TRUE (host.isRunning()) << "the plug-in refuses to instantiate";

        std::vector<float> input (256, 0.0f);
        std::vector<float> output (2 * 256, 0.0f);
        host.connect (input, output);
        PatchChannel channel (host);
        // Whatever the first run sets up or reports is not the messages' doing.
        channel.run (256);

        c.send (channel);
        allocations = 0;
        const auto answers = channel.run (256);
        EXPECT_EQ (allocations.load(), 0);
        EXPECT_TRUE (channel.wroteNotifySequence()) << "the notify port was left unwritten";
        expectAnswers (answers, c.expected());
    }
}
struct StateStringCase
{
    const char* what;
    std::string text;
    bool restores;
};

// JUCE's decoder allocates the size a StateString starts with before it decodes it: a
// negative one threw std::bad_alloc through the host's restore, aborting the host.
TEST (Lv2BareHost, AStateStringWithASizeJuceWouldMisreadIsRefusedAndTheStateStays)
{
    const auto attackAt = [] (BareHost& host, std::vector<float>& input, std::vector<float>& output, float value)
    {
        host.connect (input, output);
        PatchChannel channel (host);
        channel.set ("attack", value);
        channel.run (256);
    };
    std::vector<float> input (256, 0.0f);
    std::vector<float> output (2 * 256, 0.0f);

    BareHost saving ({ true, true, 512 });
    ASSERT_TRUE (saving.isRunning()) << "the plug-in refuses to instantiate";
    attackAt (saving, input, output, 12.0f);
    const auto saved = saving.storeState();

    const StateStringCase cases[] {
        { "the state the plug-in stored, attack at 12", saved, true },
        { "a size of -1", "-1." + saved.substr (saved.find ('.') + 1), false },
        { "a size of -2147483648", "-2147483648.", false },
        { "a size overflowing 64 bits", "99999999999999999999.", false },
        { "a size past the largest state", "1048586." + saved.substr (saved.find ('.') + 1), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BareHost host ({ true, true, 512 });
        attackAt (host, input, output, 6.0f);

        EXPECT_EQ (host.restoreState (c.text) == LV2_STATE_SUCCESS, c.restores);
        PatchChannel channel (host);
        channel.get ("attack");
        expectAnswers (channel.run (256), { { PatchChannel::parameterUri ("attack"), c.restores ? 12.0f : 6.0f } });
    }
}

vantrel::PlainValues defaults()
{
    vantrel::PlainValues values {};
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = vantrel::parameterTable[k].defaultValue;
    return values;
}

// A host that gives every feature, running silence in pieces of 64 frames, each parameter's
// port read from `ports`: at the defaults until a test moves them.
struct PortedHost
{
    PortedHost()
    {
        if (host.isRunning())
        {
            host.connect (input, output);
            host.connectParameterPorts (ports);
        }
    }

    BareHost host { BareHost::Features { true, true, 512 } };
    std::vector<float> input = std::vector<float> (64, 0.0f);
    std::vector<float> output = std::vector<float> (2 * 64, 0.0f);
    vantrel::PlainValues ports = defaults();
};

// The value the plug-in holds for a parameter, as it answers a patch:Get (among the
// changes it reports in the same run, if any).
float heldValue (PatchChannel& channel, const char* parameterId)
{
    channel.get (parameterId);
    const auto answers = channel.run (64);
    const auto answer = std::find_if (answers.rbegin(), answers.rend(), [&] (const PatchChannel::Answer& a)
                                      { return a.property == PatchChannel::parameterUri (parameterId); });
    return answer != answers.rend() ? answer->value : std::nanf ("");
}

struct PortValueCase
{
    const char* what;
    vantrel::ParameterIndex parameter;
    float written;
    float held;
};

// A host's value is taken as the nearest one the parameter can hold; NaN, which has none,
// leaves the value as it was.
TEST (Lv2BareHost, AControlPortsValueReachesItsParameterAsTheNearestValidValue)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    const PortValueCase cases[] {
        { "attack at 12", vantrel::attackIndex, 12.0f, 12.0f },
        { "attack at -7.25", vantrel::attackIndex, -7.25f, -7.25f },
        { "attack past its maximum", vantrel::attackIndex, 40.0f, 12.0f },
        { "attack at infinity", vantrel::attackIndex, infinity, 12.0f },
        { "attack at minus infinity", vantrel::attackIndex, -infinity, -12.0f },
        { "attack at NaN", vantrel::attackIndex, std::nanf (""), 5.0f },
        { "mix below its minimum", vantrel::mixIndex, -3.0f, 0.0f },
        { "mode between two choices", vantrel::modeIndex, 1.6f, 2.0f },
        { "listen past its last choice", vantrel::listenIndex, 9.0f, 3.0f },
        { "power at 0", vantrel::powerIndex, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PortedHost ported;
        ASSERT_TRUE (ported.host.isRunning()) << "the plug-in refuses to instantiate";
        auto& host = ported.host;
        auto& ports = ported.ports;
        PatchChannel channel (host);
        channel.run (64);

        ports[c.parameter] = c.written;
        channel.run (64);
        EXPECT_NEAR (heldValue (channel, vantrel::parameterTable[c.parameter].id), c.held, 1.0e-4f);
    }
}

// A port the host leaves where it was changes nothing: a state the host restores, or a
// change the host made by a patch:Set, stays until the host moves the port.
TEST (Lv2BareHost, OnlyAPortThatMovesChangesItsParameter)
{
    PortedHost ported;
    ASSERT_TRUE (ported.host.isRunning()) << "the plug-in refuses to instantiate";
    auto& host = ported.host;
    auto& ports = ported.ports;
    PatchChannel channel (host);

    channel.set ("attack", -6.0f);
    channel.run (64);
    channel.run (64);
    EXPECT_NEAR (heldValue (channel, "attack"), -6.0f, 1.0e-4f) << "a port at its default undid the change";

    ports[vantrel::attackIndex] = 3.0f;
    channel.run (64);
    EXPECT_NEAR (heldValue (channel, "attack"), 3.0f, 1.0e-4f) << "the moved port did not arrive";
}

// A session saved while the parameters were patch properties holds them in its state
// string alone; the host then leaves every port at its default.
TEST (Lv2BareHost, AStateSavedWhileTheParametersWerePropertiesRestoresEveryValue)
{
    std::ifstream file (VANTREL_LV2_PROPERTY_BUILD_STATE);
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE (text.str().empty()) << "no fixture at " VANTREL_LV2_PROPERTY_BUILD_STATE;

    PortedHost ported;
    ASSERT_TRUE (ported.host.isRunning()) << "the plug-in refuses to instantiate";
    auto& host = ported.host;
    PatchChannel channel (host);
    channel.run (64);

    ASSERT_EQ (host.restoreState (text.str()), LV2_STATE_SUCCESS);
    channel.run (64);
    channel.get (nullptr);
    auto expected = everyDefault();
    for (auto& answer : expected)
    {
        const std::pair<const char*, float> saved[] { { "attack", 12.0f }, { "sustain", 6.0f }, { "mode", 2.0f },
                                                      { "focus", 0.0f }, { "mix", 50.0f } };
        for (const auto& [id, value] : saved)
            if (answer.property == PatchChannel::parameterUri (id))
                answer.value = value;
    }
    expectAnswers (channel.run (64), expected);
}

// The run hands the port's value to the parameter without telling its listeners, whose
// lists are locked; the state a host stores at once after the run holds it all the same.
TEST (Lv2BareHost, AStateStoredRightAfterARunHoldsThePortValueTheRunTook)
{
    PortedHost saving;
    ASSERT_TRUE (saving.host.isRunning()) << "the plug-in refuses to instantiate";
    saving.ports[vantrel::attackIndex] = 12.0f;
    saving.host.run (64);
    const auto saved = saving.host.storeState();

    PortedHost restoring;
    PatchChannel channel (restoring.host);
    channel.run (64);
    ASSERT_EQ (restoring.host.restoreState (saved), LV2_STATE_SUCCESS);
    EXPECT_NEAR (heldValue (channel, "attack"), 12.0f, 1.0e-4f);
}

// Whether a stored state's preset record says the preset was changed since it was loaded.
bool isPresetModified (const std::string& stored)
{
    juce::MemoryBlock blob;
    blob.fromBase64Encoding (stored);
    const auto document = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    return document != nullptr && document->getBoolAttribute ("uiCurrentPresetModified");
}

// A port change the last run took marks the preset modified, unless the host restores a
// state at once after that run (as jalv and Ardour apply a preset: its port values, then
// its state): the change came before the state, though the plug-in's listeners are told
// of it later.
TEST (Lv2BareHost, APortChangeMarksThePresetModifiedUnlessAStateRestoredAfterTheRunReplacesIt)
{
    struct Case
    {
        const char* what;
        bool restoresAfterTheRun;
        bool modified;
    };
    const Case cases[] { { "the change alone", false, true }, { "a state restored at once after the run", true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PortedHost ported;
        ASSERT_TRUE (ported.host.isRunning()) << "the plug-in refuses to instantiate";
        const auto unmodified = ported.host.storeState();
        ASSERT_FALSE (isPresetModified (unmodified));

        ported.ports[vantrel::attackIndex] = 12.0f;
        ported.host.run (64);
        if (c.restoresAfterTheRun)
        {
            ASSERT_EQ (ported.host.restoreState (unmodified), LV2_STATE_SUCCESS);
        }
        // Long enough for the plug-in's timer to tell its listeners of the change.
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        EXPECT_EQ (isPresetModified (ported.host.storeState()), c.modified);
    }
}

// What a host's automation does: a new value on every port before every run, of the
// lengths hosts run, none of which may allocate or take a lock beyond the one a run with
// no change takes (the wrapper's callback lock, which the host's other calls share).
TEST (Lv2BareHost, APortChangeEveryRunAllocatesNothingLocksNothingMoreAndIsHeard)
{
    BareHost host ({ true, true, 512 });
    ASSERT_TRUE (host.isRunning()) << "the plug-in refuses to instantiate";
    auto input = kickBurst (512);
    std::vector<float> output (2 * 512, 0.0f);
    auto ports = defaults();
    host.connect (input, output);
    host.connectParameterPorts (ports);
    host.run (512);

    locks = 0;
    watching = true;
    host.run (512);
    watching = false;
    const auto unchangedLocks = locks.load();
    ASSERT_GE (unchangedLocks, 1) << "the watch does not see the plug-in's locks";

    int run = 0;
    for (const auto frames : { 512u, 1u, 17u, 256u, 512u, 64u })
    {
        for (size_t k = 0; k < ports.size(); ++k)
        {
            const auto& definition = vantrel::parameterTable[k];
            const auto step = (float) ((run + (int) k) % 4) / 3.0f;
            ports[k] = definition.minimum + step * (definition.maximum - definition.minimum);
        }
        ports[vantrel::powerIndex] = 1.0f;
        ++run;
        allocations = 0;
        locks = 0;
        watching = true;
        host.run (frames);
        watching = false;
        EXPECT_EQ (allocations.load(), 0) << "a run of " << frames;
        EXPECT_LE (locks.load(), unchangedLocks) << "a run of " << frames;
    }

    // In fresh instances, attack's port at +12 against -12: the hits differ.
    const auto renderAt = [] (float attack)
    {
        BareHost fresh ({ true, true, 512 });
        auto hits = kickBurst (512);
        std::vector<float> shaped (2 * 512, 0.0f);
        auto values = defaults();
        values[vantrel::attackIndex] = attack;
        fresh.connect (hits, shaped);
        fresh.connectParameterPorts (values);
        fresh.run (512);
        return shaped;
    };
    const auto raised = renderAt (12.0f);
    const auto lowered = renderAt (-12.0f);
    float largest = 0.0f;
    for (size_t n = 0; n < raised.size(); ++n)
        largest = std::max (largest, std::abs (raised[n] - lowered[n]));
    EXPECT_GT (largest, 0.01f) << "the attack port is not heard";
}

// The plug-in's UI as an X11 host embeds it: in a window of the test's own, given the
// plug-in's instance, with what it writes to the host's ports and touches recorded. The
// test's thread is the UI's, which runs the plug-in's message loop through idle().
class UiHost
{
public:
    struct Write
    {
        uint32_t port;
        float value;
    };

    explicit UiHost (BareHost& hostIn) : host (hostIn)
    {
        // Xvfb runs no window manager, so some atoms JUCE sets on a new window do not
        // exist; a host's own X error handler lets that pass, as this one does.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        display = XOpenDisplay (nullptr);
        if (display == nullptr || uiDescriptor() == nullptr)
            return;
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1000, 700, 0, 0, 0);
        XMapWindow (display, parent);
        XFlush (display);

        const LV2_Feature mapFeature { LV2_URID__map, host.getUridMap() };
        const LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, host.getHandle() };
        const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
        const LV2_Feature touchFeature { LV2_UI__touch, &touch };
        const LV2_Feature* features[] { &mapFeature, &instanceFeature, &parentFeature, &touchFeature, nullptr };
        LV2UI_Widget widget = nullptr;
        ui = uiDescriptor()->instantiate (uiDescriptor(), pluginUri, VANTREL_LV2_BUNDLE_DIR, write, this, &widget, features);
        idle();
    }

    ~UiHost()
    {
        if (ui != nullptr)
            uiDescriptor()->cleanup (ui);
        if (display != nullptr)
        {
            XDestroyWindow (display, parent);
            XCloseDisplay (display);
        }
    }

    bool isShown() const { return ui != nullptr; }

    // As a host tells the UI of a change of a control port.
    void portEvent (uint32_t port, float value)
    {
        uiDescriptor()->port_event (ui, port, sizeof (float), 0, &value);
        idle();
    }

    void idle()
    {
        const auto* interface = static_cast<const LV2UI_Idle_Interface*> (uiDescriptor()->extension_data (LV2_UI__idleInterface));
        for (int k = 0; k < 10 && interface != nullptr; ++k)
            interface->idle (ui);
    }

    // As a host idles between its redraws, long enough for the plug-in's timers to fire.
    void idleFor (std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end)
        {
            idle();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    std::vector<Write> takeWrites() { return std::exchange (writes, {}); }
    std::vector<std::pair<uint32_t, bool>> takeTouches() { return std::exchange (touches, {}); }

private:
    static void write (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
    {
        if (protocol == 0 && size == sizeof (float))
            static_cast<UiHost*> (controller)->writes.push_back ({ port, *static_cast<const float*> (buffer) });
    }

    static void touched (LV2UI_Feature_Handle handle, uint32_t port, bool grabbed)
    {
        static_cast<UiHost*> (handle)->touches.emplace_back (port, grabbed);
    }

    BareHost& host;
    Display* display = nullptr;
    Window parent = 0;
    LV2UI_Touch touch { this, touched };
    LV2UI_Handle ui = nullptr;
    std::vector<Write> writes;
    std::vector<std::pair<uint32_t, bool>> touches;
};

constexpr uint32_t portOf (vantrel::ParameterIndex parameter) { return BareHost::firstParameterPort + (uint32_t) parameter; }

// A host's change of a port (its control, its automation) reaches the plug-in through the
// UI at once, and is not written back to the host as if the user had made it; only a
// value the parameter cannot hold comes back, as the one it took.
TEST (Lv2Ui, APortEventReachesTheParameterAndOnlyAnInvalidValueIsWrittenBack)
{
    PortedHost ported;
    ASSERT_TRUE (ported.host.isRunning()) << "the plug-in refuses to instantiate";
    auto& host = ported.host;
    PatchChannel channel (host);
    UiHost ui (host);
    ASSERT_TRUE (ui.isShown()) << "no X display, or the UI refuses to open";
    ui.takeWrites();

    ui.portEvent (portOf (vantrel::attackIndex), 12.0f);
    ui.portEvent (portOf (vantrel::mixIndex), 250.0f);
    EXPECT_NEAR (heldValue (channel, "attack"), 12.0f, 1.0e-4f);
    EXPECT_NEAR (heldValue (channel, "mix"), 100.0f, 1.0e-4f) << "taken as the nearest valid value";
    ui.idle();
    const auto writes = ui.takeWrites();
    ASSERT_EQ (writes.size(), 1u) << "the host's own values were written back";
    EXPECT_EQ (writes[0].port, portOf (vantrel::mixIndex));
    EXPECT_EQ (writes[0].value, 100.0f);
}

// A change made in the plug-in on the UI's thread (here a state the plug-in loads, as its
// preset menu and undo load values) is written to the host's ports, each parameter that
// moved once, with its plain value.
TEST (Lv2Ui, AChangeMadeInThePluginIsWrittenToTheHostsPorts)
{
    std::ifstream file (VANTREL_LV2_PROPERTY_BUILD_STATE);
    std::stringstream text;
    text << file.rdbuf();
    PortedHost ported;
    ASSERT_TRUE (ported.host.isRunning()) << "the plug-in refuses to instantiate";
    auto& host = ported.host;
    UiHost ui (host);
    ASSERT_TRUE (ui.isShown()) << "no X display, or the UI refuses to open";
    ui.takeWrites();

    ASSERT_EQ (host.restoreState (text.str()), LV2_STATE_SUCCESS);
    ui.idle();
    std::map<uint32_t, std::vector<float>> written;
    for (const auto& write : ui.takeWrites())
        written[write.port].push_back (write.value);
    const std::map<uint32_t, std::vector<float>> expected {
        { portOf (vantrel::modeIndex), { 2.0f } }, { portOf (vantrel::attackIndex), { 12.0f } },
        { portOf (vantrel::sustainIndex), { 6.0f } }, { portOf (vantrel::focusIndex), { 0.0f } },
        { portOf (vantrel::mixIndex), { 50.0f } },
    };
    EXPECT_EQ (written, expected);
}
// A host's port change reaches the plug-in's listeners (the editor's among them) off the
// audio thread as the host's own value: it goes back to the host neither as a patch:Set
// nor as a write to the port, and the plug-in moving the parameter back to where it was
// before is written to the port.
TEST (Lv2Ui, AHostsPortChangeIsToldToThePluginAsTheHostsOwnValue)
{
    PortedHost ported;
    ASSERT_TRUE (ported.host.isRunning()) << "the plug-in refuses to instantiate";
    auto& host = ported.host;
    const auto atDefaults = host.storeState();
    PatchChannel channel (host);
    UiHost ui (host);
    ASSERT_TRUE (ui.isShown()) << "no X display, or the UI refuses to open";
    channel.run (64);
    ui.takeWrites();

    ported.ports[vantrel::attackIndex] = 12.0f;
    channel.run (64);
    ui.idleFor (std::chrono::milliseconds (200));
    EXPECT_TRUE (channel.run (64).empty()) << "the host's value came back as a patch:Set";
    EXPECT_TRUE (ui.takeWrites().empty()) << "the host's value was written back to its port";

    ASSERT_EQ (host.restoreState (atDefaults), LV2_STATE_SUCCESS);
    ui.idle();
    const auto writes = ui.takeWrites();
    ASSERT_EQ (writes.size(), 1u) << "the plug-in's change back to the default did not reach the port";
    EXPECT_EQ (writes[0].port, portOf (vantrel::attackIndex));
    EXPECT_EQ (writes[0].value, 5.0f);
}
} // namespace
