// Preloaded into a measured program (LD_PRELOAD): after every glXSwapBuffers
// it writes CLOCK_MONOTONIC in nanoseconds, as a native-endian int64, to the
// file descriptor named by SWAP_CLOCK_FD. The program itself is unchanged.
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

void writeClock()
{
    if (clockFd() < 0)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nanoseconds = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    // The reader's pipe is non-blocking: a full pipe loses a stamp, never a frame.
    [[maybe_unused]] const ssize_t written = write(clockFd(), &nanoseconds, sizeof nanoseconds);
}

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    realSwapBuffers()(display, drawable);
    writeClock();
}
