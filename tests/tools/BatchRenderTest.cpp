/*
 * Checks the renderer's batch mode, first through its command line parser in this process, then
 * through the built program run as a child on folders of generated audio. The fixture gives each
 * test an input folder and the path of an output folder, and the tests judge a run by its exit
 * status, the lines it printed and the files it left. The last test runs the program under a
 * pseudo-terminal, because its progress bar is meant for a terminal.
 */
#include "state/HostileFiles.h"
#include "tools/RendererRuns.h"
#include "tools/render/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
using namespace vantrel::testing;
using vantrel::render::OutputDepth;
using vantrel::render::OutputFormat;
using vantrel::render::parseCommandLine;

//==============================================================================
// The command line of a batch

struct BatchCommandLine
{
    juce::StringArray arguments;
    juce::String outputFolder;
    juce::StringArray inputs;
    // Expected to be 0 where the arguments have no --jobs.
    int jobs;
    bool recursive;
    OutputFormat format;
    OutputDepth depth;
};

TEST (RendererCommandLine, MinusOTakesEveryOtherPathAsAnInput)
{
    const auto wav = OutputFormat::wav, asInput = OutputFormat::asInput;
    // The place of -o varies: first, between inputs and after other options. In the second row
    // "out" goes to -o, and the paths on both sides of it stay inputs, in the order given.
    const std::vector<BatchCommandLine> cases {
        { { "-o", "out", "a.wav" }, "out", { "a.wav" }, 0, false, asInput, OutputDepth::asInput },
        { { "a.wav", "-o", "out", "b.flac", "loops" }, "out", { "a.wav", "b.flac", "loops" }, 0, false, asInput, OutputDepth::asInput },
        { { "--recursive", "--jobs", "3", "-o", "out", "loops" }, "out", { "loops" }, 3, true, asInput, OutputDepth::asInput },
        { { "-o", "out", "--format", "flac", "--bits", "16", "a" }, "out", { "a" }, 0, false, OutputFormat::flac, OutputDepth::int16 },
        { { "--format", "wav", "--bits", "32f", "-o", "o", "a" }, "o", { "a" }, 0, false, wav, OutputDepth::float32 },
        { { "--bits", "24", "--jobs", "1024", "-o", "o", "a" }, "o", { "a" }, 1024, false, asInput, OutputDepth::int24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto parsed = parseCommandLine (c.arguments);
        // Stops the test at the first refused command line, since the options of a failed parse
        // say nothing worth comparing.
        ASSERT_TRUE (parsed.succeeded()) << parsed.error;
        const auto& options = parsed.options;
        EXPECT_TRUE (options.isBatch());
        EXPECT_EQ (options.outputFolder, c.outputFolder);
        EXPECT_EQ (options.inputPaths, c.inputs);
        EXPECT_EQ (options.jobs, c.jobs);
        EXPECT_EQ (options.recursive, c.recursive);
        EXPECT_EQ (options.outputFormat, c.format);
        EXPECT_EQ (options.outputDepth, c.depth);
    }

    // Without -o the two paths are one input and one output, and --format and --bits still apply.
    const auto single = parseCommandLine ({ "--format", "flac", "--bits", "24", "in.wav", "out.flac" });
    ASSERT_TRUE (single.succeeded()) << single.error;
    EXPECT_FALSE (single.options.isBatch());
    EXPECT_EQ (single.options.outputFormat, OutputFormat::flac);
    EXPECT_EQ (single.options.outputDepth, OutputDepth::int24);
}

//==============================================================================
// The built program on folders of files

const int bothStreams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr;

// Takes both streams, so that a test expecting silence also notices a message on the error stream.
RunResult runBatch (const juce::StringArray& arguments)
{
    return runRenderer (arguments, bothStreams, withinAMinute);
}

juce::StringArray linesOf (const RunResult& run)
{
    // Without the trim, the newline that ends the output would count as one more, empty line and
    // upset the tests that compare line counts.
    return juce::StringArray::fromLines (run.output.trimEnd());
}

// The paths of the files under `folder`, sorted, as one readable line.
std::string filesUnder (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        names.add (entry.getFile().getRelativePathFrom (folder));
    // A directory is listed in no fixed order, so the names are sorted to compare with a literal.
    // The sort minds case, which puts "CAPS.WAV" before "kick.wav".
    names.sort (false);
    return names.joinIntoString (", ").toStdString();
}

class BatchRenderTest : public RendererProgramTest
{
protected:
    // The base class is set up before its `folder` is used. Only the input folder is made here:
    // `outputs` is just a path, so the program has to create it.
    void SetUp() override
    {
        RendererProgramTest::SetUp();
        inputs = folder.getChildFile ("in");
        outputs = folder.getChildFile ("out");
        ASSERT_TRUE (inputs.createDirectory());
    }

    // The path may name subfolders, which are made on the way. The name's extension is independent
    // of the shape's, so "tom.aif" can be written from an ".aiff" shape.
    void writeInput (const juce::String& relativePath, const AudioShape& shape) const
    {
        const auto file = inputs.getChildFile (relativePath);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        writeAudioFile (file, shape, makeMaterial (shape.numChannels, shape.sampleRate));
    }

    juce::File inputs, outputs;
};

struct OptionSet
{
    juce::StringArray options;
    // What the inputs' extensions become; empty where they stay.
    const char* extension;
};

// Every shape the renderer keeps, under each set of options: the batch's file is the
// single-file command's, byte for byte, whichever worker rendered it.
TEST_F (BatchRenderTest, EachFileOfABatchIsTheSingleFileRenderByteForByte)
{
    // The base names all differ, so that no two files end up with one output name when an option
    // set gives them all the same extension.
    const std::vector<std::pair<const char*, AudioShape>> shapes {
        { "kick.wav", { ".wav", 1, 44100.0, 16 } },
        { "snare.wav", { ".wav", 2, 48000.0, 24 } },
        { "hats.wav", { ".wav", 2, 96000.0, 32 } },
        { "tom.aiff", { ".aiff", 2, 44100.0, 24 } },
        { "loop.flac", { ".flac", 2, 44100.0, 16 } },
        { "clap.flac", { ".flac", 1, 48000.0, 24 } },
    };
    for (const auto& [name, shape] : shapes)
        writeInput (name, shape);

    const std::vector<OptionSet> optionSets {
        { {}, "" },
        { { "--preset", "Snare Snap", "--set", "mix=80", "--quality", "hq", "--block", "100" }, "" },
        { { "--format", "wav", "--bits", "32f" }, ".wav" },
        { { "--format", "flac", "--bits", "16", "--set", "attack=9" }, ".flac" },
    };

    for (const auto& set : optionSets)
    {
        SCOPED_TRACE (set.options.joinIntoString (" "));
        // Starts each option set with no output, so that files left by the set before can neither
        // pass for this one's nor upset the count.
        outputs.deleteRecursively();
        auto arguments = set.options;
        // With six files and three jobs, some worker has to render more than one, which would show
        // state carried over from one file to the next.
        arguments.addArray ({ "--jobs", "3", "-o", outputs.getFullPathName(), inputs.getFullPathName() });
        const auto batch = runBatch (arguments);
        ASSERT_EQ (batch.exitCode, 0) << batch.output;
        // With its streams captured rather than on a terminal, a batch that succeeds prints
        // nothing, not even progress.
        EXPECT_EQ (batch.output, "");
        ASSERT_EQ (juce::StringArray::fromTokens (filesUnder (outputs), ",", "").size(), (int) shapes.size()) << filesUnder (outputs);

        for (const auto& [name, shape] : shapes)
        {
            SCOPED_TRACE (name);
            const auto input = inputs.getChildFile (name);
            // For example, with ".flac" the input kick.wav is looked for as kick.flac; with an
            // empty extension it stays kick.wav.
            const auto outputName = *set.extension != 0 ? input.withFileExtension (set.extension).getFileName() : input.getFileName();
            // Kept beside the input and output folders, not in them: the next set's batch would
            // otherwise take it as an input, or the count of outputs would be off.
            const auto single = folder.getChildFile ("single-" + outputName);
            auto singleArguments = set.options;
            singleArguments.addArray ({ input.getFullPathName(), single.getFullPathName() });
            ASSERT_EQ (runRenderer (singleArguments, 0).exitCode, 0);

            const auto rendered = outputs.getChildFile (outputName);
            // Two empty files would also be equal byte for byte, so the size is checked first.
            EXPECT_GT (rendered.getSize(), 1000);
            EXPECT_TRUE (bytesOf (rendered) == bytesOf (single)) << rendered.getFullPathName();
        }
    }
}

// Each failure is one line that names its file and says why; the rest are rendered, and
// the status says the batch did not all succeed.
TEST_F (BatchRenderTest, AFileThatFailsIsReportedAndTheOthersGoOn)
{
    const AudioShape stereo { ".wav", 2, 44100.0, 24 };
    writeInput ("a/kick.wav", stereo);
    writeInput ("a/snare.wav", stereo);
    writeInput ("a/surround.wav", { ".wav", 3, 44100.0, 24 });
    writeInput ("b/kick.wav", stereo);
    writeInput ("float.wav", { ".wav", 2, 44100.0, 32 });
    // The name promises audio and the content does not, so this file fails at decoding, not at the
    // search for inputs.
    ASSERT_TRUE (inputs.getChildFile ("a/notes.wav").replaceWithText ("not audio"));
    // Opening a pipe to read it normally waits for a writer, so the program has to refuse it by
    // its type instead of hanging.
    makeHostile (Hostile::fifo, inputs.getChildFile ("a/pipe.wav"));
    ASSERT_TRUE (inputs.getChildFile ("empty").createDirectory());
    // The folder is not empty, it only lacks audio, and being named on the command line it has to
    // be reported.
    ASSERT_TRUE (inputs.getChildFile ("empty/readme.txt").replaceWithText ("no audio here"));

    struct Failure { const char* input; const char* reason; };
    const std::vector<Failure> failures {
        { "a/notes.wav", "not a WAV, AIFF or FLAC file that can be decoded" },
        { "a/pipe.wav", "not a regular file" },
        { "a/surround.wav", "3 channels" },
        { "b/kick.wav", "renders to the same file in OUTDIR as " },
        { "missing.wav", "does not exist" },
        { "empty", "a folder with no WAV, AIFF or FLAC files" },
    };

    // Makes the full path as it is given to the program and as its messages should repeat it.
    const auto path = [this] (const char* name) { return inputs.getChildFile (name).getFullPathName(); };
    // Files of a named folder land directly in OUTDIR, so a/kick.wav and b/kick.wav both want
    // kick.wav. The first one given keeps it and the second is refused.
    const auto run = runBatch ({ "-o", outputs.getFullPathName(), path ("a"), path ("b"), path ("missing.wav"), path ("empty") });

    EXPECT_EQ (run.exitCode, 1) << run.output;
    const auto lines = linesOf (run);
    // One line for each failure and the summary after them; anything more would be a message
    // nobody expects.
    ASSERT_EQ (lines.size(), (int) failures.size() + 1) << run.output;
    for (const auto& failure : failures)
    {
        SCOPED_TRACE (failure.input);
        const auto prefix = "vantrel-render: " + path (failure.input) + ": ";
        int found = 0;
        // Counts matches over all the lines, because the order of the failures is not part of what
        // is tested. Exactly one must match, so a failure reported twice is caught too.
        for (const auto& each : lines)
            found += each.startsWith (prefix) && each.contains (failure.reason) ? 1 : 0;
        EXPECT_EQ (found, 1) << run.output;
    }
    // The 8 are five files in a, one in b, the missing path and the folder without audio, each of
    // the last two counted as one. Six fail, which leaves a/kick.wav and a/snare.wav.
    EXPECT_EQ (lines[lines.size() - 1], "vantrel-render: 6 of 8 files failed; the others are rendered");
    EXPECT_EQ (filesUnder (outputs), "kick.wav, snare.wav");
    // The same number of samples as the input shows that the file was rendered to its end although
    // others failed.
    EXPECT_EQ (readAudioFile (outputs.getChildFile ("kick.wav")).samples.getNumSamples(),
               readAudioFile (inputs.getChildFile ("a/kick.wav")).samples.getNumSamples());

    // FLAC stores integer samples only, so this pair of options cannot be met. float.wav lies
    // outside a and b and so took no part in the run above.
    const auto floatToFlac = runBatch ({ "--format", "flac", "--bits", "32f", "-o", outputs.getFullPathName(), path ("float.wav") });
    EXPECT_EQ (floatToFlac.exitCode, 1);
    EXPECT_TRUE (floatToFlac.output.contains ("cannot be written as 32-bit float FLAC")) << floatToFlac.output;
    EXPECT_FALSE (outputs.getChildFile ("float.flac").exists());
}

// Without --recursive a folder gives only its own audio files; with it, its subfolders'
// too, each in the same subfolder of OUTDIR, and never OUTDIR's own files when OUTDIR is
// inside, nor a link back up the tree.
TEST_F (BatchRenderTest, AFolderGivesItsAudioFilesAndItsSubfoldersOnlyWhenRecursive)
{
    const AudioShape mono { ".wav", 1, 44100.0, 16 };
    writeInput ("kick.wav", mono);
    // An extension in capitals has to be recognised, and the output keeps the name as it was
    // written.
    writeInput ("CAPS.WAV", mono);
    writeInput ("tom.aif", { ".aiff", 1, 44100.0, 16 });
    writeInput ("deep/er/snare.flac", { ".flac", 1, 44100.0, 16 });
    ASSERT_TRUE (inputs.getChildFile ("notes.txt").replaceWithText ("left alone"));
    // The link leads from deep/er back to the input folder; a search that followed it would find
    // the same files again under deep/er/back, and so on without end.
    ASSERT_TRUE (inputs.createSymbolicLink (inputs.getChildFile ("deep/er/back"), false));

    const auto flat = runBatch ({ "-o", outputs.getFullPathName(), inputs.getFullPathName() });
    EXPECT_EQ (flat.exitCode, 0) << flat.output;
    EXPECT_EQ (filesUnder (outputs), "CAPS.WAV, kick.wav, tom.aif");

    const auto inside = inputs.getChildFile ("rendered");
    // The first round leaves files in OUTDIR, and only in the second could a search of the inputs
    // pick them up. They would then show as a further "rendered" folder inside OUTDIR.
    for (auto round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        const auto recursive = runBatch ({ "--recursive", "-o", inside.getFullPathName(), inputs.getFullPathName() });
        EXPECT_EQ (recursive.exitCode, 0) << recursive.output;
        EXPECT_EQ (filesUnder (inside), "CAPS.WAV, deep/er/snare.flac, kick.wav, tom.aif");
    }
}

// OUTDIR is checked before anything is rendered; rendered onto themselves, the inputs are
// each refused and stay as they were.
TEST_F (BatchRenderTest, AnOutdirThatIsAFileOrTheInputsOwnFolderLosesNothing)
{
    writeInput ("kick.wav", { ".wav", 2, 44100.0, 24 });
    writeInput ("snare.flac", { ".flac", 2, 44100.0, 16 });
    const auto notAFolder = folder.getChildFile ("out.wav");
    ASSERT_TRUE (notAFolder.replaceWithText ("a file"));

    // Each expected line is a piece of the printed line at the same position. The two refusals
    // share one text, so it does not matter which file is reported first.
    struct Row { const char* description; juce::File outputFolder; juce::StringArray expectedLines; int exitCode; };
    const std::vector<Row> rows {
        { "OUTDIR is a file", notAFolder, { "vantrel-render: OUTDIR is a file, not a folder: " + notAFolder.getFullPathName() }, 1 },
        { "OUTDIR is the inputs' folder", inputs, { "same file as IN", "same file as IN", "2 of 2 files failed" }, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.description);
        // Taken anew for each row and before the run, so that whatever the program changes shows
        // up against it.
        const auto before = snapshot (folder);
        const auto inputsBefore = snapshot (inputs);
        const auto run = runBatch ({ "-o", row.outputFolder.getFullPathName(), inputs.getFullPathName() });

        EXPECT_EQ (run.exitCode, row.exitCode);
        const auto lines = linesOf (run);
        // Has to stop the test on a mismatch, as the loop below uses one index for both lists.
        ASSERT_EQ (lines.size(), row.expectedLines.size()) << run.output;
        for (int k = 0; k < lines.size(); ++k)
            EXPECT_TRUE (lines[k].contains (row.expectedLines[k])) << lines[k];
        EXPECT_TRUE (snapshot (folder) == before);
        EXPECT_TRUE (snapshot (inputs) == inputsBefore);
    }

    // Neither "new" nor "out" exists yet, so the program has to make the parent folder too.
    const auto missing = folder.getChildFile ("new/out");
    const auto made = runBatch ({ "-o", missing.getFullPathName(), inputs.getFullPathName() });
    EXPECT_EQ (made.exitCode, 0) << made.output;
    EXPECT_EQ (filesUnder (missing), "kick.wav, snare.flac");
}
// What a terminal shows of a run: each line as its last carriage return left it.
juce::StringArray linesOnATerminal (const juce::String& output)
{
    juce::StringArray shown;
    // A terminal turns "\n" into "\r\n". That is undone first, or the cut after the last "\r"
    // would leave nothing of a line. For example, "10%\r100%\r\n" gives "100%". The erase sequence
    // is dropped because it shows nothing itself.
    for (auto line : juce::StringArray::fromTokens (output.replace ("\r\n", "\n"), "\n", ""))
        shown.add (line.fromLastOccurrenceOf ("\r", false, false).replace ("\033[K", ""));
    shown.removeEmptyStrings();
    return shown;
}

// Through a pseudo-terminal, as a user runs it: the bar redraws one line, and each message
// takes that line's place instead of being written into the bar.
TEST_F (BatchRenderTest, OnATerminalTheBatchKeepsToOneProgressLine)
{
    for (const auto* name : { "a.wav", "b.wav", "c.wav" })
        writeInput (name, { ".wav", 2, 44100.0, 16 });
    // `script` hands the command to a shell as one string, so the paths are quoted to survive
    // spaces.
    const auto command = [this] { return juce::String (VANTREL_RENDER_BINARY).quoted ('\'') + " --jobs 2 -o "
                                         + outputs.getFullPathName().quoted ('\'') + " " + inputs.getFullPathName().quoted ('\''); };

    // `script` supplies the pseudo-terminal. Its -e option passes on the program's exit status,
    // without which the checks below would see that of `script` itself, and /dev/null takes the
    // transcript it would otherwise save.
    const auto good = runProgram ("script", { "-qec", command(), "/dev/null" }, juce::ChildProcess::wantStdOut, withinAMinute);
    EXPECT_EQ (good.exitCode, 0) << good.output;
    // All the redraws come down to one line, the full bar of 40 marks; a redraw that began a new
    // line would add an entry here.
    EXPECT_EQ (linesOnATerminal (good.output), juce::StringArray ("Rendering [" + juce::String::repeatedString ("#", 40) + "] 100% 3 of 3 files"))
        << good.output;

    ASSERT_TRUE (inputs.getChildFile ("b.wav").replaceWithText ("not audio"));
    const auto bad = runProgram ("script", { "-qec", command(), "/dev/null" }, juce::ChildProcess::wantStdOut, withinAMinute);
    EXPECT_EQ (bad.exitCode, 1) << bad.output;
    const auto shown = linesOnATerminal (bad.output);
    // The failure's message and the summary are all that stays on the screen: a third entry would
    // mean that a piece of the bar was left behind.
    ASSERT_EQ (shown.size(), 2) << bad.output;
    EXPECT_TRUE (shown[0].startsWith ("vantrel-render: " + inputs.getChildFile ("b.wav").getFullPathName() + ": IN is not")) << shown[0];
    EXPECT_EQ (shown[1], "vantrel-render: 1 of 3 files failed; the others are rendered");
}
} // namespace
