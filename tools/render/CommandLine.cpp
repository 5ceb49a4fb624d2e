/*
 * Parses the arguments of vantrel-render into RenderOptions and builds its help and parameter
 * texts. parseCommandLine walks the arguments once, sends options that take a value through a
 * table of parser functions, and gathers arguments that are not options as file names. Those names
 * are checked at the end, because their meaning depends on options that may come after them. The
 * parsers in the table return an error message, empty for success, and the first error ends the
 * parsing, with the options possibly half filled.
 */
#include "CommandLine.h"

#include "engine/Parameters.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace vantrel::render
{
namespace
{
using Parameter = ParameterDefinition;

// %g keeps at most six significant digits and drops trailing zeros: 0.50 reads 0.5 and 20000 stays
// 20000, while 1000000 would read 1e+06.
juce::String formatNumber (double value)
{
    return juce::String::formatted ("%g", value);
}

juce::String validIds()
{
    juce::StringArray ids;
    for (const auto& parameter : parameterTable)
        ids.add (parameter.id);
    return ids.joinIntoString (", ");
}

// Choices are numbered from 0 because that index is the value --set takes. A decimal parameter
// gets an empty list.
juce::String choiceList (const Parameter& parameter)
{
    if (parameter.kind == ParameterKind::toggle)
        return "0 off, 1 on";

    juce::StringArray choices;
    if (parameter.kind == ParameterKind::choice)
        for (int k = 0; k < parameter.numChoices(); ++k)
            choices.add (juce::String (k) + " " + parameter.choices[(size_t) k]);
    return choices.joinIntoString (", ");
}

juce::String acceptedValues (const Parameter& parameter)
{
    if (parameter.kind == ParameterKind::decimal)
        return "a number from " + formatNumber (parameter.minimum) + " to " + formatNumber (parameter.maximum);
    return "a whole number: " + choiceList (parameter);
}

// Locale-independent and strict: no leading space, no trailing text, nothing infinite.
std::optional<double> parsePlainNumber (const juce::String& text)
{
    // from_chars takes a minus but no leading plus, so one plus is removed and +6 parses as 6. It
    // stays in front of a second sign, or +-6 would slip through as -6.
    auto digits = text.toStdString();
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-' && digits[1] != '+')
        digits.erase (0, 1);

    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    const auto [last, error] = std::from_chars (digits.data(), end, value);
    // from_chars stops at the first character it cannot use, so comparing last with end is what
    // rejects 6dB. It also reads inf and nan as numbers, which isfinite rejects.
    if (digits.empty() || error != std::errc() || last != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Why a value does not suit the parameter, or nothing when it does.
juce::String checkValue (const Parameter& parameter, std::optional<double> value)
{
    const auto accepted = juce::String (parameter.id) + " takes " + acceptedValues (parameter);
    // Comes first because the later checks dereference the value.
    if (! value.has_value())
        return "malformed value; " + accepted;
    if (*value < parameter.minimum || *value > parameter.maximum)
        return "value out of range; " + accepted;
    // The range has been checked by now: for a choice from 0 to 3, 3.5 is reported as out of range
    // and 1.5 as not a whole number.
    if (parameter.kind != ParameterKind::decimal && *value != std::round (*value))
        return "not a whole number; " + accepted;
    return {};
}

juce::String parseSetting (const juce::String& argument, RenderOptions& options)
{
    // Splits at the first equals sign, so attack=6 gives attack and 6, while a second sign stays
    // in the value and makes it malformed.
    const auto id = argument.upToFirstOccurrenceOf ("=", false, false);
    const auto value = parsePlainNumber (argument.fromFirstOccurrenceOf ("=", false, false));
    const auto* parameter = findParameter (id);

    // Without an equals sign the id is the whole argument, so the form is tested before the lookup
    // result; a bare attack is told to use id=value instead of being called malformed.
    juce::String problem;
    if (! argument.containsChar ('=') || id.isEmpty())
        problem = "expected id=value";
    else if (parameter == nullptr)
        problem = "unknown parameter id '" + id + "'";
    else
        problem = checkValue (*parameter, value);

    if (problem.isNotEmpty())
        return "--set " + argument + ": " + problem + " (valid ids: " + validIds() + ")";

    // checkValue has refused a missing value, so dereferencing is valid here. A repeated id is
    // appended again, in the order given.
    options.settings.push_back ({ parameter->id, (float) *value });
    return {};
}

// A whole number from 1 to `maximum`, or 0 for anything else.
int parseCount (const juce::String& argument, int maximum)
{
    // At most seven digits keep the value, up to 9999999, well inside an int. Signs, spaces and
    // decimal points fail the digit test.
    const auto fits = argument.isNotEmpty() && argument.length() <= 7 && argument.containsOnly ("0123456789");
    const auto value = fits ? argument.getIntValue() : 0;
    return value <= maximum ? value : 0;
}

juce::String parseBlockSize (const juce::String& argument, RenderOptions& options)
{
    // An accepted count is at least 1, so 0 can stand for refusal: both 0 and 1048577, one past
    // maximumBlockSize, end up here. The default of 512 is overwritten even then.
    options.blockSize = parseCount (argument, maximumBlockSize);
    if (options.blockSize == 0)
        return "--block expects a whole number of frames from 1 to " + juce::String (maximumBlockSize)
             + ", got '" + argument + "'";
    return {};
}

juce::String parseJobs (const juce::String& argument, RenderOptions& options)
{
    // A typed 0 is refused although 0 is the stored default for one per core. That lets
    // takePositionals read a nonzero jobs as a sign that --jobs was given.
    options.jobs = parseCount (argument, maximumJobs);
    if (options.jobs == 0)
        return "--jobs expects a whole number of files from 1 to " + juce::String (maximumJobs) + ", got '" + argument + "'";
    return {};
}

juce::String parseOutputFormat (const juce::String& argument, RenderOptions& options)
{
    // The comparison is case-sensitive, so WAV is refused. Past this test, whatever is not wav is
    // flac.
    if (argument != "wav" && argument != "flac")
        return "--format expects wav or flac, got '" + argument + "'";

    options.outputFormat = argument == "wav" ? OutputFormat::wav : OutputFormat::flac;
    return {};
}

juce::String parseOutputDepth (const juce::String& argument, RenderOptions& options)
{
    const std::pair<const char*, OutputDepth> depths[] { { "16", OutputDepth::int16 }, { "24", OutputDepth::int24 },
                                                         { "32f", OutputDepth::float32 } };
    // The whole name must match, so 32 without its f is refused. A repeated --bits replaces the
    // earlier one.
    for (const auto& [name, depth] : depths)
        if (argument == name)
        {
            options.outputDepth = depth;
            return {};
        }
    return "--bits expects 16, 24 or 32f, got '" + argument + "'";
}

juce::String parseOutputFolder (const juce::String& argument, RenderOptions& options)
{
    // outputFolder is filled once -o has been read, so isBatch doubles as the test for a second
    // -o.
    if (options.isBatch())
        return "-o is given twice ('" + options.outputFolder + "' and '" + argument + "'); a batch has one OUTDIR";
    // An empty name would leave isBatch false and turn the command into a single render without a
    // word.
    if (argument.isEmpty())
        return "-o needs a folder, got ''";

    options.outputFolder = argument;
    return {};
}

// A repeated --quality replaces the earlier one, unlike --preset and -o, which refuse a second.
juce::String parseQuality (const juce::String& argument, RenderOptions& options)
{
    constexpr std::pair<const char*, vantrel::Quality> qualities[] { { "standard", vantrel::Quality::standard },
                                                                     { "hq", vantrel::Quality::hq },
                                                                     { "max", vantrel::Quality::max } };
    for (const auto& [name, quality] : qualities)
        if (argument == name)
        {
            options.quality = quality;
            return {};
        }
    return "--quality expects standard, hq or max, got '" + argument + "'";
}

// Only the name: which preset it is, if any, is known once the processor exists.
juce::String parsePresetName (const juce::String& argument, RenderOptions& options)
{
    // A stored name marks --preset as already read, which works only because an empty name is
    // refused below.
    if (options.presetName.isNotEmpty())
        return "--preset is given twice ('" + options.presetName + "' and '" + argument + "'); only one preset applies";
    if (argument.isEmpty())
        return "--preset needs a preset name, got ''";

    options.presetName = argument;
    return {};
}

struct OptionWithValue
{
    const char* name;
    const char* whenValueIsMissing;
    // Returns the message to show, or an empty string once the value is stored in the options.
    juce::String (*parse) (const juce::String& value, RenderOptions& options);
};

// Adding an option that takes a value needs a row here, with its parser declared above, and its
// own lines in usageText, which is not built from this table.
constexpr OptionWithValue optionsWithValues[] {
    { "--set", "--set needs id=value", parseSetting },
    { "--block", "--block needs a number of frames", parseBlockSize },
    { "--quality", "--quality needs standard, hq or max", parseQuality },
    { "--preset", "--preset needs a preset name (see --list-presets)", parsePresetName },
    { "--format", "--format needs wav or flac", parseOutputFormat },
    { "--bits", "--bits needs 16, 24 or 32f", parseOutputDepth },
    { "-o", "-o needs a folder (OUTDIR)", parseOutputFolder },
    { "--jobs", "--jobs needs a number of files", parseJobs },
};

// Matches the whole argument, so --block=64 finds nothing and is reported as an unknown option.
// The result points into the table and is null when nothing matches.
const OptionWithValue* findOptionWithValue (const juce::String& argument)
{
    for (const auto& option : optionsWithValues)
        if (argument == option.name)
            return &option;
    return nullptr;
}

// Expects one of the two listing actions: any other would be named --list-presets. showHelp does
// not get this far, since parseCommandLine returns on it at once.
juce::String listingOption (RenderOptions::Action action)
{
    return action == RenderOptions::Action::listParameters ? "--list-params" : "--list-presets";
}

// Checks the file names and moves them into the options.
juce::String takePositionals (RenderOptions& options, const juce::StringArray& positionals, int numArguments)
{
    // numArguments counts options as well as file names, so --list-params --block 64, with 3
    // arguments, is refused too.
    if (options.action != RenderOptions::Action::render)
        return numArguments == 1 ? "" : listingOption (options.action) + " takes no other arguments";

    if (options.isBatch())
    {
        // In a batch every file name is an input; one meant as OUT would be taken as another IN.
        options.inputPaths = positionals;
        return positionals.isEmpty() ? "missing IN: a batch needs files or folders to render (see --help)" : "";
    }
    // Reached only without -o, where these two options would have no effect, so they are refused
    // instead of ignored.
    if (options.recursive || options.jobs != 0)
        return juce::String (options.recursive ? "--recursive" : "--jobs") + " is for a batch: name its folder with -o OUTDIR";

    if (positionals.size() > 2)
        return "unexpected argument '" + positionals[2] + "': only IN and OUT are taken (for many files, -o OUTDIR)";
    // A single name is taken as IN, so only OUT is reported missing.
    if (positionals.size() < 2)
        return positionals.isEmpty() ? "missing IN and OUT (see --help)" : "missing OUT (see --help)";

    options.inputPath = positionals[0];
    options.outputPath = positionals[1];
    return {};
}
} // namespace

ParsedCommandLine parseCommandLine (const juce::StringArray& arguments)
{
    ParsedCommandLine parsed;
    auto& options = parsed.options;
    juce::StringArray positionals;

    // Stopping at the first error keeps its message from being replaced by a later one. Options
    // with a value advance k themselves.
    for (int k = 0; k < arguments.size() && parsed.succeeded(); ++k)
    {
        const auto& argument = arguments[k];

        // Returns before the file names are checked, so help works with an otherwise incomplete
        // command. An earlier error still wins, and in --set --help the word is consumed as the
        // value of --set.
        if (argument == "--help" || argument == "-h")
        {
            options.action = RenderOptions::Action::showHelp;
            return parsed;
        }

        // Known names are tested before the leading dash, which would call them unknown. An
        // option's value is taken whatever it looks like, so --preset -x asks for a preset named
        // -x. A file name that begins with a dash needs a path in front, such as ./-a.wav.
        if (argument == "--list-params")
            options.action = RenderOptions::Action::listParameters;
        else if (argument == "--list-presets")
            options.action = RenderOptions::Action::listPresets;
        else if (argument == "--recursive")
            options.recursive = true;
        else if (const auto* option = findOptionWithValue (argument))
            parsed.error = k + 1 == arguments.size() ? option->whenValueIsMissing : option->parse (arguments[++k], options);
        else if (argument.startsWith ("-"))
            parsed.error = "unknown option '" + argument + "' (see --help)";
        else
            positionals.add (argument);
    }

    // Skipped after an error, because the assignment would overwrite its message, possibly with an
    // empty string that reads as success.
    if (parsed.succeeded())
        parsed.error = takePositionals (options, positionals, arguments.size());

    return parsed;
}

// The text is fixed, so the defaults it states, such as 512 frames, must be changed by hand
// together with RenderOptions.
juce::String usageText()
{
    return "Usage: vantrel-render [options] IN OUT\n"
           "       vantrel-render [options] [--recursive] [--jobs N] -o OUTDIR IN...\n"
           "       vantrel-render --list-params\n"
           "       vantrel-render --list-presets\n"
           "\n"
           "Renders IN, a mono or stereo WAV, AIFF or FLAC file, through Vantrel Q7 into OUT,\n"
           "at the file's own sample rate, in the same format and bit depth unless --format\n"
           "or --bits say otherwise. Warns on standard error when an integer OUT had to clip\n"
           "samples beyond full scale, and when IN holds fewer frames than its header\n"
           "announces; only those are rendered.\n"
           "\n"
           "With -o, renders every IN into OUTDIR under its own name, several at once; an IN\n"
           "that is a folder gives its WAV, AIFF and FLAC files. A file that fails is reported\n"
           "with its reason and the others go on; the status is 0 only when all succeeded.\n"
           "\n"
           "  --preset NAME    starts from a factory or user preset, named exactly as listed;\n"
           "                   a factory preset wins over a user preset of the same name\n"
           "  --set id=value   sets a parameter in its own units, e.g. --set attack=6;\n"
           "                   applied after --preset, so it adjusts the preset\n"
           "  --block N        processes N frames at a time (default 512)\n"
           "  --quality Q      standard (the default), hq or max, which shape oversampled;\n"
           "                   their OUT is aligned with IN, the latency taken out\n"
           "  --format F       writes wav or flac instead of IN's format\n"
           "  --bits B         writes 16 or 24-bit integers or 32f, 32-bit floats\n"
           "  -o OUTDIR        renders a batch into OUTDIR, made if it is missing\n"
           "  --recursive      takes the audio files of an IN folder's subfolders too, into\n"
           "                   the same subfolders of OUTDIR\n"
           "  --jobs N         renders N files at once (default: one per core)\n"
           "  --list-params    lists the parameters, their ranges and defaults\n"
           "  --list-presets   lists the factory presets, then the user presets, one a line,\n"
           "                   invisible characters as their code points (<U+200B>); fails\n"
           "                   saying why when the user presets cannot be listed\n"
           "  --help           shows this text\n";
}

juce::String parameterListText()
{
    // paddedRight fills up to a width but never cuts, so an id longer than 13 characters shifts
    // the rest of its row instead of losing letters. trimEnd drops the padding that is left when a
    // parameter has no choices.
    const auto row = [] (const juce::String& id, const juce::String& name, const juce::String& range,
                         const juce::String& defaultValue, const juce::String& choices)
    {
        return (id.paddedRight (' ', 13) + name.paddedRight (' ', 13) + range.paddedRight (' ', 12)
                + defaultValue.paddedRight (' ', 9) + choices).trimEnd() + "\n";
    };

    // The heading goes through the same lambda as the rows, so a changed width keeps both aligned.
    auto text = row ("id", "name", "range", "default", "choices");
    for (const auto& parameter : parameterTable)
    {
        const auto range = formatNumber (parameter.minimum) + " to " + formatNumber (parameter.maximum);
        text << row (parameter.id, parameter.name, range, formatNumber (parameter.defaultValue), choiceList (parameter));
    }
    return text;
}
} // namespace vantrel::render
