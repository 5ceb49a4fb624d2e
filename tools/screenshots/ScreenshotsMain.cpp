// Renders the editor offscreen to PNG files: the default state at 100 %, power off, HQ,
// Compare on, every factory preset, each stereo choice but the default, the 50 % and 150 %
// scales, slot B active at 100 % and 150 %, and the live view with the drum loop playing in
// each listen mode and with Compare on for a second of it. Sizes are those of a
// 1920 x 1055 desktop, so the pictures do not depend on the screen it runs on. Given a
// second folder, it copies the README's pictures there under the names the README uses.
#include "engine/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/WindowSizing.h"
#include "DrumLoop.h"

#include <functional>
#include <iostream>
#include <utility>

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

    // With an alpha channel, as a snapshot of the editor would have none now that it is opaque.
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }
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

// More than the live view's three seconds of the drum loop, as a host plays it; `beforeBlock`
// is told each block's time in seconds.
void playDrumLoop (VantrelAudioProcessor& processor, const std::function<void (double)>& beforeBlock = [] (double) {})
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
        beforeBlock (start / sampleRate);
        processor.processBlock (block, midi);
    }
}
// Each README picture and the snapshot it is.
constexpr std::pair<const char*, const char*> readmePictures[] { { "editor.png", "default.png" },
                                                                  { "live.png", "live-output.png" },
                                                                  { "stereo.png", "stereo-mid.png" },
                                                                  { "live-compare.png", "live-compare.png" } };

bool copyReadmePictures (const juce::File& snapshots, const juce::File& docs)
{
    auto ok = docs.createDirectory().wasOk();
    for (const auto& [picture, snapshot] : readmePictures)
    {
        const auto copied = snapshots.getChildFile (snapshot).copyFileTo (docs.getChildFile (picture));
        std::cout << (copied ? "wrote " : "could not write ") << docs.getChildFile (picture).getFullPathName() << "\n";
        ok &= copied;
    }
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: vantrel-screenshots OUTPUT_FOLDER [README_PICTURES_FOLDER]\n";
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
    {
        VantrelAudioProcessor processor;
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile ("compare.png"), [&] { processor.setCompared (true); });
    }
    for (const auto& [quality, file] : { std::pair (vantrel::Quality::hq, "hq.png"), std::pair (vantrel::Quality::max, "max.png") })
    {
        VantrelAudioProcessor processor;
        processor.setQuality (quality);
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile (file));
    }

    {
        VantrelAudioProcessor slots;
        slots.applyFactoryPreset (slots.getFactoryPresetNames()[0]);
        slots.selectSlot (vantrel::Slot::b);
        slots.applyFactoryPreset (slots.getFactoryPresetNames()[1]);
        ok &= writeSnapshot (slots, MenuBar::scale100, folder.getChildFile ("slot-b.png"));
        ok &= writeSnapshot (slots, MenuBar::scale150, folder.getChildFile ("slot-b-150.png"));
    }

    VantrelAudioProcessor processor;
    for (const auto& name : processor.getFactoryPresetNames())
    {
        processor.applyFactoryPreset (name);
        ok &= writeSnapshot (processor, MenuBar::scale100, folder.getChildFile (fileNameFor ("preset", name)));
    }

    // In the response view, which draws the same whatever the choice does to the sound.
    const auto& stereo = vantrel::parameterTable[vantrel::stereoIndex];
    for (int choice = 1; choice < stereo.numChoices(); ++choice)
    {
        VantrelAudioProcessor chosen;
        chosen.setParamValue (stereo.id, (float) choice);
        ok &= writeSnapshot (chosen, MenuBar::scale100, folder.getChildFile (fileNameFor ("stereo", stereo.choices[(size_t) choice])));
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

    VantrelAudioProcessor compared;
    compared.setDisplayView (vantrel::DisplayView::live);
    ok &= writeSnapshot (compared, MenuBar::scale100, folder.getChildFile ("live-compare.png"), [&compared]
    {
        playDrumLoop (compared, [&compared] (double seconds) { compared.setCompared (seconds >= 1.5 && seconds < 2.5); });
    });

    if (argc == 3)
        ok &= copyReadmePictures (folder, juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    return ok ? 0 : 1;
}
