/*
 * Runs the command-line tool in a child process and returns its exit status with what it wrote to
 * stdout and stderr. runTool builds paths and arguments, then forks; the child points its streams
 * at files, has setUpProcess apply limits, filters and the change of user, and execs the tool. The
 * parent calls the optional whileRunning, waits for the child and reads the files back. A step
 * that fails in the child reaches the parent only as exit status 126 or 127.
 */
#include "RunTool.h"

#include "fixture/TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <grp.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnvik::cli::test {

namespace {

// Serves as the group id as well as the user id.
constexpr uid_t Nobody = 65534;

#if defined(__x86_64__)
constexpr std::uint32_t NativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t NativeArch = AUDIT_ARCH_AARCH64;
#endif

// Makes every openat with O_TMPFILE fail with EOPNOTSUPP, as it does on a
// file system without unnamed files. The filter lives on in the program run.
bool refuseUnnamedFiles() {
    // The last two numbers of a jump are the instructions to skip on a match and on a mismatch: 1,
    // 0 steps over the return that lets the call pass, 0, 1 over the one that fails it. The
    // architecture is checked first because call numbers differ between architectures. args[2]
    // holds openat's flags; only the __O_TMPFILE bit is tested, as O_TMPFILE also contains
    // O_DIRECTORY and opening a plain folder must still pass.
    static sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NativeArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, __O_TMPFILE),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    static const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // Without privileges a process may install a filter only after no_new_privs is set, and by now
    // root may have been dropped.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

// A filter the kernel applies to every system call of the process and its
// children: openat2 fails as an older kernel has it fail, everything else
// passes.
bool refuseOpenat2() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// In the child, before exec: only async-signal-safe calls.
bool setUpProcess(const ToolProcess& process, bool dropRoot) {
    if (process.descriptorLimit != 0) {
        const rlimit limit{process.descriptorLimit, process.descriptorLimit};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return false;
    }
    if (process.withoutOpenat2 && !refuseOpenat2())
        return false;
    // An ignored signal stays ignored across exec, which a handler would not.
    if (process.fileSizeLimit != 0) {
        // Without this the kernel would end the tool at the limit instead of
        // failing the write.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{process.fileSizeLimit, process.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
    }
    if (process.addressSpaceLimit != 0) {
        const rlimit limit{process.addressSpaceLimit, process.addressSpaceLimit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return false;
    }
    // The groups go first: after setuid the process may no longer change them.
    if (dropRoot &&
        !(::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0))
        return false;
    return !process.noUnnamedFiles || refuseUnnamedFiles();
}

} // namespace

ToolRun runTool(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                const ToolProcess& process) {
    const fixture::TempDir streams;
    const std::string outPath =
        process.out.empty() ? (streams / "out").string() : process.out.string();
    const std::string errPath = streams / "err";
    // Everything that allocates is done before the fork. argv must not change once pointers holds
    // addresses into its strings.
    std::vector<std::string> argv = process.runUnder;
    argv.push_back(TARNVIK_CLI);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const bool dropRoot = process.unprivileged && ::geteuid() == 0;

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start tarnvik-cli");
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The streams are open before setUpProcess lowers limits or drops root: with a descriptor
        // limit of 4, the highest number allowed is 3, and three more opens would not fit beside
        // the standard streams.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || !setUpProcess(process, dropRoot))
            ::_exit(127);
        // The three streams alone, as a shell starts it.
        for (const int fd : {in, out, err})
            if (fd > 2)
                ::close(fd);
        if (::chdir(workDir.c_str()) != 0)
            ::_exit(dropRoot ? CannotRunUnprivileged : 127);
        ::execv(pointers[0], pointers.data());
        ::_exit(dropRoot ? CannotRunUnprivileged : 127);
    }
    // The child may not have reached exec yet, so a callback has to wait for the state it needs.
    // The pid stays the child's until waitpid below.
    if (process.whileRunning)
        process.whileRunning(pid);
    int wait = 0;
    if (::waitpid(pid, &wait, 0) != pid)
        throw std::runtime_error("lost tarnvik-cli");
    return {WIFEXITED(wait)     ? WEXITSTATUS(wait)
            : WIFSIGNALED(wait) ? 128 + WTERMSIG(wait)
                                : -1,
            process.out.empty() ? fixture::readFile(outPath) : std::string(),
            fixture::readFile(errPath)};
}

} // namespace tarnvik::cli::test
