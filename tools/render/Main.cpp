/*
 * Runs the command line tool: main parses the arguments, answers the help and list actions
 * directly, and otherwise hands the options to a single render or a batch. Failures and warnings
 * become messages on stderr, and the exit code is 0 for success, 1 for a render, output folder or
 * preset list that failed, and 2 for a command line that cannot be parsed. Help and lists go to
 * stdout, so they can be piped without the messages.
 */
#include "Batch.h"
#include "CommandLine.h"
#include "Presets.h"
#include "ProgressBar.h"

#include "engine/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using namespace vantrel::render;

juce::StringArray argumentsOf (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int k = 1; k < argc; ++k)
        arguments.add (juce::String::fromUTF8 (argv[k]));
    return arguments;
}

void printError (const juce::String& message)
{
    std::cerr << "vantrel-render: " << message << std::endl;
}

void printWarning (const juce::String& message)
{
    std::cerr << "vantrel-render: warning: " << message << std::endl;
}

// In a batch each message names its file first, since they arrive in the order the files finish.
void printOutcome (const FileRenderOutcome& outcome, const juce::String& fileName = {})
{
    for (const auto& warning : outcome.warnings)
        printWarning (fileName + warning);
    if (outcome.result.failed())
        printError (fileName + outcome.result.getErrorMessage());
}

int renderOneFile (const RenderOptions& options)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // Relative paths are taken from the working directory; getChildFile returns an absolute path
    // as it is.
    const auto here = juce::File::getCurrentWorkingDirectory();

    // The progress bar ends its line when the render returns, before any message is printed.
    const auto outcome = [&]
    {
        ProgressBar progress;
        return renderFile (formats, here.getChildFile (options.inputPath), here.getChildFile (options.outputPath), options,
                           [&progress] (double fraction) { progress.update (fraction); });
    }();

    printOutcome (outcome);
    return outcome.result.wasOk() ? 0 : 1;
}

std::string filesDone (int done, size_t total)
{
    return std::to_string (done) + " of " + std::to_string (total) + " files";
}

int renderManyFiles (const RenderOptions& options)
{
    const auto here = juce::File::getCurrentWorkingDirectory();
    // Comes before the batch is collected, so an unusable folder ends the run before any file is
    // rendered.
    if (const auto prepared = prepareOutputFolder (here.getChildFile (options.outputFolder)); prepared.failed())
    {
        printError (prepared.getErrorMessage());
        return 1;
    }

    const auto items = collectBatch (options, here);
    ProgressBar progress;
    // Both callbacks share this count and the bar by reference and without a lock, so they must be
    // called one at a time.
    int done = 0;
    const BatchListener listener {
        [&] (const BatchItem& item, const FileRenderOutcome& outcome)
        {
            // Counted before the early return, so that files without messages move the count on as
            // well as those with some.
            ++done;
            if (outcome.warnings.isEmpty() && outcome.result.wasOk())
                return;
            progress.clear();
            printOutcome (outcome, item.input.getFullPathName() + ": ");
        },
        [&] (double fraction) { progress.update (fraction, filesDone (done, items.size())); }
    };

    const auto failures = renderBatch (items, options, listener);
    if (failures == 0)
        return 0;

    // Once cleared, the bar leaves its destructor no line to end. With 3 failures among 200 files
    // the message says "3 of 200 files failed; the others are rendered"; with 200 of 200 the
    // second half is left out.
    progress.clear();
    printError (filesDone (failures, items.size()) + " failed" + ((size_t) failures < items.size() ? "; the others are rendered" : ""));
    return 1;
}

// The names come from a processor, which needs JUCE running as for a render. A list
// short of the user presets is printed, and fails.
int listPresets()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const VantrelAudioProcessor processor;
    // Flushed so that the list is out before an error goes to stderr.
    std::cout << presetListText (processor) << std::flush;
    const auto listed = checkUserPresetsListed (processor);
    if (listed.failed())
        printError (listed.getErrorMessage());
    return listed.wasOk() ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const auto parsed = parseCommandLine (argumentsOf (argc, argv));
    if (! parsed.succeeded())
    {
        printError (parsed.error);
        return 2;
    }

    // Only a render goes on past the switch; listPresets starts JUCE itself, and the other two
    // return without it.
    switch (parsed.options.action)
    {
        case RenderOptions::Action::showHelp:       std::cout << usageText();          return 0;
        case RenderOptions::Action::listParameters: std::cout << parameterListText();  return 0;
        case RenderOptions::Action::listPresets:    return listPresets();
        case RenderOptions::Action::render:         break;
    }

    // The processor's parameters post their changes to a message thread.
    const juce::ScopedJuceInitialiser_GUI juce;
    return parsed.options.isBatch() ? renderManyFiles (parsed.options) : renderOneFile (parsed.options);
}
