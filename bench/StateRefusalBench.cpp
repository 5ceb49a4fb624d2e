#include "fuzz/DocumentShapes.h"
#include "support/StateBlob.h"
#include "support/TemporaryHome.h"

#include "engine/PluginProcessor.h"
#include "state/DocumentLimits.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// Time per load of what a host or the preset folder can hand the processor: its own
// blob, the baseline; blobs and preset files that the limits refuse; and documents at
// the size limit, in each shape a text can grow by, and at the limit on elements and
// attributes, refused or accepted as the limits say.
namespace
{
using vantrel::ReadProblem;

// As text, the refused ones damaged or too large, whichever the preset reader finds.
struct Document
{
    std::string name;
    std::string text;
    ReadProblem problem;
};

std::vector<Document> documents()
{
    const auto own = VantrelAudioProcessor().createFullState().createXml()->toString().toStdString();
    const auto nested = [&own] (int depth)
    {
        return Document { "nested-" + std::to_string (depth) + "-deep", vantrel::fuzz::nestedTo (own, depth), ReadProblem::damaged };
    };

    std::vector<Document> list { nested (100000), nested (20000),
                                 { "one-byte-past-the-size-limit", vantrel::fuzz::paddedWithAComment (own, vantrel::maxDocumentBytes + 1),
                                   ReadProblem::tooLarge } };
    // Filled to the size limit, most shapes pass the limit on elements and attributes first.
    const auto expected = [] (const std::string& text) { return vantrel::fitsDocumentLimits (text) ? ReadProblem::none : ReadProblem::damaged; };
    for (const auto& shape : vantrel::fuzz::filledShapes())
    {
        auto text = shape.make (own, vantrel::maxDocumentBytes);
        const auto problem = expected (text);
        list.push_back ({ std::string ("at-the-size-limit-with-") + shape.name, std::move (text), problem });
    }

    // The slowest that is accepted: names JUCE has not pooled yet, up to the limit on
    // elements and attributes, with room for the document's own.
    std::string tags, attributes;
    for (int k = 0; k < vantrel::maxDocumentNodes - 64; ++k)
    {
        tags += "<T" + std::to_string (999999 - k) + "/>";
        attributes += " a" + std::to_string (999999 - k) + "=\"0\"";
    }
    const std::pair<const char*, std::string> atTheNodeLimit[] { { "tags", vantrel::fuzz::withInsideRoot (own, tags) },
                                                                 { "attributes", vantrel::fuzz::withOnRootTag (own, attributes) } };
    for (const auto& [names, text] : atTheNodeLimit)
        list.push_back ({ std::string ("at-the-node-limit-with-distinct-") + names, text, expected (text) });

    // A preset name written as entities, each character one: at twice the length, the time
    // a load takes should no more than double.
    for (const auto length : { 32500, 65000, 130000 })
    {
        const auto entity = std::string ("&#233;");
        auto text = vantrel::fuzz::withPresetName (own, vantrel::fuzz::repeatedTo (entity.size() * (size_t) length, [&] (int) { return entity; }));
        list.push_back ({ "a-name-of-" + std::to_string (length) + "-entities", text, expected (text) });
    }
    return list;
}

// JUCE pools every tag and attribute name it parses until a collection finds it unused,
// so a load that parses starts from a pool without the last load's names, as a host's
// first load of a document does. Refusals never reach the parser.
template <typename Load>
void timeLoads (benchmark::State& state, bool parses, Load&& load)
{
    for (auto _ : state)
    {
        if (parses)
        {
            state.PauseTiming();
            juce::StringPool::getGlobalPool().garbageCollect();
            state.ResumeTiming();
        }
        load();
    }
}

void loadBlob (benchmark::State& state, const juce::MemoryBlock& blob, bool accepted)
{
    // A step to undo, which only an accepted blob clears.
    VantrelAudioProcessor processor;
    processor.applyFactoryPreset ("Snare Snap");
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    if (processor.canUndo() == accepted)
        state.SkipWithError (accepted ? "the blob was refused" : "the blob was accepted");

    timeLoads (state, accepted, [&] { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });
}

void loadPreset (benchmark::State& state, const juce::String& name, ReadProblem expected)
{
    VantrelAudioProcessor processor;
    if (processor.loadUserPreset (name).problem != expected)
        state.SkipWithError ("the preset file was not read as expected");

    timeLoads (state, expected == ReadProblem::none, [&] { benchmark::DoNotOptimize (processor.loadUserPreset (name)); });
}

bool makeSparseFile (const char* path, off_t size)
{
    const auto fd = ::open (path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const auto made = fd >= 0 && ::ftruncate (fd, size) == 0;
    return fd >= 0 && ::close (fd) == 0 && made;
}

// A load and a listing by listed name, which look through the folder, among `count` more
// presets of the longest names a file system takes, each held in place while it runs.
void lookThroughACrowdedFolder (benchmark::State& state, int count, bool listOnly)
{
    const auto folder = PresetManager (AppInfo {}).getPresetDirectory();
    juce::Array<juce::File> crowd;
    for (int k = 0; k < count; ++k)
    {
        crowd.add (folder.getChildFile (juce::String (k).paddedLeft ('0', 251) + ".xml"));
        juce::FileOutputStream (crowd.getLast()).writeText ("<PARAMETERS/>", false, false, nullptr);
    }

    VantrelAudioProcessor processor;
    const auto name = juce::String (count / 2).paddedLeft ('0', 251);
    if (! processor.loadUserPreset (name) || processor.getUserPresetNames().size() < count)
        state.SkipWithError ("the crowd was not listed");

    for (auto _ : state)
    {
        if (listOnly)
            benchmark::DoNotOptimize (processor.getUserPresetNames());
        else
            benchmark::DoNotOptimize (processor.loadUserPreset (name));
    }
    for (const auto& file : crowd)
        file.deleteFile();
}

// The preset files that are no document at all.
struct HostileFile
{
    const char* name;
    std::function<bool (const char* path)> make;
    ReadProblem problem;
};

// False when a file could not be made.
bool registerBenchmarks()
{
    const auto presetFile = [] (const juce::String& name) { return PresetManager (AppInfo {}).getPresetFile (name); };

    juce::MemoryBlock own;
    VantrelAudioProcessor().getStateInformation (own);
    benchmark::RegisterBenchmark ("blob/own", loadBlob, own, true);

    for (const auto& document : documents())
    {
        const auto accepted = document.problem == ReadProblem::none;
        benchmark::RegisterBenchmark (("blob/" + document.name).c_str(), loadBlob, vantrel::testing::rawBlobOf (document.text), accepted);

        if (! presetFile (document.name).replaceWithData (document.text.data(), document.text.size()))
            return false;
        benchmark::RegisterBenchmark (("preset/" + document.name).c_str(), loadPreset, juce::String (document.name), document.problem);
    }

    const HostileFile hostile[] {
        { "sparse-3-GB", [] (const char* path) { return makeSparseFile (path, (off_t) 3 << 30); }, ReadProblem::tooLarge },
        { "fifo", [] (const char* path) { return ::mkfifo (path, 0644) == 0; }, ReadProblem::notAFile },
        { "link-to-dev-zero", [] (const char* path) { return ::symlink ("/dev/zero", path) == 0; }, ReadProblem::notAFile },
    };
    for (const auto& file : hostile)
    {
        if (! file.make (presetFile (file.name).getFullPathName().toRawUTF8()))
        {
            std::perror (file.name);
            return false;
        }
        benchmark::RegisterBenchmark ((std::string ("preset/") + file.name).c_str(), loadPreset, juce::String (file.name), file.problem);
    }

    for (const auto count : { 100, 1000 })
    {
        const auto crowd = "among-" + std::to_string (count) + "-of-255-bytes";
        benchmark::RegisterBenchmark (("preset/load-by-listed-name-" + crowd).c_str(), lookThroughACrowdedFolder, count, false);
        benchmark::RegisterBenchmark (("preset/list-" + crowd).c_str(), lookThroughACrowdedFolder, count, true);
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const vantrel::testing::TemporaryHome home ("vantrel-bench-home-");
    const juce::ScopedJuceInitialiser_GUI juce;

    const auto presetFolder = PresetManager (AppInfo {}).getPresetDirectory();
    if (! presetFolder.isAChildOf (juce::File (home.path().string())) || ! presetFolder.createDirectory())
    {
        std::fprintf (stderr, "the preset folder is not in the temporary home\n");
        return 1;
    }

    if (! registerBenchmarks())
        return 1;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
