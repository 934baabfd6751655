#pragma once

#include <string>
#include <vector>

// The benchmark's command line with `repetitions` interleaved repetitions in
// front, so that a changing machine load reaches every benchmark alike;
// what the command line says itself comes after, and wins.
inline std::vector<char *> withInterleavedRepetitions(int argc, char **argv, int repetitions)
{
    static std::string repetitionsOption;
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    repetitionsOption = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::vector<char *> arguments{argv[0], repetitionsOption.data(), interleaving};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    return arguments;
}
