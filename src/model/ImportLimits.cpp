/*
 * Carries resource limits for an importer process through environment variables and puts them in
 * force there. One process writes them with addTo() into the environment of a child; the child
 * reads them back with fromEnvironment() and calls applyToThisProcess(). Values that are absent or
 * unusable fall back to defaults(), whose memory share depends on the machine.
 */
#include "model/ImportLimits.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Both addTo() and fromEnvironment() use these names, so the two sides cannot drift apart.
const char memoryVariable[] = "VIEWER_IMPORT_MEMORY_MIB";
const char cpuVariable[] = "VIEWER_IMPORT_CPU_SECONDS";
const char wallVariable[] = "VIEWER_IMPORT_WALL_SECONDS";

int physicalMiB()
{
#ifdef Q_OS_UNIX
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    // The product is formed in 64 bits before the shift to MiB: 4194304 pages of 4096 bytes give
    // 16384. The cap keeps the result within int.
    if (pages > 0 && pageBytes > 0)
        return int(std::min<long long>((long long)pages * pageBytes >> 20, 1 << 30));
#endif
    return 8192;
}

// An unset variable, text that is not a number, a value too large for int, zero and negatives all
// give the fallback.
int positiveFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

#ifdef Q_OS_UNIX
// What the process has mapped now, from the first field of /proc/self/statm.
bool mappedBytes(unsigned long long *bytes)
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return false;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    *bytes = pages * (unsigned long long)sysconf(_SC_PAGESIZE);
    return read;
}

bool setLimit(int resource, rlim_t soft, rlim_t hard, QString *problem)
{
    const rlimit limit{soft, hard};
    if (setrlimit(resource, &limit) == 0)
        return true;
    *problem = QCoreApplication::translate("ImportLimits", "cannot limit the importer: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}
#endif

} // namespace

ImportLimits ImportLimits::defaults()
{
    ImportLimits limits;
    // Half the memory, within bounds: 8192 MiB gives 4096, 1024 MiB is raised from 512 to 1024,
    // and 65536 MiB is cut from 32768 to 16384.
    limits.memoryMiB = std::clamp(physicalMiB() / 2, 1024, 16384);
    return limits;
}

void ImportLimits::addTo(QProcessEnvironment &environment) const
{
    environment.insert(QLatin1String(memoryVariable), QString::number(memoryMiB));
    environment.insert(QLatin1String(cpuVariable), QString::number(cpuSeconds));
    environment.insert(QLatin1String(wallVariable), QString::number(wallSeconds));
}

ImportLimits ImportLimits::fromEnvironment()
{
    const ImportLimits fallback = defaults();
    ImportLimits limits;
    limits.memoryMiB = positiveFromEnvironment(memoryVariable, fallback.memoryMiB);
    limits.cpuSeconds = positiveFromEnvironment(cpuVariable, fallback.cpuSeconds);
    limits.wallSeconds = positiveFromEnvironment(wallVariable, fallback.wallSeconds);
    return limits;
}

bool ImportLimits::limitsMemory()
{
#if defined(Q_OS_UNIX) && !defined(VIEWER_SANITIZED)
    return true;
#else
    return false;
#endif
}

// The limits are set one after another, so a failure leaves the earlier ones in force. An
// unprivileged process cannot raise a hard limit again, so this belongs in a process that exists
// for the import. wallSeconds is not applied here.
bool ImportLimits::applyToThisProcess(QString *problem) const
{
#ifdef Q_OS_UNIX
    // The hard limit a second later ends a child that ignores SIGXCPU.
    if (!setLimit(RLIMIT_CPU, rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1, problem))
        return false;
    // A crash is reported by its signal; its core would only fill the disk.
    if (!setLimit(RLIMIT_CORE, 0, 0, problem))
        return false;
    // The CPU and core limits above hold even where memory is not limited.
    if (!limitsMemory())
        return true;
    unsigned long long mapped = 0;
    if (!mappedBytes(&mapped)) {
        *problem = QCoreApplication::translate(
            "ImportLimits", "cannot limit the importer: its memory map is unreadable");
        return false;
    }
    // RLIMIT_AS counts the whole address space, including libraries already loaded, so memoryMiB
    // is added to what is mapped now. With 300 MiB mapped and 4096 allowed, the limit is 4396 MiB.
    const rlim_t bytes = rlim_t(mapped + ((unsigned long long)memoryMiB << 20));
    return setLimit(RLIMIT_AS, bytes, bytes, problem);
#else
    Q_UNUSED(problem)
    return true;
#endif
}
