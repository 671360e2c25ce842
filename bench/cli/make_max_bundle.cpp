// Writes the largest Bundle the format allows to the path given, for the
// side-by-side figures of side-by-side.sh.

#include "MaxBundle.h"
#include "fixture/TempDir.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " BUNDLE.000\n";
        return 2;
    }
    try {
        tarnvik::fixture::writeFile(
            argv[1], tarnvik::fixture::bundleWithFiles(tarnvik::bench::maxBundleFiles()));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
