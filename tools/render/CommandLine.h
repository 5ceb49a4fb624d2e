#pragma once

#include "AudioFiles.h"

#include "state/StateDocument.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vantrel::render
{
// One `--set id=value`, already checked against the parameter table.
struct ParameterSetting
{
    juce::String id;
    float value = 0.0f;
};

// What a command line asks vantrel-render to do.
struct RenderOptions
{
    enum class Action { render, listParameters, listPresets, showHelp };

    Action action = Action::render;
    // Looked up once the processor exists; empty for none.
    juce::String presetName;
    std::vector<ParameterSetting> settings;
    int blockSize = 512;
    vantrel::Quality quality = vantrel::Quality::standard;
    juce::String inputPath, outputPath;
    OutputFormat outputFormat = OutputFormat::asInput;
    OutputDepth outputDepth = OutputDepth::asInput;

    // A batch, when `-o` names a folder: every input, or audio file of an input folder,
    // goes there under its own name.
    juce::String outputFolder;
    juce::StringArray inputPaths;
    bool recursive = false;
    // Files rendered at once; 0 for one per core.
    int jobs = 0;

    bool isBatch() const noexcept { return outputFolder.isNotEmpty(); }
};

// The outcome of parsing: options, or a one-line message saying what is wrong.
struct ParsedCommandLine
{
    RenderOptions options;
    juce::String error;

    bool succeeded() const noexcept { return error.isEmpty(); }
};

inline constexpr int maximumBlockSize = 1 << 20;
inline constexpr int maximumJobs = 1024;

// Parses the arguments after the program name; touches no files.
ParsedCommandLine parseCommandLine (const juce::StringArray& arguments);

juce::String usageText();

// Every parameter with its id, name, range, default and choices, one per line.
juce::String parameterListText();
} // namespace vantrel::render
