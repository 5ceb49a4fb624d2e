// Renders the editor offscreen to PNG files: the default state at 100 %, power off, HQ,
// every factory preset, the 50 % and 150 % scales, and the live view with the drum loop
// playing in each listen mode. Sizes are those of a
// 1920 x 1055 desktop, so the pictures do not depend on the screen it runs on.
#include "engine/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/WindowSizing.h"
#include "DrumLoop.h"

#include <functional>
#include <iostream>

namespace
{
const juce::Rectangle<int> referenceUserArea { 0, 0, 1920, 1055 };

// `whileOpen` runs once the editor exists, before its first tick.
bool writeSnapshot (VantrelAudioProcessor& processor, int scalePreset, const juce::File& file,
                    const std::function<void()>& whileOpen = [] {})
{
    const auto size = vantrel::defaultWindowSize (AppInfo {}, referenceUserArea, scalePreset);
    processor.setSavedWindowSize ({ (float) size.width, (float) size.height, true });

    VantrelAudioProcessorEditor editor (processor);
    editor.setSize (size.width, size.height);
    whileOpen();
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

juce::String fileNameFor (const juce::String& prefix, const juce::String& name)
{
    return prefix + "-" + name.toLowerCase().replaceCharacter (' ', '-') + ".png";
}

// More than the live view's three seconds of the drum loop, as a host plays it.
void playDrumLoop (VantrelAudioProcessor& processor)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    processor.prepareToPlay (sampleRate, blockSize);
    const auto loop = vantrel::makeDrumLoop (sampleRate, 3.5, 0.5f);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start + blockSize <= loop.getNumSamples(); start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, loop, ch, start, blockSize);
        processor.processBlock (block, midi);
    }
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
    for (const auto& [quality, file] : { std::pair (vantrel::Quality::hq, "hq.png"), std::pair (vantrel::Quality::max, "max.png") })
    {
        VantrelAudioProcessor processor;
        processor.setQuality (quality);
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile (file));
    }

    VantrelAudioProcessor processor;
    for (const auto& name : processor.getFactoryPresetNames())
    {
        processor.applyFactoryPreset (name);
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile (fileNameFor ("preset", name)));
    }

    const auto& listen = vantrel::parameterTable[vantrel::listenIndex];
    for (int choice = 0; choice < listen.numChoices(); ++choice)
    {
        VantrelAudioProcessor playing;
        playing.setDisplayView (vantrel::DisplayView::live);
        playing.setParamValue (listen.id, (float) choice);
        ok &= writeSnapshot (playing, MenuBar::scale100, folder.getChildFile (fileNameFor ("live", listen.choices[(size_t) choice])),
                             [&playing] { playDrumLoop (playing); });
    }

    return ok ? 0 : 1;
}
