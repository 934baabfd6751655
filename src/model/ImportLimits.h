#pragma once

class QProcessEnvironment;
class QString;

// What an import may take: memory and processor time in the child, which
// the child sets on itself, and the time on the clock, which the viewer
// watches. The viewer hands them to the child through its environment.
class ImportLimits
{
public:
    // Half the machine's memory, between 1 and 16 GiB: a model larger than
    // that would not fit beside the viewer anyway. Two minutes of processor
    // time and of waiting: far longer than any file a viewer is meant for,
    // short enough that a stuck import ends while the user still waits.
    static ImportLimits defaults();

    int memoryMiB = 4096;
    int cpuSeconds = 120;
    int wallSeconds = 120;

    void addTo(QProcessEnvironment &environment) const;
    // The limits in the environment; the defaults for any it lacks.
    static ImportLimits fromEnvironment();

    // Whether the memory limit can be set here: AddressSanitizer reserves
    // terabytes of address space for its shadow memory, which any limit on
    // the address space breaks, so a sanitized build leaves it out.
    static bool limitsMemory();
    // Sets the memory and processor-time limits on the calling process. The
    // memory is on top of what the process has mapped already (its
    // libraries), so that the limit is what the import itself may take.
    bool applyToThisProcess(QString *problem) const;
};
