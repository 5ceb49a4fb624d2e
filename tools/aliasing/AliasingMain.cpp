// Measures how much inharmonic aliasing the plug-in adds to a sine, for each row of
// settings, frequency and level, in each rendering variant: Standard, HQ and Max side by side.
//
// Method: a stereo sine at 48 kHz, half a second of settling, 65536 samples more and a
// tenth of a second after them, is written as a 32-bit float WAV and rendered by the built
// vantrel-render with the row's settings and the variant's options; an oversampled render comes out
// aligned with its input, so the same samples are measured in both. Over the left channel's
// 65536 samples after the settling, an FFT through a Blackman window; the fundamental and
// each harmonic below Nyquist hold the bins of the window's main lobe around them. Printed
// is the energy outside the harmonics, DC and the lowest bins, relative to the fundamental,
// in dB, over the whole band and over the audio band, which is what a listener hears of it.
// Each frequency is moved to the nearest bin centre, so that the window leaks nothing and
// the floor, measured first with the power off, is that of float rounding. In the audio
// band, a row is marked where Standard and a quality both stay above that quality's goal,
// and where a quality is worse than Standard; either makes the run fail, unless it was
// asked only to print.
#include "AliasingMeasure.h"
#include "SineRenders.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <iostream>
#include <optional>
#include <vector>

namespace
{
using namespace vantrel::aliasing;

// The power-off render must show that the method itself adds nothing worth reading.
constexpr double highestFloorDb = -120.0;

// A way of rendering, with the renderer options that select it, and its goal in the audio
// band: in every row, or only in the rows of settings that every goal covers.
struct Variant
{
    const char* name;
    juce::StringArray rendererArguments;
    double goalDb;
    bool goalInEveryRow;
};

// Standard first: the others are read against it.
const std::array<Variant, 3> variants { {
    { "Standard", {}, 0.0, false },
    { "HQ", { "--quality", "hq" }, -90.0, false },
    { "Max", { "--quality", "max" }, -100.0, true },
} };

struct Settings
{
    const char* name;
    juce::StringArray rendererArguments;
    bool inEveryGoal;
};

const Settings powerOff { "floor (power off)", { "--set", "power=0" }, false };

// Punch and clip at 100 % saturate hard enough that only the highest quality is held to a goal there.
const std::array<Settings, 3> settingsRows { {
    { "defaults", {}, true },
    { "Aggro Parallel", { "--preset", "Aggro Parallel" }, true },
    { "punch, clip 100 %", { "--set", "punch=100", "--set", "clip=100" }, false },
} };

constexpr int cellWidth = 20;

// Away from frequencies whose overtones fold back onto themselves, such as 12 kHz.
constexpr std::array<double, 4> nominalFrequencies { 997.0, 3123.0, 7123.0, 11111.0 };
constexpr std::array<double, 2> levelsDb { -1.0, -6.0 };

juce::StringArray argumentsFor (const Settings& settings, const Variant& variant)
{
    auto arguments = settings.rendererArguments;
    arguments.addArray (variant.rendererArguments);
    return arguments;
}

std::vector<Signal> writeSignals (const juce::File& folder)
{
    std::vector<Signal> signals;
    for (const auto nominal : nominalFrequencies)
        for (const auto level : levelsDb)
        {
            const auto frequency = binCentredFrequency (nominal, sampleRate);
            Signal signal { frequency, level, folder.getChildFile ("sine-" + juce::String (signals.size()) + ".wav") };
            if (! writeSine (signal))
                return {};
            signals.push_back (signal);
        }
    return signals;
}

void printCell (const std::optional<InharmonicLevels>& levels)
{
    std::cout << std::setw (cellWidth);
    if (levels)
        std::cout << (juce::String (levels->wholeBandDb, 1) + " / " + juce::String (levels->audioBandDb, 1));
    else
        std::cout << "failed";
}

void printHeading()
{
    std::cout << "\n" << std::left << std::setw (20) << "settings" << std::setw (12) << "frequency" << std::setw (8) << "level"
              << std::right;
    for (const auto& variant : variants)
        std::cout << std::setw (cellWidth) << (juce::String (variant.name) + " all / audio");
    std::cout << "\n";
}

// The highest floor over all signals, per variant; false when a render failed or a floor
// is not far below what the rows can show.
bool printFloor (const Renderer& renderer, const std::vector<Signal>& signals)
{
    auto ok = true;
    std::cout << powerOff.name << ", highest over the signals, dB:";
    for (const auto& variant : variants)
    {
        std::optional<double> highest;
        for (const auto& signal : signals)
        {
            const auto floor = renderer.measure (signal, argumentsFor (powerOff, variant));
            if (! floor)
            {
                std::cout << std::endl;
                return false;
            }
            highest = std::max (highest.value_or (floor->wholeBandDb), floor->wholeBandDb);
        }
        std::cout << "  " << variant.name << " " << std::fixed << std::setprecision (1) << *highest;
        ok &= *highest < highestFloorDb;
    }
    std::cout << std::endl;
    if (! ok)
        std::cerr << "vantrel-aliasing: the floor is not below " << highestFloorDb << " dB, so the rows mean little\n";
    return ok;
}

// Prints the row's cells and what they say of each quality; counts it as missed when they
// say anything. False when a render failed.
bool printRow (const Renderer& renderer, const Settings& settings, const Signal& signal, int& numMisses)
{
    std::cout << std::left << std::setw (20) << settings.name
              << std::setw (12) << (juce::String (signal.frequency, 1) + " Hz")
              << std::setw (8) << (juce::String ((int) signal.levelDb) + " dBFS") << std::right;

    std::array<std::optional<InharmonicLevels>, std::tuple_size_v<decltype (variants)>> cells;
    for (size_t v = 0; v < variants.size(); ++v)
    {
        cells[v] = renderer.measure (signal, argumentsFor (settings, variants[v]));
        printCell (cells[v]);
    }

    if (std::any_of (cells.begin(), cells.end(), [] (const auto& cell) { return ! cell; }))
    {
        std::cout << std::endl;
        return false;
    }

    auto missed = false;
    for (size_t v = 1; v < variants.size(); ++v)
    {
        const auto& variant = variants[v];
        const auto goal = variant.goalInEveryRow || settings.inEveryGoal ? variant.goalDb : 0.0;
        const auto verdict = judge (cells[0]->audioBandDb, cells[v]->audioBandDb, goal);
        if (verdict.missesGoal)
            std::cout << "   " << variant.name << " misses its goal";
        if (verdict.worseThanStandard)
            std::cout << "   " << variant.name << " worse than Standard";
        missed |= verdict.missesGoal || verdict.worseThanStandard;
    }
    numMisses += missed ? 1 : 0;
    std::cout << std::endl;
    return true;
}

// Returns false when any render failed; `numMisses` counts the rows marked.
bool printRows (const Renderer& renderer, const std::vector<Signal>& signals, int& numMisses)
{
    auto ok = true;
    for (const auto& settings : settingsRows)
        for (const auto& signal : signals)
            ok &= printRow (renderer, settings, signal, numMisses);

    std::cout << "\nIn the audio band, each quality's goal wherever Standard is above it, and never above Standard:";
    for (size_t v = 1; v < variants.size(); ++v)
        std::cout << " " << variants[v].name << " " << variants[v].goalDb << " dB" << (variants[v].goalInEveryRow ? " in every row;" : " at the defaults and Aggro Parallel;");
    std::cout << " missed in " << numMisses << " of " << settingsRows.size() * signals.size() << " rows" << std::endl;
    return ok;
}

struct Options
{
    juce::File renderer;
    bool printOnly = false;
};

std::optional<Options> optionsFrom (int argc, char* argv[])
{
    Options options { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("vantrel-render") };
    for (int k = 1; k < argc; ++k)
    {
        const auto argument = juce::String::fromUTF8 (argv[k]);
        if (argument == "--print-only")
            options.printOnly = true;
        else if (argument == "--renderer" && k + 1 < argc)
            options.renderer = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[++k]));
        else
            return std::nullopt;
    }
    return options;
}

enum class Outcome { measured, missed, failed };

// Writes the signals into `folder`, prints the floor and then the rows.
Outcome measureAll (const juce::File& binary, const juce::File& folder)
{
    const auto signals = writeSignals (folder);
    if (signals.empty())
    {
        std::cerr << "vantrel-aliasing: could not write the test signals into " << folder.getFullPathName() << "\n";
        return Outcome::failed;
    }

    const Renderer renderer (binary, folder);
    if (! printFloor (renderer, signals))
        return Outcome::failed;

    std::cout << "\nEnergy outside the harmonics relative to the fundamental, dB, in the whole band / below "
              << audioBandEdge (sampleRate) / 1000.0 << " kHz";
    printHeading();
    auto numMisses = 0;
    if (! printRows (renderer, signals, numMisses))
        return Outcome::failed;
    return numMisses > 0 ? Outcome::missed : Outcome::measured;
}
} // namespace

// Exits 1 when a render failed or the floor is too high, and when a row is marked unless
// --print-only is given; 2 on a wrong command line.
int main (int argc, char* argv[])
{
    const auto options = optionsFrom (argc, argv);
    if (! options)
    {
        std::cerr << "usage: vantrel-aliasing [--renderer PATH_TO_VANTREL_RENDER] [--print-only]\n";
        return 2;
    }
    if (! options->renderer.existsAsFile())
    {
        std::cerr << "vantrel-aliasing: no renderer at " << options->renderer.getFullPathName() << "\n";
        return 2;
    }

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantrel-aliasing", "");
    const auto outcome = folder.createDirectory() ? measureAll (options->renderer, folder) : Outcome::failed;
    folder.deleteRecursively();
    if (outcome == Outcome::missed && ! options->printOnly)
        std::cerr << "vantrel-aliasing: a quality misses in the rows marked (--print-only to only print them)\n";
    return outcome == Outcome::measured || (outcome == Outcome::missed && options->printOnly) ? 0 : 1;
}
