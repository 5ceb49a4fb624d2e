/*
 * Turns the inputs of a batch command into a list of files with their places in OUTDIR, then
 * renders that list on several threads. Clashes and empty folders are settled while collecting,
 * and such a refused item later travels the same path as a failed render and is counted with it.
 * Workers claim items through a shared counter and queue their outcomes under a mutex, while the
 * calling thread drains the queue, reports to the listener and joins the workers before returning.
 */
#include "Batch.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vantrel::render
{
namespace
{
const juce::StringArray audioExtensions { ".wav", ".wave", ".aif", ".aiff", ".flac" };

bool isAudioFileName (const juce::File& file)
{
    return audioExtensions.contains (file.getFileExtension(), true);
}

// The relative path keeps an input's subfolders: drums/kick.aif rendered as FLAC lands in
// OUTDIR/drums/kick.flac. For asInput the name is left alone, since extensionOf would give an
// empty extension.
juce::File placeInOutputFolder (const juce::String& relativePath, const juce::File& outputFolder, OutputFormat format)
{
    const auto place = outputFolder.getChildFile (relativePath);
    return format == OutputFormat::asInput ? place : place.withFileExtension (extensionOf (format));
}

// Sorted, so that a batch reports its files in the same order every time. An OUTDIR inside
// the folder holds earlier renders; OUTDIR as the folder itself leaves each file to be refused
// as its own output.
juce::Array<juce::File> audioFilesIn (const juce::File& folder, bool recursive, const juce::File& outputFolder)
{
    const auto holdsOutputs = outputFolder.isAChildOf (folder);
    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
    {
        const auto& file = entry.getFile();
        if (isAudioFileName (file) && ! (holdsOutputs && file.isAChildOf (outputFolder)))
            files.add (file);
    }
    files.sort();
    return files;
}

void addFolder (std::vector<BatchItem>& items, const juce::File& folder, const RenderOptions& options, const juce::File& outputFolder)
{
    const auto files = audioFilesIn (folder, options.recursive, outputFolder);
    // An empty folder becomes an item with a problem and no output, so it is reported and counted
    // as a failure instead of vanishing from the batch.
    if (files.isEmpty())
        items.push_back ({ folder, {}, "IN is a folder with no WAV, AIFF or FLAC files"
                                         + juce::String (options.recursive ? "" : " (its subfolders are left out without --recursive)")
                                         + ": " + folder.getFullPathName() });

    for (const auto& file : files)
        items.push_back ({ file, placeInOutputFolder (file.getRelativePathFrom (folder), outputFolder, options.outputFormat), {} });
}

// The first input to claim a place keeps it.
void refuseSharedPlaces (std::vector<BatchItem>& items)
{
    // Holds pointers into items, which stay valid because the loop adds and removes nothing.
    std::map<juce::String, const BatchItem*> claimed;
    for (auto& item : items)
    {
        // Items refused earlier have no output and would otherwise compete for the empty path.
        if (item.problem.isNotEmpty())
            continue;

        // emplace leaves an existing entry as it is and returns it, so place->second is the
        // earlier claimant. With --format flac, a.wav and a.aif both ask for a.flac and the second
        // is refused.
        const auto [place, isFirst] = claimed.emplace (item.output.getFullPathName(), &item);
        if (! isFirst)
            item.problem = "renders to the same file in OUTDIR as " + place->second->input.getFullPathName()
                         + ", which is rendered there instead: " + item.output.getFullPathName();
    }
}

juce::Result makeParentFolder (const juce::File& file)
{
    // Workers may make the same folder at the same time; create_directories does not count a
    // folder that already exists as an error.
    std::error_code error;
    std::filesystem::create_directories (file.getParentDirectory().getFullPathName().toStdString(), error);
    return error ? juce::Result::fail ("cannot make the folder " + file.getParentDirectory().getFullPathName()
                                       + ": " + juce::String (error.message()))
                 : juce::Result::ok();
}

FileRenderOutcome renderItem (juce::AudioFormatManager& formats, const BatchItem& item, const RenderOptions& options,
                              std::atomic<double>& fractionDone)
{
    if (item.problem.isNotEmpty())
        return { juce::Result::fail (item.problem), {} };
    if (const auto made = makeParentFolder (item.output); made.failed())
        return { made, {} };

    return renderFile (formats, item.input, item.output, options, [&fractionDone] (double fraction) { fractionDone = fraction; });
}

// Workers take the items in order and hand each outcome to the thread that runs the batch.
class BatchRun
{
public:
    // Keeps references to the items and options, which must outlive the run. Atomics cannot be
    // moved, hence a fixed array, filled here before a worker or fractionDone reads it.
    BatchRun (const std::vector<BatchItem>& batchItems, const RenderOptions& renderOptions)
        : items (batchItems), options (renderOptions), fractions (new std::atomic<double>[batchItems.size()])
    {
        for (size_t k = 0; k < items.size(); ++k)
            fractions[k] = 0.0;
    }

    // Ends because each index is claimed once and yields one outcome. An empty batch starts no
    // threads, skips the loop and returns 0, so fractionDone never divides by zero.
    int run (const BatchListener& listener)
    {
        std::vector<std::thread> workers;
        for (size_t k = 0; k < numWorkers(); ++k)
            workers.emplace_back ([this] { work(); });

        int failures = 0;
        for (size_t reported = 0; reported < items.size();)
        {
            // The outcomes have left the shared queue, so the listener runs with the mutex
            // released and a slow one does not hold up the workers.
            for (const auto& [index, outcome] : waitForOutcomes())
            {
                listener.onFileDone (items[index], outcome);
                failures += outcome.result.failed() ? 1 : 0;
                ++reported;
            }
            listener.onProgress (fractionDone());
        }

        // Every outcome is in, but a worker may still be leaving its loop, and destroying a
        // joinable std::thread ends the program.
        for (auto& worker : workers)
            worker.join();
        return failures;
    }

private:
    using Outcome = std::pair<size_t, FileRenderOutcome>;

    size_t numWorkers() const
    {
        // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
        // Threads beyond the number of items would idle: 8 jobs for 3 items start 3.
        const auto jobs = options.jobs > 0 ? (size_t) options.jobs : (size_t) std::max (1u, std::thread::hardware_concurrency());
        return std::min (jobs, items.size());
    }

    void work()
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();

        for (auto index = next++; index < items.size(); index = next++)
        {
            auto outcome = renderItem (formats, items[index], options, fractions[index]);
            // Set before the outcome is queued, and for failures too, so that the last onProgress
            // call gets exactly 1.
            fractions[index] = 1.0;
            const std::lock_guard<std::mutex> lock (mutex);
            outcomes.emplace_back (index, std::move (outcome));
            outcomeAdded.notify_one();
        }
    }

    // Wakes now and then without one, so that the progress of long files shows.
    std::deque<Outcome> waitForOutcomes()
    {
        std::deque<Outcome> taken;
        std::unique_lock<std::mutex> lock (mutex);
        outcomeAdded.wait_for (lock, std::chrono::milliseconds (100), [this] { return ! outcomes.empty(); });
        taken.swap (outcomes);
        return taken;
    }

    double fractionDone() const
    {
        // Each file weighs the same whatever its length: fractions of 1, 0.5, 0 and 0 give 0.375.
        double sum = 0.0;
        for (size_t k = 0; k < items.size(); ++k)
            sum += fractions[k];
        return sum / (double) items.size();
    }

    const std::vector<BatchItem>& items;
    const RenderOptions& options;
    std::unique_ptr<std::atomic<double>[]> fractions;
    std::atomic<size_t> next { 0 };
    // Guards outcomes; next and fractions are atomic and need no lock.
    std::mutex mutex;
    std::condition_variable outcomeAdded;
    std::deque<Outcome> outcomes;
};
} // namespace

std::vector<BatchItem> collectBatch (const RenderOptions& options, const juce::File& workingFolder)
{
    const auto outputFolder = workingFolder.getChildFile (options.outputFolder);
    std::vector<BatchItem> items;
    for (const auto& path : options.inputPaths)
    {
        const auto input = workingFolder.getChildFile (path);
        // Whatever is not a folder, even a missing file, becomes an item and is left for
        // renderFile to accept or refuse.
        if (input.isDirectory())
            addFolder (items, input, options, outputFolder);
        else
            items.push_back ({ input, placeInOutputFolder (input.getFileName(), outputFolder, options.outputFormat), {} });
    }
    // Runs once everything is collected, since separate inputs can clash, such as x/a.wav and
    // y/a.wav.
    refuseSharedPlaces (items);
    return items;
}

juce::Result prepareOutputFolder (const juce::File& outputFolder)
{
    const auto path = outputFolder.getFullPathName();
    if (outputFolder.exists() && ! outputFolder.isDirectory())
        return juce::Result::fail ("OUTDIR is a file, not a folder: " + path);

    const auto made = outputFolder.createDirectory();
    return made.wasOk() ? made : juce::Result::fail ("cannot make OUTDIR " + path + ": " + made.getErrorMessage());
}

int renderBatch (const std::vector<BatchItem>& items, const RenderOptions& options, const BatchListener& listener)
{
    BatchRun run (items, options);
    return run.run (listener);
}
} // namespace vantrel::render
