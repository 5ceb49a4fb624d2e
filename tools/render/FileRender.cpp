/*
 * Turns one input file into one output file: renderFile opens IN, settles the encoding and checks
 * OUT's path, then renderInto writes to a pending output and commits it only after the whole
 * render succeeded. The first failure goes back as the outcome's result, without warnings.
 * Warnings come only with a successful commit and tell of audio that was cut short or clipped.
 */
#include "FileRender.h"

#include "Rendering.h"

namespace vantrel::render
{
namespace
{
juce::StringArray warningsAbout (const InputFile& input, const OutputEncoding& encoding, juce::int64 clippedSamples)
{
    const auto& reader = *input.reader;
    juce::StringArray warnings;
    // framesHeld can be less than the header announces: with 1000 announced and 900 held, 900 are
    // rendered and the user is told.
    if (input.framesHeld < reader.lengthInSamples)
        warnings.add ("IN is cut short: read " + juce::String (input.framesHeld) + " of the "
                      + juce::String (reader.lengthInSamples) + " frames its header announces, and rendered only those: "
                      + input.file.getFullPathName());

    if (clippedSamples > 0)
        warnings.add ("clipped " + juce::String (clippedSamples) + " samples beyond full scale, which OUT's "
                      + juce::String (encoding.bitsPerSample) + "-bit integers cannot hold; "
                      + "lower the level with --set output=DB to keep them");
    return warnings;
}

FileRenderOutcome renderInto (const InputFile& input, const OutputEncoding& encoding, const juce::File& outputFile,
                              const RenderOptions& options, const std::function<void (double)>& onProgress)
{
    const auto& reader = *input.reader;
    PendingOutputFile output (outputFile);
    const auto opened = output.open (*encoding.format, reader.sampleRate, (int) reader.numChannels,
                                     encoding.bitsPerSample, reader.metadataValues);
    if (opened.failed())
        return { opened, {} };

    juce::int64 clippedSamples = 0;
    const auto rendered = renderThroughProcessor (*input.reader, input.framesHeld, output.getWriter(), options, onProgress, clippedSamples);
    const auto committed = rendered.wasOk() ? output.commit (input.framesHeld) : rendered;
    // A failed render or commit carries its reason alone, since there is then no new OUT for
    // warnings to describe.
    return { committed, committed.wasOk() ? warningsAbout (input, encoding, clippedSamples) : juce::StringArray() };
}
} // namespace

FileRenderOutcome renderFile (juce::AudioFormatManager& formats, const juce::File& inputFile, const juce::File& outputFile,
                              const RenderOptions& options, const std::function<void (double)>& onProgress)
{
    InputFile input;
    OutputEncoding encoding;
    // The order matters: the encoding is chosen from the opened reader, and the path check
    // dereferences the chosen format, so each step runs only when the one before it succeeded.
    auto checked = openInput (formats, inputFile, input);
    if (checked.wasOk())
        checked = chooseOutputEncoding (formats, input, options.outputFormat, options.outputDepth, encoding);
    if (checked.wasOk())
        checked = checkOutputPath (input, *encoding.format, outputFile);

    return checked.wasOk() ? renderInto (input, encoding, outputFile, options, onProgress) : FileRenderOutcome { checked, {} };
}
} // namespace vantrel::render
