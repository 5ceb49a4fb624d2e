// Renders the editor offscreen to PNG files: the default state at 100 %, power off,
// every factory preset, and the 50 % and 150 % scales. Sizes are those of a
// 1920 x 1055 desktop, so the pictures do not depend on the screen it runs on.
#include "engine/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/WindowSizing.h"

#include <iostream>

namespace
{
const juce::Rectangle<int> referenceUserArea { 0, 0, 1920, 1055 };

bool writeSnapshot (VantrelAudioProcessor& processor, int scalePreset, const juce::File& file)
{
    const auto size = vantrel::defaultWindowSize (AppInfo {}, referenceUserArea, scalePreset);
    processor.setSavedWindowSize ({ (float) size.width, (float) size.height, true });

    VantrelAudioProcessorEditor editor (processor);
    editor.setSize (size.width, size.height);
    // One tick brings the toggles, labels and power look in step with the parameters.
    static_cast<juce::Timer&> (editor.getMainPanel()).timerCallback();

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    const auto written = stream.openedOk() && png.writeImageToStream (image, stream);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
    return written;
}

juce::String fileNameFor (const juce::String& presetName)
{
    return "preset-" + presetName.toLowerCase().replaceCharacter (' ', '-') + ".png";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vantrel-screenshots OUTPUT_FOLDER\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    auto ok = true;
    {
        VantrelAudioProcessor processor;
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile ("default.png"));
        ok &= writeSnapshot (processor, MenuBar::scale50, folder.getChildFile ("scale-50.png"));
        ok &= writeSnapshot (processor, MenuBar::scale150, folder.getChildFile ("scale-150.png"));
        processor.setParamValue ("power", 0.0f);
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile ("power-off.png"));
    }

    VantrelAudioProcessor processor;
    for (const auto& name : processor.getFactoryPresetNames())
    {
        processor.applyFactoryPreset (name);
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile (fileNameFor (name)));
    }

    return ok ? 0 : 1;
}
