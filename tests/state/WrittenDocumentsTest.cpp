/*
 * Puts a processor into one named state after another, writes each state out in its three forms,
 * and gathers everything into a single text that is compared with a stored one. The list holds a
 * name and a setup function for each state, and no setup runs until the test loop calls it on a
 * processor made for that state alone. Names and list order are part of the text, so adding,
 * renaming or moving an entry changes what the stored file must hold.
 */
#include "StateHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel::testing
{
namespace
{
// The three documents the plug-in writes of a state, whether set or read from an older one: the host's blob text, the undo
// snapshot (the values as the store holds them) and the user preset file saved from it.
juce::String documentsOf (VantrelAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto snapshot = processor.createFullState().createXml()->toString (juce::XmlElement::TextFormat().singleLine());
    // Saving comes after the blob and the snapshot are taken, so nothing it changes in the
    // processor can reach them. If it fails, this short text stands in for all three documents and
    // the loop goes on to the next state.
    if (! processor.saveUserPreset ("Fixture"))
        return "not saved";

    const auto preset = PresetManager (AppInfo {}).getPresetFile ("Fixture").loadFileAsString();
    // Eight bytes in front of the blob's XML and one behind it are left out: a blob of 109 bytes
    // gives 100 bytes of text. In the preset, line breaks become a visible backslash and n, which
    // keeps it on one line; the pair \r\n goes first, or a stray \r would remain.
    return "blob: " + juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9)
         + "\nundo: " + snapshot
         + "\npreset: " + preset.replace ("\r\n", "\\n").replace ("\n", "\\n") + "\n";
}

using Setup = std::function<void (VantrelAudioProcessor&)>;

std::vector<std::pair<juce::String, Setup>> states()
{
    std::vector<std::pair<juce::String, Setup>> list {
        { "defaults", [] (auto&) {} },
        { "everything moved", [] (auto& p)
          {
              // 7.1 has no exact float value, unlike -7.25 or 4.5, so its rounding and printing
              // count as well.
              const std::pair<const char*, float> values[] {
                  { "power", 0.0f }, { "mode", 2.0f }, { "attack", -7.25f }, { "sustain", 4.5f }, { "sensitivity", 12.0f },
                  { "focus", 0.0f }, { "punch", 81.0f }, { "clip", 7.1f }, { "mix", 47.0f }, { "output", -9.75f }, { "listen", 3.0f },
              };
              for (const auto& [id, value] : values)
                  p.setParamValue (id, value);
              p.setCurrentPresetInfo ("Bass Knock", true, true);
              p.setSavedWindowSize ({ 1234.0f, 777.0f, true });
              p.setDisplayView (DisplayView::live);
              p.setQuality (Quality::hq);
          } },
        { "max, listening to the delta", [] (auto& p)
          {
              p.setQuality (Quality::max);
              p.setParamValue ("listen", 1.0f);
          } },
        { "the host's first program", [] (auto& p)
          {
              // Attack is set first so that the text tells whether choosing program 0 keeps the
              // value or replaces it.
              p.setParamValue ("attack", 1.0f);
              p.setCurrentProgram (0);
          } },
        { "an unknown preset name", [] (auto& p) { p.applyFactoryPreset ("Unknown"); } },
        { "a host's document from before listening, the view and the quality", [] (auto& p)
          {
              restoreBlob (p, blobOf ("<PARAMETERS uiCurrentPresetName=\"Old\" uiCurrentPresetModified=\"1\" uiSavedWindowWidth=\"1100\" "
                                      "uiSavedWindowHeight=\"710\" uiSavedWindowSizeSet=\"1\"><PARAM id=\"attack\" value=\"3\"/></PARAMETERS>"));
          } },
        { "a host's document with an unknown view and quality, damaged values and a retired parameter", [] (auto& p)
          {
              // With live and hq already set, the text shows what "sideways" and "ultra" do to
              // values in place.
              p.setDisplayView (DisplayView::live);
              p.setQuality (Quality::hq);
              restoreBlob (p, blobOf ("<PARAMETERS uiDisplayView=\"sideways\" quality=\"ultra\"><PARAM id=\"sustain\" value=\"nan\"/>"
                                      "<PARAM id=\"retired\" value=\"3\"/><PARAM id=\"punch\" value=\"64.004\"/><PARAM id=\"mix\" value=\"1e9\"/></PARAMETERS>"));
          } },
        { "an older user preset file with a preset record and a window size", [] (auto& p)
          {
              // Both differ from the file's hq and 3, so the text shows which side wins on
              // loading.
              p.setQuality (Quality::max);
              p.setParamValue ("listen", 2.0f);
              const auto file = PresetManager (AppInfo {}).getPresetFile ("Old");
              if (file.getParentDirectory().createDirectory())
                  file.replaceWithText ("<PARAMETERS uiCurrentPresetName=\"Other\" uiSavedWindowWidth=\"1111\" uiSavedWindowHeight=\"717\" "
                                        "uiSavedWindowSizeSet=\"1\" quality=\"hq\"><PARAM id=\"punch\" value=\"64\"/><PARAM id=\"listen\" value=\"3\"/></PARAMETERS>");
              p.loadUserPreset ("Old");
          } },
        { "two undos past a quality and a preset, the view changed since", [] (auto& p)
          {
              p.setQuality (Quality::hq);
              p.applyFactoryPreset ("Snare Snap");
              p.setQuality (Quality::max);
              p.setDisplayView (DisplayView::live);
              p.performUndo();
              p.performUndo();
          } },
    };
    // Each lambda copies its name, because it runs long after the loop variable is gone. A new
    // factory preset adds an entry by itself.
    for (const auto& name : VantrelAudioProcessor().getFactoryPresetNames())
        list.emplace_back (name, [name] (auto& p) { p.applyFactoryPreset (name); });
    return list;
}

class WrittenDocuments : public FreshCompanyFolder
{
};

// Hosts' sessions, undo steps and users' preset files hold these bytes: a change of the
// code's shape must not move one of them. On a difference, the documents written now are
// left beside the test binary for a look.
TEST_F (WrittenDocuments, EveryStateWritesTheSameDocumentsToTheByte)
{
    juce::String written;
    for (const auto& [name, setup] : states())
    {
        // Runs before the processor is built, so it can't find the "Fixture" or "Old" preset of an
        // earlier state.
        clearFolders();
        VantrelAudioProcessor processor;
        setup (processor);
        written << "== " << name << "\n" << documentsOf (processor);
    }

    // A file that can't be read loads as an empty string, so the comparison then fails and the
    // whole text is written out. Line endings aren't evened out here: the stored file needs plain
    // \n.
    const auto expected = juce::File (VANTREL_STATE_FIXTURES).getChildFile ("written-documents.txt").loadFileAsString();
    if (written != expected)
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("written-documents.txt").replaceWithText (written, false, false, "\n");
    EXPECT_EQ (written, expected);
}
} // namespace
} // namespace vantrel::testing
