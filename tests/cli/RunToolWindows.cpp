/*
 * Runs the tool through CreateProcessW and returns its exit code with what it printed. runTool
 * first refuses the options it lists as POSIX-only, then joins the arguments into one command line
 * with quoted, since Windows passes a single string. The child inherits handles to NUL and to the
 * output files, which are read back once it has ended.
 */
#include "RunTool.h"
#include "archive/Platform.h"
#include "fixture/TempDir.h"

#include <stdexcept>
#include <string>
#include <windows.h>

namespace tarnvik::cli::test {

namespace {

// One argument as the C runtime's parsing of a command line gets it back:
// quoted, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote,
        // n of them become 2n + 1, the last one escaping the quote: one backslash and a quote come
        // out as three backslashes and a quote. Before anything else they stay as they are.
        result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(2 * backslashes, L'\\');
    return result + L"\"";
}

HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// Windows has no file-size or address-space limits per process and no user
// to drop to; the tests that need them do not run there.
ToolRun runTool(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                const ToolProcess& process) {
    if (process.fileSizeLimit != 0 || process.addressSpaceLimit != 0 || process.unprivileged ||
        process.whileRunning || process.noUnnamedFiles || !process.runUnder.empty())
        throw std::logic_error("a POSIX-only tool process on Windows");
    const fixture::TempDir streams;
    const std::filesystem::path outPath = process.out.empty() ? streams / "out" : process.out;
    const std::filesystem::path errPath = streams / "err";

    const std::wstring tool = platform::pathFromUtf8(TARNVIK_CLI).make_preferred().native();
    // The program's own path comes first because the tool takes the first word as argv[0].
    std::wstring commandLine = quoted(tool);
    for (const std::string& arg : args)
        commandLine += L' ' + quoted(platform::pathFromUtf8(arg).native());

    const HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable(outPath.native(), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(errPath.native(), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, hence the mutable buffer. TRUE lets the
    // child inherit the stream handles.
    const bool ok = ::CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, workDir.c_str(), &startup, &started);
    // Read before CloseHandle, which could overwrite it.
    const DWORD startError = ok ? 0 : ::GetLastError();
    for (const HANDLE handle : {in, out, err})
        ::CloseHandle(handle);
    if (!ok)
        throw std::runtime_error("cannot start tarnvik-cli: Windows error " +
                                 std::to_string(startError));
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hProcess);
    ::CloseHandle(started.hThread);
    return {static_cast<int>(status),
            process.out.empty() ? fixture::readFile(outPath) : std::string(),
            fixture::readFile(errPath)};
}

} // namespace tarnvik::cli::test
