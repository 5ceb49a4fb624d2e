#include "FuzzHarness.h"

#include "state/FactoryPresets.h"

#include <cstdio>
#include <functional>

// Writes the seed corpus of the fuzz targets into <folder>/state and <folder>/preset:
// the documents the plug-in itself writes, at its defaults, at each factory preset, with
// edited values and at each end of every range, as host blobs and as preset files.
namespace
{
struct Seed
{
    juce::String name;
    std::function<void (VantrelAudioProcessor&)> prepare;
};

std::vector<Seed> seeds()
{
    std::vector<Seed> list { { "defaults", [] (auto&) {} }, { "edited", vantrel::fuzz::editAwayFromDefaults } };

    for (const auto& preset : vantrel::getFactoryPresetNames())
        list.push_back ({ preset.toLowerCase().replaceCharacter (' ', '-'), [preset] (auto& p) { p.applyFactoryPreset (preset); } });

    list.push_back ({ "minimum", [] (auto& p) { for (const auto& d : vantrel::parameterTable) p.setParamValue (d.id, d.minimum); } });
    list.push_back ({ "maximum", [] (auto& p) { for (const auto& d : vantrel::parameterTable) p.setParamValue (d.id, d.maximum); } });
    list.push_back ({ "user-preset", [] (auto& p) { p.saveUserPreset ("Kick Room"); p.setParamValue ("mix", 40.0f); } });
    return list;
}

void writeSeed (const Seed& seed, const juce::File& folder)
{
    auto processor = std::make_unique<VantrelAudioProcessor>();
    seed.prepare (*processor);

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    vantrel::fuzz::check (folder.getChildFile ("state/" + seed.name + ".bin").replaceWithData (blob.getData(), blob.getSize()),
                          "the blob is written");

    // A preset file as the plug-in saves one, and a whole document with its root properties.
    const auto saved = PresetManager (AppInfo {}).getPresetFile ("Seed");
    vantrel::fuzz::check (processor->saveUserPreset ("Seed") && saved.moveFileTo (folder.getChildFile ("preset/" + seed.name + ".xml")),
                          "the preset file is written");
    vantrel::fuzz::check (processor->createFullState().createXml()->writeTo (folder.getChildFile ("preset/" + seed.name + "-document.xml")),
                          "the document is written");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: vantrel_fuzz_seeds <folder>\n");
        return 2;
    }

    vantrel::fuzz::setUpProcess();
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    for (const auto* kind : { "state", "preset" })
        vantrel::fuzz::check (folder.getChildFile (kind).createDirectory(), "the seed folders are made");

    for (const auto& seed : seeds())
        writeSeed (seed, folder);
    return 0;
}
