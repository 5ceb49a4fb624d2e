#include "AudioFiles.h"
#include "CommandLine.h"
#include "Presets.h"
#include "ProgressBar.h"
#include "Rendering.h"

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

// Things a render that succeeded did to the sound, which the user would not otherwise notice.
void warnAbout (const InputFile& input, juce::int64 clippedSamples)
{
    const auto& reader = *input.reader;
    if (input.framesHeld < reader.lengthInSamples)
        printWarning ("IN is cut short: read " + juce::String (input.framesHeld) + " of the "
                      + juce::String (reader.lengthInSamples) + " frames its header announces, and rendered only those: "
                      + input.file.getFullPathName());

    if (clippedSamples > 0)
        printWarning ("clipped " + juce::String (clippedSamples) + " samples beyond full scale, which OUT's "
                      + juce::String (reader.bitsPerSample) + "-bit integers cannot hold; "
                      + "lower the level with --set output=DB to keep them");
}

// The progress bar ends its line when this returns, before any message is printed.
juce::Result renderWithProgress (const InputFile& input, juce::AudioFormatWriter& writer, const RenderOptions& options,
                                 juce::int64& clippedSamples)
{
    ProgressBar progress;
    return renderThroughProcessor (*input.reader, input.framesHeld, writer, options,
                                   [&progress] (double fraction) { progress.update (fraction); }, clippedSamples);
}

juce::Result renderInto (const InputFile& input, const juce::File& outputFile, const RenderOptions& options)
{
    const auto& reader = *input.reader;
    PendingOutputFile output (outputFile);
    const auto opened = output.open (*input.format, reader.sampleRate, (int) reader.numChannels,
                                     (int) reader.bitsPerSample, reader.metadataValues);
    if (opened.failed())
        return opened;

    juce::int64 clippedSamples = 0;
    const auto rendered = renderWithProgress (input, output.getWriter(), options, clippedSamples);
    const auto committed = rendered.wasOk() ? output.commit (input.framesHeld) : rendered;
    if (committed.wasOk())
        warnAbout (input, clippedSamples);
    return committed;
}

juce::Result renderFile (const RenderOptions& options)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto outputFile = here.getChildFile (options.outputPath);

    InputFile input;
    auto checked = openInput (formats, here.getChildFile (options.inputPath), input);
    if (checked.wasOk())
        checked = checkOutputPath (input, outputFile);

    return checked.wasOk() ? renderInto (input, outputFile, options) : checked;
}

// The names come from a processor, which needs JUCE running as for a render. A list
// short of the user presets is printed, and fails.
int listPresets()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const VantrelAudioProcessor processor;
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

    switch (parsed.options.action)
    {
        case RenderOptions::Action::showHelp:       std::cout << usageText();          return 0;
        case RenderOptions::Action::listParameters: std::cout << parameterListText();  return 0;
        case RenderOptions::Action::listPresets:    return listPresets();
        case RenderOptions::Action::render:         break;
    }

    // The processor's parameters post their changes to a message thread.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto result = renderFile (parsed.options);
    if (result.failed())
    {
        printError (result.getErrorMessage());
        return 1;
    }
    return 0;
}
