#pragma once

#include "FileRender.h"

#include <vector>

namespace vantrel::render
{
// One file of a batch and its place in OUTDIR, or why it has none.
struct BatchItem
{
    juce::File input, output;
    juce::String problem;
};

// The files the options' inputs name, in order: a file as given, a folder's WAV, AIFF
// and FLAC files by name (its subfolders' too with --recursive, leaving out OUTDIR's),
// each under its own name in OUTDIR, with --format's extension. A folder with none of
// them, and a file whose place another took, are items with a problem.
std::vector<BatchItem> collectBatch (const RenderOptions& options, const juce::File& workingFolder);

// Makes OUTDIR when it is missing; refuses a file in its place.
juce::Result prepareOutputFolder (const juce::File& outputFolder);

// What a batch tells the thread that runs it, which is the only one that calls these.
struct BatchListener
{
    std::function<void (const BatchItem&, const FileRenderOutcome&)> onFileDone;
    std::function<void (double)> onProgress;
};

// Renders every item on at most options.jobs threads (one per core for 0) and returns how
// many failed. Every file is rendered as on its own: a batch gives the same bytes.
int renderBatch (const std::vector<BatchItem>& items, const RenderOptions& options, const BatchListener& listener);
} // namespace vantrel::render
