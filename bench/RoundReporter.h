#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vantrel::testing
{
// Prints the runs as the console does and keeps every run's time per item, in nanoseconds,
// under its name, round after round: a benchmark that registers each round's contenders side by
// side pairs their times by round, so a noisy moment affects both.
class RoundReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            repeated = repeated || run.repetitions > 1;
            if (run.run_type == Run::RT_Iteration)
                perRound[run.run_name.function_name].push_back (1e9 / run.counters.at ("items_per_second").value);
        }
    }

    // False, with the reason, when --benchmark_repetitions ran each case again within its round.
    bool roundsAreWhole() const
    {
        if (repeated)
            std::fprintf (stderr, "--benchmark_repetitions does not apply here: the rounds already repeat every case\n");
        return ! repeated;
    }

    std::vector<double> times (const std::string& name) const
    {
        const auto found = perRound.find (name);
        return found != perRound.end() ? found->second : std::vector<double> {};
    }

private:
    std::map<std::string, std::vector<double>> perRound;
    bool repeated = false;
};
} // namespace vantrel::testing
