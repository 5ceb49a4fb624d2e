#include "FileExport.h"

#include "tools/render/AudioFiles.h"
#include "tools/render/Rendering.h"

#include <utility>

namespace vantrel
{
juce::File exportTargetFor (const juce::File& input)
{
    return input.getSiblingFile (input.getFileNameWithoutExtension() + " (" + JucePlugin_Name + ")"
                                 + input.getFileExtension());
}

render::RenderOptions currentRenderOptions (const juce::AudioProcessor& processor, vantrel::Quality quality)
{
    render::RenderOptions options;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            options.settings.push_back ({ ranged->paramID, ranged->convertFrom0to1 (ranged->getValue()) });
    options.quality = quality;
    return options;
}

FileExport::FileExport (juce::File inputFile, juce::File targetFile, render::RenderOptions renderOptions)
    : juce::Thread ("file export"), input (std::move (inputFile)), target (std::move (targetFile)),
      options (std::move (renderOptions))
{
}

FileExport::~FileExport()
{
    stopThread (-1);
}

void FileExport::run()
{
    result = render();
    finished.store (true);
}

juce::Result FileExport::render()
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    render::InputFile opened;
    if (const auto checked = render::openInput (formats, input, opened); checked.failed())
        return checked;
    if (const auto checked = render::checkOutputPath (opened, target); checked.failed())
        return checked;

    const auto& reader = *opened.reader;
    render::PendingOutputFile output (target);
    if (const auto writable = output.open (*opened.format, reader.sampleRate, (int) reader.numChannels,
                                           (int) reader.bitsPerSample, reader.metadataValues);
        writable.failed())
        return writable;

    juce::int64 clippedSamples = 0;
    const auto rendered = render::renderThroughProcessor (*opened.reader, opened.framesHeld, output.getWriter(), options,
                                                          [this] (double fraction) { progress.store (fraction); },
                                                          clippedSamples);
    return rendered.wasOk() ? output.commit (opened.framesHeld) : rendered;
}
} // namespace vantrel
