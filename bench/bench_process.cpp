// Whole-process costs of programs against a baseline program, measured in
// the same run with interleaved launches: the time from just before the
// launch to the first frame on screen (the first glXSwapBuffers, stamped by
// the preloaded swap_clock library), the CPU time the process (all its
// threads) had used by then, and the peak resident memory of a
// process that shows its first frame and a few more and then closes as a
// window manager would ask it to. Medians over the runs. Needs an X server.
//
// Usage: bench_process SWAP_CLOCK_LIBRARY RUNS PROGRAM... BASELINE_PROGRAM
// Every program is compared with the last one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// The descriptor number the child writes its swap stamps to.
constexpr int childClockFd = 200;
constexpr int firstFrameTimeoutMs = 60000;
constexpr int laterFrameTimeoutMs = 5000;
constexpr int extraFrames = 3;
constexpr int exitTimeoutMs = 10000;

struct Child
{
    pid_t pid = -1;
    int clockFd = -1;
    std::int64_t launchedAt = 0;
};

// When a frame reached the screen, and the CPU time used until then.
struct SwapStamp
{
    std::int64_t monotonicNs = 0;
    std::int64_t cpuNs = 0;
};

struct Sample
{
    double startupMs = 0;
    double startupCpuMs = 0;
    double peakRssMiB = 0;
};

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "bench_process: %s\n", message.c_str());
    std::exit(1);
}

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::vector<std::string> childEnvironment(const std::string &library)
{
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0)
            environment.emplace_back(*entry);
    environment.push_back("LD_PRELOAD=" + library);
    environment.push_back("SWAP_CLOCK_FD=" + std::to_string(childClockFd));
    return environment;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (std::string &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

Child launch(const std::string &program, const std::string &library)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe2 failed");
    // A child that outruns the reader must not block in its swap.
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], childClockFd);
    std::vector<std::string> environment = childEnvironment(library);
    std::vector<std::string> arguments{program};
    Child child;
    child.clockFd = fds[0];
    child.launchedAt = monotonicNs();
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, pointers(arguments).data(),
                    pointers(environment).data()) != 0)
        fail("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    return child;
}

// The next swap stamp, or a zero one when none comes in time.
SwapStamp nextSwap(int fd, int timeoutMs)
{
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, timeoutMs) <= 0)
        return {};
    std::int64_t stamp[2] = {0, 0};
    if (read(fd, stamp, sizeof stamp) != sizeof stamp)
        return {};
    return {stamp[0], stamp[1]};
}

bool ownedBy(Display *display, Window window, pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) != Success)
        return false;
    const bool owned = data && count == 1 && pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
    XFree(data);
    return owned;
}

bool viewable(Display *display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The child's shown top-level window; without a window manager top-level
// windows are the root's children.
Window shownWindow(Display *display, pid_t pid)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        if (ownedBy(display, children[i], pid) && viewable(display, children[i]))
            found = children[i];
    XFree(children);
    return found;
}

// Tells the window that all of it needs drawing again.
void sendExpose(Display *display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.window = window;
    event.xexpose.width = attributes.width;
    event.xexpose.height = attributes.height;
    XSendEvent(display, window, False, ExposureMask, &event);
    XFlush(display);
}

// Asks the window to close the way a window manager's close button does.
void requestClose(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for the child's end, killing it when it does not close in time, and
// returns its resource use.
rusage reap(pid_t pid)
{
    rusage usage{};
    int status = 0;
    for (int waited = 0; waited < exitTimeoutMs; waited += 10) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            return usage;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return usage;
}

// A few frames after the first: the window is told it is exposed again.
void showMoreFrames(Display *display, const Child &child)
{
    const Window window = shownWindow(display, child.pid);
    if (!window)
        fail("no window of the child found");
    for (int i = 0; i < extraFrames; ++i) {
        sendExpose(display, window);
        nextSwap(child.clockFd, laterFrameTimeoutMs);
    }
    requestClose(display, window);
}

Sample measure(Display *display, const std::string &program, const std::string &library)
{
    const Child child = launch(program, library);
    const SwapStamp firstSwap = nextSwap(child.clockFd, firstFrameTimeoutMs);
    if (firstSwap.monotonicNs == 0) {
        kill(child.pid, SIGKILL);
        fail(program + " showed no frame");
    }
    showMoreFrames(display, child);
    const rusage usage = reap(child.pid);
    close(child.clockFd);
    Sample sample;
    sample.startupMs = double(firstSwap.monotonicNs - child.launchedAt) / 1e6;
    sample.startupCpuMs = double(firstSwap.cpuNs) / 1e6;
    sample.peakRssMiB = double(usage.ru_maxrss) / 1024.0;
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::string baseName(const std::string &path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// The program's file name, or its whole path when another program of the
// run has the same file name (two builds of one program).
std::string label(const std::vector<std::string> &programs, std::size_t which)
{
    const std::string name = baseName(programs[which]);
    const auto sameName = [&name](const std::string &path) { return baseName(path) == name; };
    return std::count_if(programs.begin(), programs.end(), sameName) > 1 ? programs[which] : name;
}

void printRow(const std::string &metric, double value, double baseline, const char *target)
{
    std::printf("%-40s %10.1f %10.1f %7.2fx %9s\n", metric.c_str(), value, baseline,
                value / baseline, target);
}

struct Samples
{
    std::vector<double> startupMs;
    std::vector<double> startupCpuMs;
    std::vector<double> peakRssMiB;
};

// Every run launches each program once; the order turns round from run to
// run, so that no program always goes first.
std::vector<Samples> measureAll(Display *display, const std::vector<std::string> &programs,
                                const std::string &library, int runs)
{
    // One unmeasured launch each fills the file and shader caches.
    for (const std::string &program : programs)
        measure(display, program, library);
    std::vector<Samples> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = (k + std::size_t(run)) % programs.size();
            const Sample sample = measure(display, programs[which], library);
            samples[which].startupMs.push_back(sample.startupMs);
            samples[which].startupCpuMs.push_back(sample.startupCpuMs);
            samples[which].peakRssMiB.push_back(sample.peakRssMiB);
        }
    }
    return samples;
}

void printTable(const std::vector<std::string> &programs, const std::vector<Samples> &samples)
{
    const Samples &baseline = samples.back();
    std::printf("%-40s %10s %10s %8s %9s\n", "median over the runs", "measured", "against", "ratio",
                "target");
    for (std::size_t i = 0; i + 1 < programs.size(); ++i) {
        std::printf("%s against %s\n", label(programs, i).c_str(),
                    label(programs, programs.size() - 1).c_str());
        printRow("start-up to first frame (ms)", median(samples[i].startupMs),
                 median(baseline.startupMs), "<= 1.5x");
        printRow("CPU time to first frame (ms)", median(samples[i].startupCpuMs),
                 median(baseline.startupCpuMs), "<= 1.2x");
        printRow("peak resident memory (MiB)", median(samples[i].peakRssMiB),
                 median(baseline.peakRssMiB), "<= 1.5x");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        fail("usage: bench_process SWAP_CLOCK_LIBRARY RUNS PROGRAM... BASELINE_PROGRAM");
    const std::string library = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::vector<std::string> programs(argv + 3, argv + argc);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        fail("no X display");
    const std::vector<Samples> samples = measureAll(display, programs, library, runs);
    XCloseDisplay(display);
    printTable(programs, samples);
    return 0;
}
