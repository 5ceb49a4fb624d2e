// Measures how much inharmonic aliasing the plug-in adds to a sine, for each row of
// settings, frequency and level, in each rendering variant: Standard and HQ side by side.
//
// Method: a stereo sine at 48 kHz, half a second of settling, 65536 samples more and a
// tenth of a second after them, is written as a 32-bit float WAV and rendered by the built
// vantrel-render with the row's settings and the variant's options; an HQ render comes out
// aligned with its input, so the same samples are measured in both. Over the left channel's
// 65536 samples after the settling, an FFT through a Blackman window; the fundamental and
// each harmonic below Nyquist hold the bins of the window's main lobe around them. Printed
// is the energy outside the harmonics, DC and the lowest bins, relative to the fundamental,
// in dB. Each frequency is moved to the nearest bin centre, so that the window leaks nothing
// and the floor, measured first with the power off, is that of float rounding. Rows where
// both Standard and HQ stay above HQ's goal are marked.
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
// HQ is to bring every row that Standard leaves above this down to it or below.
constexpr double hqGoalDb = -90.0;

// A way of rendering, with the renderer options that select it; one column of the table.
struct Variant
{
    const char* name;
    juce::StringArray rendererArguments;
};

// Standard first: the HQ goal is read against it.
const std::array<Variant, 2> variants { { { "Standard", {} }, { "HQ", { "--quality", "hq" } } } };

struct Settings
{
    const char* name;
    juce::StringArray rendererArguments;
};

const Settings powerOff { "floor (power off)", { "--set", "power=0" } };

const std::array<Settings, 3> settingsRows { {
    { "defaults", {} },
    { "Aggro Parallel", { "--preset", "Aggro Parallel" } },
    { "punch, clip 100 %", { "--set", "punch=100", "--set", "clip=100" } },
} };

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

void printCell (std::optional<double> value)
{
    std::cout << std::setw (12);
    if (value)
        std::cout << std::fixed << std::setprecision (1) << *value;
    else
        std::cout << "failed";
}

void printHeading()
{
    std::cout << "\n" << std::left << std::setw (20) << "settings" << std::setw (12) << "frequency" << std::setw (8) << "level"
              << std::right;
    for (const auto& variant : variants)
        std::cout << std::setw (12) << variant.name;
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
            highest = std::max (highest.value_or (*floor), *floor);
        }
        std::cout << "  " << variant.name << " " << std::fixed << std::setprecision (1) << *highest;
        ok &= *highest < highestFloorDb;
    }
    std::cout << std::endl;
    if (! ok)
        std::cerr << "vantrel-aliasing: the floor is not below " << highestFloorDb << " dB, so the rows mean little\n";
    return ok;
}

// Where Standard is above the goal, HQ must come down to it.
bool missesHqGoal (const std::vector<std::optional<double>>& cells)
{
    const auto above = [] (const std::optional<double>& cell) { return cell.has_value() && *cell > hqGoalDb; };
    return above (cells.front()) && std::any_of (cells.begin() + 1, cells.end(), above);
}

// Prints the row's cells and whether it misses the goal; false when any render failed.
bool printRow (const Renderer& renderer, const Settings& settings, const Signal& signal, int& numMisses)
{
    std::cout << std::left << std::setw (20) << settings.name
              << std::setw (12) << (juce::String (signal.frequency, 1) + " Hz")
              << std::setw (8) << (juce::String ((int) signal.levelDb) + " dBFS") << std::right;

    std::vector<std::optional<double>> cells;
    for (const auto& variant : variants)
    {
        cells.push_back (renderer.measure (signal, argumentsFor (settings, variant)));
        printCell (cells.back());
    }

    const auto misses = missesHqGoal (cells);
    numMisses += misses ? 1 : 0;
    std::cout << (misses ? "   HQ misses the goal" : "") << std::endl;
    return std::all_of (cells.begin(), cells.end(), [] (const auto& cell) { return cell.has_value(); });
}

// Returns false when any render failed.
bool printRows (const Renderer& renderer, const std::vector<Signal>& signals)
{
    auto ok = true;
    auto numMisses = 0;
    for (const auto& settings : settingsRows)
        for (const auto& signal : signals)
            ok &= printRow (renderer, settings, signal, numMisses);

    std::cout << "\nHQ's goal, " << hqGoalDb << " dB or lower wherever Standard is above it: missed in "
              << numMisses << " of " << settingsRows.size() * signals.size() << " rows" << std::endl;
    return ok;
}

std::optional<juce::File> rendererFrom (int argc, char* argv[])
{
    const auto here = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    if (argc == 1)
        return here.getSiblingFile ("vantrel-render");
    if (argc == 3 && juce::String (argv[1]) == "--renderer")
        return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2]));
    return std::nullopt;
}

// Writes the signals into `folder`, prints the floor and then the rows.
bool measureAll (const juce::File& binary, const juce::File& folder)
{
    const auto signals = writeSignals (folder);
    if (signals.empty())
    {
        std::cerr << "vantrel-aliasing: could not write the test signals into " << folder.getFullPathName() << "\n";
        return false;
    }

    const Renderer renderer (binary, folder);
    if (! printFloor (renderer, signals))
        return false;

    std::cout << "\nEnergy outside the harmonics relative to the fundamental, dB";
    printHeading();
    return printRows (renderer, signals);
}
} // namespace

int main (int argc, char* argv[])
{
    const auto binary = rendererFrom (argc, argv);
    if (! binary)
    {
        std::cerr << "usage: vantrel-aliasing [--renderer PATH_TO_VANTREL_RENDER]\n";
        return 2;
    }
    if (! binary->existsAsFile())
    {
        std::cerr << "vantrel-aliasing: no renderer at " << binary->getFullPathName() << "\n";
        return 2;
    }

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantrel-aliasing", "");
    const auto ok = folder.createDirectory() && measureAll (*binary, folder);
    folder.deleteRecursively();
    return ok ? 0 : 1;
}
