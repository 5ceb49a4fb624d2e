/*
 * Finds presets by name for a render and lists them for the user. Both kinds of name come from the
 * processor, and a problem with the user preset folder is reported separately, because the list of
 * names alone would not show it.
 */
#include "Presets.h"

namespace vantrel::render
{
namespace
{
juce::String namesOrNone (const juce::StringArray& names, const juce::String& separator)
{
    return names.isEmpty() ? juce::String ("(none)") : names.joinIntoString (separator);
}

juce::String listing (const juce::String& heading, const juce::StringArray& names)
{
    // Names A and B each get a line of their own, indented by two spaces, below the heading; an
    // empty list gets "(none)" there instead.
    return heading + ":\n  " + namesOrNone (names, "\n  ") + "\n";
}
} // namespace

// Case matters: an unknown factory name would quietly get a default row, and user
// preset files that differ only in case are different presets.
juce::Result applyPreset (PresettableProcessor& processor, const juce::String& presetName)
{
    const auto factoryNames = processor.getFactoryPresetNames();
    // Factory names are tried first, so a user preset that shares one is not reached from here.
    if (factoryNames.contains (presetName))
    {
        processor.applyFactoryPreset (presetName);
        return juce::Result::ok();
    }

    const auto userNames = processor.getUserPresetNames();
    if (! userNames.contains (presetName))
    {
        // The name may be missing only because the folder could not be listed, so that reason is
        // added to the message.
        const auto listed = checkUserPresetsListed (processor);
        return juce::Result::fail ("unknown preset '" + presetName + "'; factory presets: " + namesOrNone (factoryNames, ", ")
                                   + "; user presets: " + namesOrNone (userNames, ", ")
                                   + (listed.failed() ? "; " + listed.getErrorMessage() : juce::String()));
    }

    // A name in the list does not promise a readable file, so loading has a failure of its own.
    if (const auto loaded = processor.loadUserPreset (presetName); ! loaded)
        return juce::Result::fail ("the user preset '" + presetName + "' cannot be read: " + vantrel::describeReadProblem (loaded.problem));
    return juce::Result::ok();
}

juce::String presetListText (const PresettableProcessor& processor)
{
    return listing ("Factory presets", processor.getFactoryPresetNames()) + "\n"
         + listing ("User presets", processor.getUserPresetNames());
}

juce::Result checkUserPresetsListed (const PresettableProcessor& processor)
{
    const auto problem = processor.getUserPresetFolderProblem();
    return problem == vantrel::FolderProblem::none
             ? juce::Result::ok()
             : juce::Result::fail ("the user presets cannot be listed: " + vantrel::describeFolderProblem (problem));
}
} // namespace vantrel::render
