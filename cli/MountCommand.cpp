#define FUSE_USE_VERSION 312

#include "MountCommand.h"

#include "CommandLine.h"
#include "MountPoint.h"
#include "MountedArchive.h"
#include "Progress.h"
#include "archive/ArchiveError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Unmounted = 0, Failed = 2 };

// The archive does not change under a mount that shows it (a change makes
// reads fail), so the kernel may keep names, attributes and data for as long
// as it likes.
constexpr double Forever = 365.0 * 24 * 3600;

// What a request's inode number stands for.
NodeId nodeOf(fuse_ino_t ino) {
    return static_cast<NodeId>(ino - 1);
}

// What the session serves, and what the kernel said it can do.
struct Mount {
    Mount(const std::string& path, ArchiveKind kind) : archive(path, kind) {}

    MountedArchive archive;
    // Folders are opened and closed in the kernel, without a request each.
    bool kernelOpensFolders = false;
};

Mount& mountOf(fuse_req_t request) {
    return *static_cast<Mount*>(fuse_req_userdata(request));
}

MountedArchive& mounted(fuse_req_t request) {
    return mountOf(request).archive;
}

bool isEntry(MountedArchive& archive, fuse_ino_t ino) {
    return ino >= 1 && ino - 1 < archive.tree().size();
}

fuse_entry_param entryOf(MountedArchive& archive, NodeId node) {
    fuse_entry_param entry{};
    entry.ino = node + 1;
    entry.attr = archive.attributes(node);
    entry.attr_timeout = Forever;
    entry.entry_timeout = Forever;
    return entry;
}

void init(void* userdata, fuse_conn_info* connection) {
    // Data goes from the archive to the kernel without passing through here.
    connection->want |= connection->capable & (FUSE_CAP_SPLICE_WRITE | FUSE_CAP_SPLICE_MOVE);
    static_cast<Mount*>(userdata)->kernelOpensFolders =
        (connection->capable & FUSE_CAP_NO_OPENDIR_SUPPORT) != 0;
}

void lookup(fuse_req_t request, fuse_ino_t parent, const char* name) {
    MountedArchive& archive = mounted(request);
    const NodeId node = isEntry(archive, parent) ? archive.lookup(nodeOf(parent), name) : NoNode;
    if (node == NoNode) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    const fuse_entry_param entry = entryOf(archive, node);
    fuse_reply_entry(request, &entry);
}

void getattr(fuse_req_t request, fuse_ino_t ino, fuse_file_info*) {
    MountedArchive& archive = mounted(request);
    if (!isEntry(archive, ino)) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    const struct stat attributes = archive.attributes(nodeOf(ino));
    fuse_reply_attr(request, &attributes, Forever);
}

// Where the kernel can, it opens folders itself from here on: a walk through
// a million files in 10,000 folders then costs three requests a folder
// instead of five. Listing a folder again costs two either way, as the
// folder's listing kept in the kernel still took an open and a release.
void opendir(fuse_req_t request, fuse_ino_t ino, fuse_file_info* file) {
    if (mountOf(request).kernelOpensFolders) {
        fuse_reply_err(request, ENOSYS);
        return;
    }
    MountedArchive& archive = mounted(request);
    if (!isEntry(archive, ino) || archive.tree().kind(nodeOf(ino)) == ekFile) {
        fuse_reply_err(request, ENOTDIR);
        return;
    }
    file->cache_readdir = 1;
    file->keep_cache = 1;
    fuse_reply_open(request, file);
}

// One reply of a folder's entries from `offset` (the index of the next one),
// as many as fit in `size` bytes. Without their attributes: the kernel would
// make an inode of every entry listed, which for a million files costs more
// than the look-ups of those that a program then asks about.
void readdir(fuse_req_t request, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info*) {
    MountedArchive& archive = mounted(request);
    const NodeId folder = nodeOf(ino);
    archive.nameEntries(folder);
    const auto children = archive.tree().children(folder);
    std::string buffer(size, '\0');
    std::size_t used = 0;
    for (auto index = static_cast<std::size_t>(offset); index < children.size(); ++index) {
        const NodeId child = children[index];
        const struct stat attributes = archive.attributes(child);
        const std::size_t length = fuse_add_direntry(request, buffer.data() + used, size - used,
                                                     archive.name(child).c_str(), &attributes,
                                                     static_cast<off_t>(index + 1));
        if (length > size - used)
            break;
        used += length;
    }
    fuse_reply_buf(request, buffer.data(), used);
}

void open(fuse_req_t request, fuse_ino_t ino, fuse_file_info* file) {
    MountedArchive& archive = mounted(request);
    if (!isEntry(archive, ino)) {
        fuse_reply_err(request, ENOENT);
        return;
    }
    if (archive.tree().kind(nodeOf(ino)) != ekFile) {
        fuse_reply_err(request, EISDIR);
        return;
    }
    if ((file->flags & O_ACCMODE) != O_RDONLY || (file->flags & O_TRUNC)) {
        fuse_reply_err(request, EROFS);
        return;
    }
    // An entry that runs past the end of the archive reads as far as it
    // goes, then fails: the kernel's cache would take the short read for the
    // end of the file instead.
    if (archive.runsPastTheEnd(nodeOf(ino)))
        file->direct_io = 1;
    else
        file->keep_cache = 1;
    fuse_reply_open(request, file);
}

void read(fuse_req_t request, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info*) {
    MountedArchive& archive = mounted(request);
    const MountedArchive::Range range =
        archive.readRange(nodeOf(ino), static_cast<std::uint64_t>(offset), size);
    if (range.error != 0) {
        fuse_reply_err(request, range.error);
        return;
    }
    fuse_bufvec data = FUSE_BUFVEC_INIT(range.count);
    data.buf[0].flags = static_cast<fuse_buf_flags>(FUSE_BUF_IS_FD | FUSE_BUF_FD_SEEK);
    data.buf[0].fd = archive.descriptor();
    data.buf[0].pos = static_cast<off_t>(range.position);
    fuse_reply_data(request, &data, FUSE_BUF_SPLICE_MOVE);
}

void statfs(fuse_req_t request, fuse_ino_t) {
    MountedArchive& archive = mounted(request);
    struct statvfs figures {};
    figures.f_bsize = 1 << 17;
    figures.f_frsize = 512;
    figures.f_files = archive.tree().size();
    figures.f_namemax = 255;
    figures.f_flag = ST_RDONLY;
    fuse_reply_statfs(request, &figures);
}

// Everything that would change the file system.
void refuse(fuse_req_t request) {
    fuse_reply_err(request, EROFS);
}

fuse_lowlevel_ops operations() {
    fuse_lowlevel_ops ops{};
    ops.init = init;
    ops.lookup = lookup;
    ops.getattr = getattr;
    ops.opendir = opendir;
    ops.readdir = readdir;
    ops.open = open;
    ops.read = read;
    ops.statfs = statfs;
    ops.setattr = [](fuse_req_t request, fuse_ino_t, struct stat*, int, fuse_file_info*) {
        refuse(request);
    };
    ops.mknod = [](fuse_req_t request, fuse_ino_t, const char*, mode_t, dev_t) { refuse(request); };
    ops.mkdir = [](fuse_req_t request, fuse_ino_t, const char*, mode_t) { refuse(request); };
    ops.unlink = [](fuse_req_t request, fuse_ino_t, const char*) { refuse(request); };
    ops.rmdir = [](fuse_req_t request, fuse_ino_t, const char*) { refuse(request); };
    ops.symlink = [](fuse_req_t request, const char*, fuse_ino_t, const char*) { refuse(request); };
    ops.rename = [](fuse_req_t request, fuse_ino_t, const char*, fuse_ino_t, const char*,
                    unsigned) { refuse(request); };
    ops.link = [](fuse_req_t request, fuse_ino_t, fuse_ino_t, const char*) { refuse(request); };
    ops.write = [](fuse_req_t request, fuse_ino_t, const char*, size_t, off_t, fuse_file_info*) {
        refuse(request);
    };
    ops.create = [](fuse_req_t request, fuse_ino_t, const char*, mode_t, fuse_file_info*) {
        refuse(request);
    };
    ops.setxattr = [](fuse_req_t request, fuse_ino_t, const char*, const char*, size_t, int) {
        refuse(request);
    };
    ops.removexattr = [](fuse_req_t request, fuse_ino_t, const char*) { refuse(request); };
    ops.fallocate = [](fuse_req_t request, fuse_ino_t, int, off_t, off_t, fuse_file_info*) {
        refuse(request);
    };
    return ops;
}

// Why FUSE cannot mount here, or nothing: the device must open, and a user
// other than root needs fusermount3 to mount.
std::optional<std::string> fuseMissing() {
    const int device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0)
        return std::string("/dev/fuse: ") + std::strerror(errno);
    ::close(device);
    if (::geteuid() == 0)
        return std::nullopt;
    std::istringstream path(::getenv("PATH") ? ::getenv("PATH") : "/usr/bin:/bin");
    std::string folder = "/usr/bin";
    do {
        if (::access((folder + "/fusermount3").c_str(), X_OK) == 0)
            return std::nullopt;
    } while (std::getline(path, folder, ':'));
    return "fusermount3 is not installed (Debian's fuse3)";
}

// The session and what it holds, let go in the order FUSE asks for.
struct Session {
    fuse_session* session = nullptr;
    bool signalsSet = false;
    bool isMounted = false;

    ~Session() {
        if (isMounted)
            fuse_session_unmount(session);
        if (signalsSet)
            fuse_remove_signal_handlers(session);
        if (session)
            fuse_session_destroy(session);
    }
};

} // namespace

int mountArchive(const CommandLine& line, Progress& progress) {
    if (const std::optional<std::string> missing = fuseMissing()) {
        progress.report("mount: FUSE is not available here: " + *missing);
        return Failed;
    }
    const MountPoint point = realFolderOf(line.mountPoint);
    if (point.error != 0) {
        progress.report("Cannot mount at " + line.mountPoint + ": " + std::strerror(point.error));
        return Failed;
    }
    std::unique_ptr<Mount> mount;
    try {
        mount = std::make_unique<Mount>(line.archive, line.kind);
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return Failed;
    }
    if (const LoadResult& loaded = mount->archive.loaded(); !loaded.complete)
        progress.report("warning: the directory ends early: " + std::to_string(loaded.recordsRead) +
                        " of " + std::to_string(loaded.recordsExpected) +
                        " records read; those are mounted");

    std::string program = "tarnvik-cli";
    std::string dashO = "-o";
    std::string options = "ro,default_permissions,fsname=tarnvik,subtype=tarnvik";
    char* argv[] = {program.data(), dashO.data(), options.data(), nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    // Parsing copies the arguments into memory of libfuse's own.
    struct FreedArgs {
        fuse_args& args;
        ~FreedArgs() { fuse_opt_free_args(&args); }
    } freedArgs{args};
    const fuse_lowlevel_ops ops = operations();
    Session session;
    session.session = fuse_session_new(&args, &ops, sizeof ops, mount.get());
    if (!session.session) {
        progress.report("mount: FUSE refused the session");
        return Failed;
    }
    session.signalsSet = fuse_set_signal_handlers(session.session) == 0;
    if (!session.signalsSet || fuse_session_mount(session.session, point.path.c_str()) != 0) {
        progress.report("Cannot mount at " + point.path);
        return Failed;
    }
    session.isMounted = true;
    if (!namesItPlainly(line.mountPoint, point.path))
        progress.report("mounted at " + point.path + ", where " + line.mountPoint +
                        " leads; fusermount3 -u " + point.path + " unmounts it");
    // In the background the first process ends here, the mount ready.
    fuse_daemonize(line.foreground ? 1 : 0);
    fuse_loop_config* config = fuse_loop_cfg_create();
    const int loop = fuse_session_loop_mt(session.session, config);
    fuse_loop_cfg_destroy(config);
    // A signal that ends the loop is its value, an unmount 0; a failure of
    // the connection is negative.
    return loop >= 0 ? Unmounted : Failed;
}

} // namespace tarnvik::cli
