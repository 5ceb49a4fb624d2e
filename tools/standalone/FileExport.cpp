#include "FileExport.h"

#include "tools/render/AudioFiles.h"
#include "tools/render/FileRender.h"

#include <utility>

namespace vantrel
{
namespace
{
// Whatever the input's format, as a sampler or editor takes it; the input's bit depth is kept.
constexpr auto exportFormat = render::OutputFormat::wav;
} // namespace

juce::File exportTargetFor (const juce::File& input)
{
    return input.getSiblingFile (input.getFileNameWithoutExtension() + " (" + JucePlugin_Name + ")"
                                 + render::extensionOf (exportFormat));
}

render::RenderOptions currentRenderOptions (const juce::AudioProcessor& processor, vantrel::Quality quality)
{
    render::RenderOptions options;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            options.settings.push_back ({ ranged->paramID, ranged->convertFrom0to1 (ranged->getValue()) });
    options.quality = quality;
    options.outputFormat = exportFormat;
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

// The renderer's own path for a file, warnings aside: the strip shows the result alone.
juce::Result FileExport::render()
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return render::renderFile (formats, input, target, options, [this] (double fraction) { progress.store (fraction); }).result;
}
} // namespace vantrel
