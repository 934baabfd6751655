// Runs a command and measures it as a user waits for it: the wall time from
// just before the launch to the command's exit and to the last write of the
// picture it makes, and the peak resident memory of every process it starts.
// Each process's peak is its VmHWM, read when it exits (a ptrace exit stop,
// while its memory is still there), so a child that lives only a moment is
// counted as exactly as the command itself; /usr/bin/time would give only the
// largest single process. Only processes that run a program of their own
// count: a fork that never gets to exec (Qt trying to start dbus-launch)
// shares its parent's pages. The sum counts each process's shared libraries
// once per process, as adding their peaks does, and the peaks of processes
// that never ran at the same time: an upper bound. The tree's peak at any one
// moment is sampled too, every 2 ms, from the resident sizes of the programs
// then running; it may miss a peak shorter than that.
//
// Usage: run_measured [--picture FILE] -- COMMAND [ARGUMENT...]
// Prints one line:
//   wall_ms=W picture_ms=P peak_sum_kib=S peak_max_kib=M peak_at_once_kib=A
//   processes=N status=X
// picture_ms is -1 when the picture was not written.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Options
{
    std::string picture;
    std::vector<char *> command;
};

// The programs running now, and the largest sum of their resident sizes seen.
struct RunningPrograms
{
    std::mutex mutex;
    std::set<pid_t> pids;
    std::atomic<bool> finished{false};
    long peakKib = 0;
};

struct Outcome
{
    std::int64_t exitedNs = 0;
    int status = 0;
    // The peak of each process, by its process (thread group) id.
    std::map<pid_t, long> peakKib;
    // The processes that ran a program of their own.
    std::set<pid_t> programs;
};

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "run_measured: %s\n", message.c_str());
    std::exit(125);
}

std::int64_t nowNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Options parse(int argc, char **argv)
{
    Options options;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--picture") == 0) {
        options.picture = argv[i + 1];
        i += 2;
    }
    if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc)
        fail("usage: run_measured [--picture FILE] -- COMMAND [ARGUMENT...]");
    options.command.assign(argv + i + 1, argv + argc);
    options.command.push_back(nullptr);
    return options;
}

// A field of /proc/PID/status in kB or as a number; -1 when it has none (a
// thread whose process has already let go of its memory).
long statusField(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0 && line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

long residentKib(pid_t pid)
{
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0;
    long resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void sampleRunning(RunningPrograms &running)
{
    while (!running.finished) {
        long sum = 0;
        {
            const std::lock_guard<std::mutex> lock(running.mutex);
            for (const pid_t pid : running.pids)
                sum += residentKib(pid);
            running.peakKib = std::max(running.peakKib, sum);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void recordPeak(pid_t thread, Outcome &outcome)
{
    const long process = statusField(thread, "Tgid");
    const long peak = statusField(thread, "VmHWM");
    if (process <= 0 || peak < 0)
        return;
    long &kept = outcome.peakKib[pid_t(process)];
    kept = std::max(kept, peak);
}

pid_t launch(const Options &options)
{
    const pid_t child = fork();
    if (child < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        execvp(options.command[0], options.command.data());
        std::fprintf(stderr, "run_measured: %s: %s\n", options.command[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        fail("the command did not start");
    const long traced = PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE |
                        PTRACE_O_TRACEEXEC | PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL;
    if (ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void *>(traced)) != 0)
        fail(std::string("ptrace: ") + std::strerror(errno));
    return child;
}

// The signal a stopped tracee is resumed with: none for the tracer's own
// stops (events, and the stop every new tracee starts with), else its own.
int signalToDeliver(int status)
{
    const int signal = WSTOPSIG(status);
    if (status >> 16 != 0 || signal == SIGSTOP || signal == SIGTRAP)
        return 0;
    return signal;
}

// Follows every process and thread of the command until the last has ended.
Outcome follow(pid_t command, RunningPrograms &running)
{
    Outcome outcome;
    ptrace(PTRACE_CONT, command, nullptr, nullptr);
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, __WALL);
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (pid == command) {
                outcome.exitedNs = nowNs(CLOCK_MONOTONIC);
                outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            continue;
        }
        if (status >> 16 == PTRACE_EVENT_EXEC) {
            outcome.programs.insert(pid);
            const std::lock_guard<std::mutex> lock(running.mutex);
            running.pids.insert(pid);
        }
        if (status >> 16 == PTRACE_EVENT_EXIT) {
            recordPeak(pid, outcome);
            const std::lock_guard<std::mutex> lock(running.mutex);
            running.pids.erase(pid);
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void *>(long(signalToDeliver(status))));
    }
    return outcome;
}

// When the picture was last written, in nanoseconds of the real-time clock;
// -1 when there is none.
std::int64_t pictureWrittenNs(const std::string &picture)
{
    struct stat written
    {
    };
    if (picture.empty() || stat(picture.c_str(), &written) != 0)
        return -1;
    return std::int64_t(written.st_mtim.tv_sec) * 1000000000 + written.st_mtim.tv_nsec;
}

void report(const Outcome &outcome, long atOnceKib, std::int64_t startedNs,
            std::int64_t startedRealNs, std::int64_t pictureNs)
{
    long sum = 0;
    long largest = 0;
    for (const pid_t process : outcome.programs) {
        const auto found = outcome.peakKib.find(process);
        const long peak = found == outcome.peakKib.end() ? 0 : found->second;
        sum += peak;
        largest = std::max(largest, peak);
    }
    const double pictureMs = pictureNs < 0 ? -1.0 : double(pictureNs - startedRealNs) / 1e6;
    std::printf("wall_ms=%.1f picture_ms=%.1f peak_sum_kib=%ld peak_max_kib=%ld "
                "peak_at_once_kib=%ld processes=%zu status=%d\n",
                double(outcome.exitedNs - startedNs) / 1e6, pictureMs, sum, largest, atOnceKib,
                outcome.programs.size(), outcome.status);
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    if (!options.picture.empty())
        unlink(options.picture.c_str());
    const std::int64_t startedRealNs = nowNs(CLOCK_REALTIME);
    const std::int64_t startedNs = nowNs(CLOCK_MONOTONIC);
    const pid_t command = launch(options);
    RunningPrograms running;
    std::thread sampler(sampleRunning, std::ref(running));
    const Outcome outcome = follow(command, running);
    running.finished = true;
    sampler.join();
    report(outcome, running.peakKib, startedNs, startedRealNs, pictureWrittenNs(options.picture));
    return outcome.status;
}
