// Writes a Bundle holding a file at each path given ("\folder\name"), its
// bytes the path itself: archives with names no file system would take,
// made as the window's tests make them.

#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <exception>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " BUNDLE.000 [PATH]...\n";
        return 2;
    }
    std::vector<tarnvik::fixture::StoredFile> files;
    for (int i = 2; i < argc; ++i)
        files.push_back({argv[i], argv[i]});
    try {
        tarnvik::fixture::writeFile(argv[1], tarnvik::fixture::bundleWithFiles(files));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
