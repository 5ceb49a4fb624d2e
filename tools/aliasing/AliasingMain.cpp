// Measures how much inharmonic aliasing the plug-in adds to a sine, for each row of
// settings, frequency and level, in each rendering variant.
//
// Method: a stereo sine at 48 kHz, half a second of settling and then 65536 samples
// more, is written as a 32-bit float WAV and rendered by the built vantrel-render with
// the row's settings and the variant's options. Over the left channel after the settling,
// a 65536-point FFT through a Blackman window; the fundamental and each harmonic below
// Nyquist hold the bins of the window's main lobe around them. Printed is the energy
// outside the harmonics, DC and the lowest bins, relative to the fundamental, in dB. Each
// frequency is moved to the nearest bin centre, so that the window leaks nothing and the
// floor, measured first with the power off, is that of float rounding.
#include "AliasingMeasure.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using namespace vantrel::aliasing;

constexpr double sampleRate = 48000.0;
constexpr int settlingSamples = (int) sampleRate / 2;
constexpr int numFrames = settlingSamples + fftSize;
// The power-off render must show that the method itself adds nothing worth reading.
constexpr double highestFloorDb = -120.0;

// A way of rendering, with the renderer options that select it; one column of the table.
struct Variant
{
    const char* name;
    juce::StringArray rendererArguments;
};

const std::array<Variant, 1> variants { { { "Standard", {} } } };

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

struct Signal
{
    double frequency, levelDb;
    juce::File file;
};

bool writeSine (const Signal& signal)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    const auto amplitude = juce::Decibels::decibelsToGain (signal.levelDb);
    for (int n = 0; n < numFrames; ++n)
    {
        const auto sample = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * signal.frequency * n / sampleRate));
        buffer.setSample (0, n, sample);
        buffer.setSample (1, n, sample);
    }

    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (signal.file);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, numFrames);
}

// The left channel after the settling, or nothing when the file does not hold it all.
std::optional<std::vector<float>> readMeasuredPart (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->lengthInSamples < numFrames)
        return std::nullopt;

    juce::AudioBuffer<float> buffer (1, fftSize);
    if (! reader->read (&buffer, 0, fftSize, settlingSamples, true, false))
        return std::nullopt;
    return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + fftSize);
}

class Renderer
{
public:
    Renderer (const juce::File& rendererBinary, const juce::File& workFolder) : binary (rendererBinary), folder (workFolder) {}

    // The measure of `signal` rendered with `arguments`; prints why and returns nothing on failure.
    std::optional<double> measure (const Signal& signal, const juce::StringArray& arguments) const
    {
        const auto output = folder.getChildFile ("rendered.wav");
        output.deleteFile();

        juce::StringArray command { binary.getFullPathName() };
        command.addArray (arguments);
        command.add (signal.file.getFullPathName());
        command.add (output.getFullPathName());

        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return fail ("could not start " + binary.getFullPathName());

        const auto messages = process.readAllProcessOutput();
        process.waitForProcessToFinish (-1);
        // A renderer killed by a signal reads as exit code 0, but leaves no complete file.
        const auto samples = process.getExitCode() == 0 ? readMeasuredPart (output) : std::nullopt;
        if (! samples)
            return fail (command.joinIntoString (" ") + " failed:\n" + messages);

        return inharmonicLevelDb (samples->data(), signal.frequency, sampleRate);
    }

private:
    static std::optional<double> fail (const juce::String& message)
    {
        std::cerr << "vantrel-aliasing: " << message << std::endl;
        return std::nullopt;
    }

    juce::File binary, folder;
};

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

// Returns false when any render failed.
bool printRows (const Renderer& renderer, const std::vector<Signal>& signals)
{
    auto ok = true;
    for (const auto& settings : settingsRows)
        for (const auto& signal : signals)
        {
            std::cout << std::left << std::setw (20) << settings.name
                      << std::setw (12) << (juce::String (signal.frequency, 1) + " Hz")
                      << std::setw (8) << (juce::String ((int) signal.levelDb) + " dBFS") << std::right;
            for (const auto& variant : variants)
            {
                const auto measured = renderer.measure (signal, argumentsFor (settings, variant));
                printCell (measured);
                ok &= measured.has_value();
            }
            std::cout << std::endl;
        }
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
