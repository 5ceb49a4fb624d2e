#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

// Every test binary runs in a home of its own, so that nothing touches the user's
// folders, with JUCE's message manager alive for the processor and its parameters.
int main (int argc, char** argv)
{
    // JUCE unloads libX11 when it shuts down, which strands Xlib's locale cache, filled
    // the first time a window gets a title, and LeakSanitizer reports it unnamed. Kept
    // loaded, the cache stays reachable for the life of the process, as Xlib intends.
    ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);
    // The same for the caches of fontconfig and ICU when a hosted plug-in, which loads
    // them, is unloaded: kept loaded, what LeakSanitizer finds of them is named for its
    // suppressions.
    for (const auto* library : { "libfontconfig.so.1", "libicuuc.so", "libicui18n.so" })
        ::dlopen (library, RTLD_LAZY | RTLD_NODELETE);

    const vantrel::testing::TemporaryHome home ("vantrel-test-home-");
    ::testing::InitGoogleTest (&argc, argv);

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
