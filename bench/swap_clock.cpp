// Preloaded into a measured program (LD_PRELOAD): after every glXSwapBuffers
// it writes two native-endian int64 nanosecond counts, CLOCK_MONOTONIC and the
// process's CPU time (all its threads, the GL driver's included), to the file
// descriptor named by SWAP_CLOCK_FD. The program itself is unchanged.
#include <GL/glx.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using SwapBuffers = void (*)(Display *, GLXDrawable);

SwapBuffers realSwapBuffers()
{
    static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    return real;
}

int clockFd()
{
    static const int fd = [] {
        const char *name = std::getenv("SWAP_CLOCK_FD");
        return name ? std::atoi(name) : -1;
    }();
    return fd;
}

std::int64_t nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void writeClock()
{
    if (clockFd() < 0)
        return;
    const std::int64_t stamp[2] = {nanoseconds(CLOCK_MONOTONIC),
                                   nanoseconds(CLOCK_PROCESS_CPUTIME_ID)};
    // The reader's pipe is non-blocking: a full pipe loses a stamp, never a
    // frame. A stamp is smaller than PIPE_BUF, so it is never split.
    [[maybe_unused]] const ssize_t written = write(clockFd(), stamp, sizeof stamp);
}

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    realSwapBuffers()(display, drawable);
    writeClock();
}
