#include "../support/StateBlob.h"
#include "DocumentShapes.h"
#include "FuzzHarness.h"

#include "state/DocumentLimits.h"
#include "state/FactoryPresets.h"

#include <cstdio>
#include <functional>
#include <string>

// Writes the seed corpus of the fuzz targets into <folder>/state, <folder>/preset,
// <folder>/xml, <folder>/state-string and <folder>/settings: the documents the plug-in
// itself writes, at its defaults, at each factory preset, with edited values, at each end
// of every range and with the longest preset name it keeps; and the same document at the
// limits, nested to just inside, just past and far past the depth limit, and filled to the
// size limit and one byte past it. Host blobs for state, files for preset and xml, each
// blob as an LV2 host keeps it for state-string, and the Standalone app's settings file
// holding it for settings; for those two also the size prefixes and nested values that
// JUCE's readers crash on.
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
    // The longest name kept, in the characters written longest.
    list.push_back ({ "longest-name", [] (auto& p)
                      { p.setCurrentPresetInfo (juce::String::repeatedString (juce::String::charToString (0x10ffff), vantrel::maxValueLength), true, true); } });
    // Both slots, B in use and different, each with the longest name.
    list.push_back ({ "slots", [] (auto& p)
                      {
                          p.setCurrentPresetInfo (juce::String::repeatedString (juce::String::charToString (0x10ffff), vantrel::maxValueLength), true, true);
                          p.selectSlot (vantrel::Slot::b);
                          p.setParamValue ("attack", -7.25f);
                      } });
    return list;
}

// As JUCE's Standalone app writes its settings: the device setup as an element, the
// plug-in's state in base64.
bool writeStandaloneSettings (const juce::File& file, const juce::MemoryBlock& state)
{
    juce::PropertiesFile settings (file, {});
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "ALSA");
    setup.setAttribute ("audioOutputDeviceName", "default");
    settings.setValue ("audioSetup", &setup);
    settings.setValue ("shouldMuteInput", true);
    settings.setValue ("filterState", state.toBase64Encoding());
    return settings.save();
}

void writeSeed (const Seed& seed, const juce::File& folder)
{
    auto processor = std::make_unique<VantrelAudioProcessor>();
    seed.prepare (*processor);

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    vantrel::fuzz::check (folder.getChildFile ("state/" + seed.name + ".bin").replaceWithData (blob.getData(), blob.getSize())
                              && folder.getChildFile ("state-string/" + seed.name + ".txt").replaceWithText (blob.toBase64Encoding())
                              && writeStandaloneSettings (folder.getChildFile ("settings/" + seed.name + ".settings"), blob),
                          "the blob is written");

    // A preset file as the plug-in saves one, and a whole document with its root properties.
    const auto saved = PresetManager (AppInfo {}).getPresetFile ("Seed");
    vantrel::fuzz::check (processor->saveUserPreset ("Seed") && saved.moveFileTo (folder.getChildFile ("preset/" + seed.name + ".xml")),
                          "the preset file is written");
    const auto document = processor->createFullState().createXml();
    vantrel::fuzz::check (document->writeTo (folder.getChildFile ("preset/" + seed.name + "-document.xml"))
                              && document->writeTo (folder.getChildFile ("xml/" + seed.name + ".xml")),
                          "the document is written");
}

// Mutations of these cross the limits both ways.
std::vector<std::pair<juce::String, std::string>> documentsAtTheLimits()
{
    const auto document = VantrelAudioProcessor().createFullState().createXml()->toString().toStdString();
    std::vector<std::pair<juce::String, std::string>> list;
    for (const auto depth : { vantrel::maxDocumentDepth, vantrel::maxDocumentDepth + 1, 100000 })
        list.push_back ({ "nested-" + juce::String (depth) + "-deep", vantrel::fuzz::nestedTo (document, depth) });

    for (const auto& shape : vantrel::fuzz::filledShapes())
        list.push_back ({ juce::String ("at-the-size-limit-with-") + shape.name, shape.make (document, vantrel::maxDocumentBytes) });
    list.push_back ({ "one-byte-past-the-size-limit", vantrel::fuzz::paddedWithAComment (document, vantrel::maxDocumentBytes + 1) });
    return list;
}

void writeText (const juce::String& name, const std::string& text, const juce::File& folder)
{
    const auto blob = vantrel::testing::rawBlobOf (text);
    vantrel::fuzz::check (folder.getChildFile ("state/" + name + ".bin").replaceWithData (blob.getData(), blob.getSize())
                              && folder.getChildFile ("preset/" + name + ".xml").replaceWithData (text.data(), text.size())
                              && folder.getChildFile ("xml/" + name + ".xml").replaceWithData (text.data(), text.size()),
                          "the document at the limits is written");
}
} // namespace

// Size prefixes JUCE's base64 decoder reads as sizes near 2^64, 1.6 GB and one byte past
// the largest blob, and escaped values at and one level past the depth limit. Not far
// past it: JUCE's parser copies an attribute's whole value again at each entity, and a
// value of 100,000 entities takes seconds, and gigabytes under AddressSanitizer.
void writeHostileReadersInputs (const juce::File& folder)
{
    for (const auto& prefix : { std::string ("-1"), std::string ("-2147483648"), std::string ("99999999999999999999"),
                                      std::to_string (vantrel::maxStateBlobBytes + 1) })
    {
        const auto text = prefix + ".AAAA";
        const auto settings = "<PROPERTIES><VALUE name=\"filterState\" val=\"" + text + "\"/></PROPERTIES>";
        vantrel::fuzz::check (folder.getChildFile ("state-string/size-" + prefix + ".txt").replaceWithText (text)
                                  && folder.getChildFile ("settings/state-size-" + prefix + ".settings").replaceWithText (settings),
                              "the size prefix is written");
    }
    for (const auto depth : { vantrel::maxDocumentDepth, vantrel::maxDocumentDepth + 1 })
        vantrel::fuzz::check (folder.getChildFile ("settings/audio-setup-nested-" + juce::String (depth) + "-deep.settings")
                                  .replaceWithText (vantrel::fuzz::settingsWithEscapedNesting ("audioSetup", depth)),
                              "the nested value is written");
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: vantrel_fuzz_seeds <folder>\n");
        return 2;
    }

    vantrel::fuzz::setUpProcess();
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    for (const auto* kind : { "state", "preset", "xml", "state-string", "settings" })
        vantrel::fuzz::check (folder.getChildFile (kind).createDirectory(), "the seed folders are made");

    for (const auto& seed : seeds())
        writeSeed (seed, folder);
    for (const auto& [name, text] : documentsAtTheLimits())
        writeText (name, text, folder);
    writeHostileReadersInputs (folder);
    return 0;
}
