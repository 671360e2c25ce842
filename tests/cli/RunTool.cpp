#include "RunTool.h"

#include "fixture/TempDir.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnvik::cli::test {

ToolRun runTool(const std::vector<std::string>& args, const std::filesystem::path& workDir) {
    const fixture::TempDir streams;
    const std::string outPath = streams / "out";
    const std::string errPath = streams / "err";
    std::vector<std::string> argv{TARNVIK_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start tarnvik-cli");
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int wait = 0;
    if (::waitpid(pid, &wait, 0) != pid)
        throw std::runtime_error("lost tarnvik-cli");
    return {WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, fixture::readFile(outPath),
            fixture::readFile(errPath)};
}

} // namespace tarnvik::cli::test
