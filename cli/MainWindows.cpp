#include "Cli.h"

#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <stdio.h>
#include <windows.h>

namespace {

std::string toUtf8(const wchar_t* wide) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

} // namespace

// The arguments come as UTF-16 whatever the code page, and the tool takes
// and writes UTF-8 as on any other system. Its output is bytes: a listing
// ends its lines in LF alone, as the Linux build's does.
int wmain(int argc, wchar_t** argv) {
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(toUtf8(argv[i]));
    // A console, not a file or a pipe: isatty says yes to the NUL device too.
    DWORD mode = 0;
    const bool errIsConsole = ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
    return tarnvik::cli::runCli(args, std::cout, std::cerr, errIsConsole);
}
