#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Counts the heap allocations made by the thread under watch, the built plug-in's
// included: malloc, calloc and realloc are replaced for the whole process, and the
// dynamic linker binds the plug-in's calls, operator new's among them, to these.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace
{
thread_local bool watching = false;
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
// The built plug-in's descriptor, its library opened once and kept, as hosts keep it.
const LV2_Descriptor* pluginDescriptor()
{
    static const auto* descriptor = []() -> const LV2_Descriptor*
    {
        auto* library = dlopen (VANTREL_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
        const auto entry = library != nullptr ? reinterpret_cast<LV2_Descriptor_Function> (dlsym (library, "lv2_descriptor"))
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

    // Both inputs read input; the left output writes the first half of output, the right the second.
    void connect (std::vector<float>& input, std::vector<float>& output)
    {
        descriptor->connect_port (instance, 0, input.data());
        descriptor->connect_port (instance, 1, input.data());
        descriptor->connect_port (instance, 2, output.data());
        descriptor->connect_port (instance, 3, output.data() + output.size() / 2);
        descriptor->activate (instance);
    }

    void run (uint32_t numFrames) { descriptor->run (instance, numFrames); }

    static constexpr double sampleRate = 48000.0;

private:
    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<BareHost*> (handle)->mapUri (uri);
    }

    LV2_URID mapUri (const char* uri)
    {
        const auto it = std::find (uris.begin(), uris.end(), uri);
        if (it != uris.end())
            return static_cast<LV2_URID> (std::distance (uris.begin(), it) + 1);
        uris.emplace_back (uri);
        return static_cast<LV2_URID> (uris.size());
    }

    std::vector<std::string> uris;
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

TEST (Lv2BareHost, LongRunsWithFewFeaturesAllocateNothingAndProduceSound)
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
    }
}
} // namespace
