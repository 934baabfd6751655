#include "model/ImportSandbox.h"

#include <QCoreApplication>
#include <QString>

#ifdef VIEWER_HAVE_SECCOMP
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

#ifdef VIEWER_HAVE_SECCOMP
namespace {

using Filter = std::unique_ptr<void, decltype(&seccomp_release)>;

// Whatever is not allowed fails with EPERM rather than killing the process:
// the importer then reports a file it could not open, or a texture it could
// not read, as any other failure, in its own words; a kill would only say
// that it died. The call is refused either way.
//
// What assimp, Qt and the C library call while reading a file: reading,
// seeking and listing files and folders, asking for their status and
// resolving links; memory; the clock; randomness and the processor set
// (hash seeds, thread pools sized to the machine); signals to itself (abort).
const char *const alwaysAllowed[] = {
    "read",
    "readv",
    "pread64",
    "preadv",
    "preadv2",
    "lseek",
    "close",
    "fstat",
    "stat",
    "lstat",
    "newfstatat",
    "statx",
    "fstatfs",
    "statfs",
    "access",
    "faccessat",
    "faccessat2",
    "readlink",
    "readlinkat",
    "getdents",
    "getdents64",
    "getcwd",
    "fcntl",
    "munmap",
    "mremap",
    "madvise",
    "brk",
    "futex",
    "clock_gettime",
    "clock_getres",
    "gettimeofday",
    "time",
    "nanosleep",
    "clock_nanosleep",
    "getrandom",
    "sched_getaffinity",
    "sched_yield",
    "getpid",
    "gettid",
    "getuid",
    "geteuid",
    "getgid",
    "getegid",
    "rt_sigreturn",
    "rt_sigprocmask",
    "rt_sigaction",
    "sigaltstack",
    "restart_syscall",
    "exit",
    "exit_group",
    // Threads, which Qt's image conversions start: their robust futex list,
    // restartable sequences and scheduling.
    "set_robust_list",
    "rseq",
    "sched_getparam",
    "sched_getscheduler",
};

bool allow(const Filter &filter, const char *name)
{
    const int call = seccomp_syscall_resolve_name(name);
    // A call that this architecture does not have (open on arm64) needs no rule.
    return call == __NR_SCMP_ERROR || seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 0) == 0;
}

template <typename... Conditions>
bool allowWhen(const Filter &filter, const char *name, Conditions... conditions)
{
    const int call = seccomp_syscall_resolve_name(name);
    return call == __NR_SCMP_ERROR || seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call,
                                                       sizeof...(conditions), conditions...) == 0;
}

// Files open for reading only: no writing, creating or truncating.
constexpr scmp_datum_t writingFlags = O_ACCMODE | O_CREAT | O_TRUNC;

// The sanitizers test whether memory can be read (for a type check, a
// report) by writing it to a pipe of their own; in those builds alone, for
// the tests, the importer may make pipes and write them.
bool addSanitizerRules(const Filter &filter)
{
#ifdef VIEWER_SANITIZED
    return allow(filter, "pipe") && allow(filter, "pipe2") && allow(filter, "write");
#else
    Q_UNUSED(filter)
    return true;
#endif
}

bool addRules(const Filter &filter)
{
    for (const char *name : alwaysAllowed)
        if (!allow(filter, name))
            return false;
    if (!addSanitizerRules(filter))
        return false;
    const auto self = scmp_datum_t(getpid());
    return allowWhen(filter, "open", SCMP_A1(SCMP_CMP_MASKED_EQ, writingFlags, 0)) &&
           allowWhen(filter, "openat", SCMP_A2(SCMP_CMP_MASKED_EQ, writingFlags, 0)) &&
           // No memory made executable: nothing loads code once the file is read.
           allowWhen(filter, "mmap", SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) &&
           allowWhen(filter, "mprotect", SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) &&
           allowWhen(filter, "write", SCMP_A0(SCMP_CMP_EQ, 1)) &&
           allowWhen(filter, "write", SCMP_A0(SCMP_CMP_EQ, 2)) &&
           allowWhen(filter, "writev", SCMP_A0(SCMP_CMP_EQ, 1)) &&
           allowWhen(filter, "writev", SCMP_A0(SCMP_CMP_EQ, 2)) &&
           // Reading a limit, never raising one.
           allowWhen(filter, "prlimit64", SCMP_A2(SCMP_CMP_EQ, 0)) &&
           allowWhen(filter, "tgkill", SCMP_A0(SCMP_CMP_EQ, self)) &&
           // Threads, and no new process: a clone must share the process.
           allowWhen(filter, "clone", SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) &&
           allowWhen(filter, "prctl", SCMP_A0(SCMP_CMP_EQ, PR_SET_NAME)) &&
           allowWhen(filter, "prctl", SCMP_A0(SCMP_CMP_EQ, PR_GET_NAME)) &&
           allowWhen(filter, "kill", SCMP_A0(SCMP_CMP_EQ, self));
}

QString failure(const char *what, int error)
{
    return QCoreApplication::translate("ImportSandbox", "cannot close the importer off (%1: %2)")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace
#endif

bool ImportSandbox::available()
{
#ifdef VIEWER_HAVE_SECCOMP
    return true;
#else
    return false;
#endif
}

bool ImportSandbox::apply(QString *problem)
{
#ifdef VIEWER_HAVE_SECCOMP
    // Nothing the process runs from now on gains privileges (set-user-ID
    // programs); seccomp requires it of a process without CAP_SYS_ADMIN.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        *problem = failure("no new privileges", errno);
        return false;
    }
    const Filter filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), &seccomp_release);
    if (!filter) {
        *problem = failure("seccomp", ENOMEM);
        return false;
    }
    // clone3 takes its flags in memory, which a filter cannot read: the C
    // library, told that there is none, starts threads with clone instead.
    const int clone3 = seccomp_syscall_resolve_name("clone3");
    if (!addRules(filter) ||
        (clone3 != __NR_SCMP_ERROR &&
         seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), clone3, 0) != 0)) {
        *problem = failure("seccomp rules", EINVAL);
        return false;
    }
    const int loaded = seccomp_load(filter.get());
    if (loaded != 0) {
        *problem = failure("seccomp", -loaded);
        return false;
    }
    return true;
#else
    Q_UNUSED(problem)
    return true;
#endif
}
