// The floor for extracting many small files: every folder made, and every
// file created exclusively, copied by the kernel and closed, three calls a
// file, with no check of anything. The directory is loaded by the library,
// as the tool loads it.
//   tarnvik_extract_floor BUNDLE.000 OUT
#include "archive/Archive.h"
#include "archive/ArchiveFile.h"
#include "archive/PreOrder.h"

#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tarnvik;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " BUNDLE.000 OUT\n";
        return 2;
    }
    Archive archive;
    archive.LoadBundle(argv[1]);
    const int from = archive.file()->handle().native();
    ::mkdir(argv[2], 0777);
    std::vector<int> folders{::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    const EntryTree& tree = archive.tree();
    int failures = 0;
    visitPreOrder(tree, [&](NodeId id, std::uint32_t depth) {
        while (folders.size() > depth) {
            ::close(folders.back());
            folders.pop_back();
        }
        const std::string name(tree.text(id));
        const TEntryLocation* location = tree.location(id);
        if (!location) {
            ::mkdirat(folders.back(), name.c_str(), 0777);
            folders.push_back(
                ::openat(folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            return true;
        }
        const int to =
            ::openat(folders.back(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        off_t offset = location->Offset;
        if (to < 0 || ::copy_file_range(from, &offset, to, nullptr, location->Size, 0) !=
                          static_cast<ssize_t>(location->Size))
            ++failures;
        ::close(to);
        return false;
    });
    return failures == 0 ? 0 : 1;
}
