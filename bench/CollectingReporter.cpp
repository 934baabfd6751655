/*
 * Collects counter values while runs are reported and answers medians from them afterwards; both
 * sides build the map key with key(), so a lookup must spell the arguments as the library does,
 * such as 512/512.
 */
#include "CollectingReporter.h"

#include <algorithm>

CollectingReporter::CollectingReporter() : ConsoleReporter(OO_Tabular) {}

void CollectingReporter::ReportRuns(const std::vector<Run> &runs)
{
    // The mean, median and deviation runs that the library adds after the repetitions are skipped,
    // or they would count as samples.
    for (const Run &run : runs)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            for (const auto &counter : run.counters)
                samples[key(run.run_name.function_name, run.run_name.args, counter.first)]
                    .push_back(counter.second);
    ConsoleReporter::ReportRuns(runs);
}

double CollectingReporter::median(const std::string &function, const std::string &args,
                                  const std::string &counter) const
{
    const auto found = samples.find(key(function, args, counter));
    if (found == samples.end() || found->second.empty())
        return 0.0;
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // With 4 values middle is 2, so the result averages values[1] and values[2].
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::string CollectingReporter::key(const std::string &function, const std::string &args,
                                    const std::string &counter)
{
    return function + "/" + args + ":" + counter;
}
