/*
 * Checks which settings a restore takes from a stored document and which it leaves, and that
 * reading a document and writing it again loses nothing. Two processors carry settings that differ
 * in preset, window, view and quality; the state of one is read and restored into the other under
 * each policy in the table, so the result shows where a setting came from. The parameter value is
 * expected to follow the document whatever the policy.
 */
#include "StateHelpers.h"

#include <gtest/gtest.h>

namespace vantrel::testing
{
namespace
{
InstanceSettings settingsOf (const char* presetName, float width, DisplayView view, Quality quality)
{
    // The fifth member stays empty and setSettings does not pass it on, so only the first four
    // take part in these tests.
    return { { presetName, true, true }, { width, 600.0f, true }, view, quality, {} };
}

void setSettings (VantrelAudioProcessor& processor, const InstanceSettings& settings)
{
    processor.setCurrentPresetInfo (settings.preset.name, settings.preset.isUser, settings.preset.modified);
    processor.setSavedWindowSize (settings.window);
    processor.setDisplayView (settings.view);
    processor.setQuality (settings.quality);
}

// Who restores what: a host's load everything; undo and redo all but the view, which is no
// edit; a preset the window size its file holds, the caller setting the preset record.
TEST (InstanceSettings, EachRestoreTakesTheSettingsItsPolicyRestoresAndLeavesTheOthers)
{
    struct Row { const char* policyName; RestorePolicy policy; bool preset, window, view, quality; };
    const Row table[] {
        { "host load", RestorePolicy::hostLoad, true, true, true, true },
        { "undo or redo", RestorePolicy::undoRedo, true, true, false, true },
        { "preset", RestorePolicy::preset, false, true, false, false },
    };
    const auto current = settingsOf ("Current", 1000.0f, DisplayView::response, Quality::standard);
    const auto stored = settingsOf ("Stored", 1200.0f, DisplayView::live, Quality::max);

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.policyName);
        VantrelAudioProcessor source;
        setSettings (source, stored);
        source.setParamValue ("punch", 70.0f);
        VantrelAudioProcessor processor;
        setSettings (processor, current);
        // Both are prepared at the same rate and block size before the restore, so their latencies
        // can be compared below.
        for (auto* p : { &source, &processor })
            p->prepareToPlay (48000.0, 512);

        const auto document = readStateDocument (source.createFullState(), processor.getSettings());
        ASSERT_TRUE (document.has_value());
        processor.restoreFullState (*document, row.policy);

        const auto after = processor.getSettings();
        EXPECT_EQ (plainValue (processor, "punch"), 70.0f);
        EXPECT_EQ (after.preset, (row.preset ? stored : current).preset);
        EXPECT_EQ (after.window, (row.window ? stored : current).window);
        EXPECT_EQ (after.view, (row.view ? stored : current).view);
        EXPECT_EQ (after.quality, (row.quality ? stored : current).quality);
        // Where the policy leaves the quality alone, the processor stays at standard, for which
        // the expected latency is 0; otherwise it must match the source, which runs at max.
        EXPECT_EQ (processor.getLatencySamples(), row.quality ? source.getLatencySamples() : 0);
    }
}

// The one reader and the one writer agree: a document read and written again is the same.
TEST (InstanceSettings, ADocumentReadAndWrittenAgainIsTheSame)
{
    for (const auto& settings : { InstanceSettings {}, settingsOf ("Stored", 1200.0f, DisplayView::live, Quality::hq) })
    {
        VantrelAudioProcessor processor;
        setSettings (processor, settings);
        processor.setParamValue ("listen", 2.0f);
        const auto written = processor.createFullState();
        // Empty settings are passed in, so the window of the "Stored" case can only come from the
        // document.
        const auto document = readStateDocument (written, {});
        ASSERT_TRUE (document.has_value());
        EXPECT_EQ (document->settings.window, settings.window);
        // A field that the reader or writer dropped shows here once it differs from its default,
        // which the second case and the listen value provide.
        EXPECT_TRUE (writeStateDocument (*document).isEquivalentTo (written));
    }
}
} // namespace
} // namespace vantrel::testing
