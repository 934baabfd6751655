#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// The console's table, and every repetition's counters kept by benchmark,
// arguments and counter, for the ratios that close a run.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text: the output usually goes to a log or a pipe.
    CollectingReporter();

    void ReportRuns(const std::vector<Run> &runs) override;

    // The median over the repetitions; 0 when there is none.
    double median(const std::string &function, const std::string &args,
                  const std::string &counter) const;

private:
    static std::string key(const std::string &function, const std::string &args,
                           const std::string &counter);

    std::map<std::string, std::vector<double>> samples;
};
