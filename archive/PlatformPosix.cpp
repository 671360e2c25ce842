#include "ArchiveError.h"
#include "Platform.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <libintl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>

namespace tarnvik::platform {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The partial files a signal handler removes: each slot a folder's
// descriptor, -1 for none, and a name. A slot is claimed first; its name is
// written before the descriptor is published and the descriptor withdrawn
// before the slot is let go.
struct InFlight {
    std::atomic<bool> claimed{false};
    std::atomic<int> folder{-1};
    char name[64];
};
std::array<InFlight, 4> inFlight;
static_assert(std::atomic<int>::is_always_lock_free);

void setInFlight(const Handle& folder, const std::string& name) {
    for (InFlight& slot : inFlight) {
        if (slot.claimed.exchange(true))
            continue;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.folder.store(folder.native());
        return;
    }
}

void clearInFlight(const std::string& name) {
    for (InFlight& slot : inFlight) {
        if (slot.folder.load() >= 0 && name == slot.name) {
            slot.folder.store(-1);
            slot.claimed.store(false);
            return;
        }
    }
}

// A hidden name for a file on its way in, unique in the run: the process id
// keeps runs apart, the counter the files of one run.
std::string partialName() {
    static std::atomic<unsigned> counter{0};
    return ".tarnvik-partial-" + std::to_string(::getpid()) + '-' + std::to_string(counter++);
}

// Gives the unnamed file `fd` the name `name` in `folder`, failing with EEXIST
// when the name is taken. Linking by the descriptor itself needs a privilege;
// without it the link goes through the process's own view of the descriptor.
int linkUnnamed(int fd, const Handle& folder, const std::string& name) {
    static std::atomic<bool> emptyPathAllowed{true};
    if (emptyPathAllowed.load()) {
        if (::linkat(fd, "", folder.native(), name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT)
            return -1;
        emptyPathAllowed.store(false);
    }
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, folder.native(), name.c_str(), AT_SYMLINK_FOLLOW);
}

// Closes a copy of the descriptor: the file system reports there what a
// close would, a failed write-back above all, while the file stays open.
std::error_code flush(const Handle& file) {
    Handle copy(::fcntl(file.native(), F_DUPFD_CLOEXEC, 0));
    if (!copy.valid())
        return lastError();
    return copy.close();
}

// Whether closing a file of `file`'s file system can fail. Those below give
// their files no flush step, so a close reports nothing and a copy of the
// descriptor need not be closed first; any other file system is asked.
// Looked up once per file system, not per file.
bool closeMayFail(const NewFile& file) {
    static std::mutex mutex;
    static std::unordered_map<std::uint64_t, bool> byDevice;
    const std::lock_guard lock(mutex);
    const auto [known, added] = byDevice.try_emplace(file.identity.device, true);
    struct statfs system {};
    if (added && ::fstatfs(file.handle.native(), &system) == 0) {
        switch (system.f_type) {
        case EXT4_SUPER_MAGIC: // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
            known->second = false;
            break;
        default:
            break;
        }
    }
    return known->second;
}

std::error_code publishUnnamed(NewFile& file, const Handle& folder, const std::string& name,
                               bool replace) {
    if (closeMayFail(file))
        if (const std::error_code error = flush(file.handle))
            return error;
    if (!replace) {
        if (linkUnnamed(file.handle.native(), folder, name) != 0)
            return lastError();
        return file.handle.close();
    }
    // Named beside its place first, then moved there: a rename replaces
    // whatever is at the name, a link included, in one step.
    std::string temporary;
    for (;;) {
        temporary = partialName();
        setInFlight(folder, temporary);
        if (linkUnnamed(file.handle.native(), folder, temporary) == 0)
            break;
        const int failure = errno;
        clearInFlight(temporary);
        if (failure != EEXIST)
            return {failure, std::generic_category()};
    }
    file.partialName = std::move(temporary);
    return publish(file, folder, name, true);
}

// The file of createNewFile, before its identity is known.
NewFile openNewFile(const Handle& folder, std::error_code& error, NewFileAccess access) {
    const mode_t mode = access == NewFileAccess::OwnerOnly ? 0600 : 0666;
    NewFile file;
    file.handle = Handle(::openat(folder.native(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file.handle.valid())
        return file;
    // EISDIR: a kernel without unnamed files; EOPNOTSUPP: a file system.
    if (errno != EOPNOTSUPP && errno != EISDIR) {
        error = lastError();
        return file;
    }
    for (;;) {
        std::string name = partialName();
        setInFlight(folder, name);
        file.handle = Handle(::openat(folder.native(), name.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.handle.valid()) {
            file.partialName = std::move(name);
            return file;
        }
        const int failure = errno;
        clearInFlight(name);
        if (failure != EEXIST) {
            error = {failure, std::generic_category()};
            return file;
        }
    }
}

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A failed open of a folder as openSubfolder reports it: a link, or
// anything else that is not a folder, is in the way.
std::error_code folderError() {
    return errno == ELOOP || errno == ENOTDIR ? std::make_error_code(std::errc::file_exists)
                                              : lastError();
}

// The folder at `path` below `from`, a name at a time.
Handle walkBelow(const Handle& from, const std::string& path, std::error_code& error) {
    Handle reached;
    const Handle* above = &from;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        Handle next(::openat(above->native(), name.c_str(), FolderFlags));
        if (!next.valid()) {
            error = folderError();
            return Handle();
        }
        reached = std::move(next);
        above = &reached;
        start = end + 1;
    }
    return reached;
}

// openat2 came with Linux 5.6; before it, or where a filter forbids the
// call, folders are walked a name at a time.
std::atomic<bool> openat2Works{true};

// The folder at `path` below `from`, `path` shorter than PATH_MAX: in one
// call, the kernel refusing every link and any way out of `from`.
Handle openBeneath(const Handle& from, const std::string& path, std::error_code& error) {
    if (openat2Works.load()) {
        open_how how{};
        how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        Handle folder(static_cast<int>(
            ::syscall(SYS_openat2, from.native(), path.c_str(), &how, sizeof how)));
        if (folder.valid())
            return folder;
        if (errno == ENOSYS || errno == EPERM)
            openat2Works.store(false);
        // EAGAIN: a rename elsewhere meanwhile that the kernel could not rule
        // out; a walk by names needs no such proof.
        else if (errno != EAGAIN) {
            error = folderError();
            return Handle();
        }
    }
    return walkBelow(from, path, error);
}

// Counted in /proc; without it, by asking after each descriptor up to the
// limit (or the first 65,536 of a larger one).
std::size_t openDescriptors(rlim_t limit) {
    if (DIR* list = ::opendir("/proc/self/fd")) {
        std::size_t count = 0;
        while (const dirent* entry = ::readdir(list))
            if (entry->d_name[0] != '.')
                ++count;
        ::closedir(list);
        // The list's own descriptor was among them.
        return count > 0 ? count - 1 : 0;
    }
    if (errno == EMFILE || errno == ENFILE)
        return limit;
    std::size_t count = 0;
    for (rlim_t fd = 0; fd < std::min<rlim_t>(limit, 65536); ++fd)
        if (::fcntl(static_cast<int>(fd), F_GETFD) != -1)
            ++count;
    return count;
}

// Reading never blocks on a fifo, which is then refused.
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// The file just opened, if it opened and is a regular file.
Handle regularOnly(Handle file, std::error_code& error) {
    if (!file.valid()) {
        error = lastError();
        return file;
    }
    struct stat status {};
    if (::fstat(file.native(), &status) != 0)
        error = lastError();
    else if (S_ISDIR(status.st_mode))
        error = std::make_error_code(std::errc::is_a_directory);
    else if (!S_ISREG(status.st_mode))
        error = ExtractionErrc::NotARegularFile;
    return error ? Handle() : std::move(file);
}

ItemKind itemKind(unsigned char type) {
    switch (type) {
    case DT_REG:
        return ItemKind::File;
    case DT_DIR:
        return ItemKind::Folder;
    case DT_LNK:
        return ItemKind::Link;
    default:
        return ItemKind::Other;
    }
}

// Locales whose messages are the C library's own English.
bool isPortable(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX";
}

// The locale the user asked messages in, as setlocale reads the
// environment for them.
std::string_view askedMessagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

} // namespace

// The C library translates its messages (strerror) by the locale of
// LC_MESSAGES, or by the languages LANGUAGE lists unless that locale is "C".
// Where the locale the user asked for is not installed on the system, its
// messages may still be, but setlocale leaves "C". "C.UTF-8" is always
// there and lets LANGUAGE choose: the user's own list where there is one,
// else the language of the locale asked for ("de_DE" of "de_DE.UTF-8").
// The messages come in the character set of LC_CTYPE unless their domain
// is given one.
void systemMessagesInUserLanguage() {
    ::bind_textdomain_codeset("libc", "UTF-8");
    if (const char* messages = std::setlocale(LC_MESSAGES, ""); messages && !isPortable(messages))
        return;
    const std::string_view asked = askedMessagesLocale();
    if (isPortable(asked))
        return;
    if (const char* languages = std::getenv("LANGUAGE"); !languages || !*languages) {
        const std::string language(asked.substr(0, asked.find_first_of(".@")));
        ::setenv("LANGUAGE", language.c_str(), 1);
    }
    std::setlocale(LC_MESSAGES, "C.UTF-8");
}

Handle::~Handle() {
    if (valid())
        ::close(native_);
}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        if (valid())
            ::close(native_);
        native_ = other.release();
    }
    return *this;
}

std::error_code Handle::close() {
    if (!valid())
        return {};
    // Linux lets the descriptor go even when close fails; retrying could
    // close one another thread has opened since.
    if (::close(release()) != 0 && errno != EINTR)
        return lastError();
    return {};
}

Handle openForReading(const std::filesystem::path& path, std::error_code& error) {
    return regularOnly(Handle(::open(path.c_str(), ReadFlags)), error);
}

std::error_code identify(const Handle& file, FileIdentity& identity, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(file.native(), &status) != 0)
        return lastError();
    identity = {static_cast<std::uint64_t>(status.st_dev),
                static_cast<std::uint64_t>(status.st_ino)};
    size = static_cast<std::uint64_t>(status.st_size);
    return {};
}

namespace {

FileState stateOf(const struct stat& status) {
    return {{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
            static_cast<std::uint64_t>(status.st_size),
            std::int64_t{status.st_ctim.tv_sec} * 1'000'000'000 + status.st_ctim.tv_nsec};
}

} // namespace

std::size_t readAt(const Handle& file, std::uint64_t position, void* buffer, std::size_t count,
                   std::error_code& error) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(file.native(), bytes + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = lastError();
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::error_code linkCount(const Handle& file, std::uint64_t& count) {
    struct stat status {};
    if (::fstat(file.native(), &status) != 0)
        return lastError();
    count = static_cast<std::uint64_t>(status.st_nlink);
    return {};
}

std::error_code describe(const Handle& file, FileState& state) {
    struct stat status {};
    if (::fstat(file.native(), &status) != 0)
        return lastError();
    state = stateOf(status);
    return {};
}

std::error_code describeAt(const std::filesystem::path& path, FileState& state) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return lastError();
    state = stateOf(status);
    return {};
}

Handle openInputFolder(const std::filesystem::path& path, std::error_code& error) {
    Handle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        error = lastError();
    return folder;
}

std::error_code listFolder(const Handle& folder, std::vector<FolderItem>& items) {
    // A descriptor of its own, which the listing takes over and reads from
    // its own position.
    const int own = ::openat(folder.native(), ".", FolderFlags);
    if (own < 0)
        return lastError();
    DIR* list = ::fdopendir(own);
    if (!list) {
        const std::error_code error = lastError();
        ::close(own);
        return error;
    }
    std::error_code error;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(list);
        if (!entry) {
            if (errno != 0)
                error = lastError();
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(own, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                // Removed since it was listed: it is not there.
                if (errno == ENOENT)
                    continue;
                error = lastError();
                break;
            }
            type = IFTODT(status.st_mode);
        }
        items.push_back({std::string(name), itemKind(type)});
    }
    ::closedir(list);
    return error;
}

Handle openFileAt(const Handle& folder, const std::string& name, std::error_code& error) {
    return regularOnly(Handle(::openat(folder.native(), name.c_str(), ReadFlags | O_NOFOLLOW)),
                       error);
}

Handle openForWriting(const std::filesystem::path& path, std::error_code& error) {
    // Not blocking on a fifo named as the output; writes block again after.
    Handle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!file.valid() || ::fcntl(file.native(), F_SETFL, 0) != 0) {
        error = lastError();
        return Handle();
    }
    return file;
}

bool isRegular(const Handle& file) {
    struct stat status {};
    return ::fstat(file.native(), &status) == 0 && S_ISREG(status.st_mode);
}

Handle openOutputFolder(const std::filesystem::path& path, std::error_code& error) {
    std::filesystem::create_directories(path, error);
    if (error)
        return Handle();
    Handle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        error = lastError();
    return folder;
}

Handle openSubfolder(const Handle& parent, const std::string& name, bool& made,
                     std::error_code& error) {
    made = ::mkdirat(parent.native(), name.c_str(), 0777) == 0;
    if (!made && errno != EEXIST) {
        error = lastError();
        return Handle();
    }
    Handle folder(::openat(parent.native(), name.c_str(), FolderFlags));
    if (!folder.valid())
        error = folderError();
    return folder;
}

// A path too long for one call is opened piece by piece, each piece as many
// whole names as fit, from the folder the piece before reached.
Handle openFolderBelow(const Handle& folder, std::string_view path, std::error_code& error) {
    Handle reached;
    const Handle* from = &folder;
    while (!path.empty()) {
        const std::size_t length =
            path.size() < PATH_MAX ? path.size() : path.rfind('/', PATH_MAX - 1);
        Handle next = openBeneath(*from, std::string(path.substr(0, length)), error);
        if (error)
            return Handle();
        reached = std::move(next);
        from = &reached;
        path.remove_prefix(std::min(length + 1, path.size()));
    }
    return reached;
}

std::error_code identifyAt(const Handle& folder, const std::string& name, FileIdentity& identity,
                           bool& special) {
    struct stat status {};
    if (::fstatat(folder.native(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return lastError();
    special = !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode) && !S_ISDIR(status.st_mode);
    identity = {static_cast<std::uint64_t>(status.st_dev),
                static_cast<std::uint64_t>(status.st_ino)};
    return {};
}

NewFile createNewFile(const Handle& folder, std::error_code& error, NewFileAccess access) {
    NewFile file = openNewFile(folder, error, access);
    std::uint64_t size = 0;
    if (!error)
        error = identify(file.handle, file.identity, size);
    if (error)
        discard(file, folder);
    return file;
}

NewFile createUnnamedFile(const Handle& folder, std::error_code& error) {
    NewFile file;
    file.handle = Handle(::openat(folder.native(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    std::uint64_t size = 0;
    if (!file.handle.valid())
        error = errno == EISDIR ? std::make_error_code(std::errc::not_supported) : lastError();
    else
        error = identify(file.handle, file.identity, size);
    if (error)
        file.handle = Handle();
    return file;
}

std::error_code publish(NewFile& file, const Handle& folder, const std::string& name,
                        bool replace) {
    if (file.partialName.empty())
        return publishUnnamed(file, folder, name, replace);
    if (const std::error_code error = file.handle.close())
        return error;
    const char* from = file.partialName.c_str();
    int moved = replace ? ::renameat(folder.native(), from, folder.native(), name.c_str())
                        : ::renameat2(folder.native(), from, folder.native(), name.c_str(),
                                      RENAME_NOREPLACE);
    if (moved != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot rename without replacing: a link cannot
        // replace either.
        moved = ::linkat(folder.native(), from, folder.native(), name.c_str(), 0);
        if (moved == 0)
            ::unlinkat(folder.native(), from, 0);
    }
    if (moved != 0)
        return lastError();
    clearInFlight(file.partialName);
    file.partialName.clear();
    return {};
}

void discard(NewFile& file, const Handle& folder) {
    file.handle = Handle();
    if (file.partialName.empty())
        return;
    ::unlinkat(folder.native(), file.partialName.c_str(), 0);
    clearInFlight(file.partialName);
    file.partialName.clear();
}

std::error_code removeFile(const Handle& folder, const std::string& name) {
    if (::unlinkat(folder.native(), name.c_str(), 0) != 0)
        return lastError();
    return {};
}

void removeFileInFlight() noexcept {
    for (const InFlight& slot : inFlight) {
        const int folder = slot.folder.load();
        if (folder >= 0)
            ::unlinkat(folder, slot.name, 0);
    }
}

Uninterrupted::Uninterrupted() {
    sigset_t interruptions;
    sigset_t before;
    sigemptyset(&interruptions);
    sigaddset(&interruptions, SIGINT);
    sigaddset(&interruptions, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &interruptions, &before);
    wasBlocked_ = (sigismember(&before, SIGINT) == 1 ? 1u : 0u) |
                  (sigismember(&before, SIGTERM) == 1 ? 2u : 0u);
}

Uninterrupted::~Uninterrupted() {
    sigset_t unblock;
    sigemptyset(&unblock);
    if (!(wasBlocked_ & 1u))
        sigaddset(&unblock, SIGINT);
    if (!(wasBlocked_ & 2u))
        sigaddset(&unblock, SIGTERM);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

std::error_code copyAccess(const Handle& from, const Handle& to) {
    struct stat status {};
    if (::fstat(from.native(), &status) != 0)
        return lastError();
    mode_t mode = status.st_mode & 0777;
    // Giving a file away takes a privilege; keeping the group only membership
    // of it.
    if (::fchown(to.native(), status.st_uid, status.st_gid) != 0 &&
        ::fchown(to.native(), static_cast<uid_t>(-1), status.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    if (::fchmod(to.native(), mode) != 0)
        return lastError();
    return {};
}

std::error_code syncFile(const Handle& file) {
    if (::fsync(file.native()) != 0)
        return lastError();
    return {};
}

std::error_code syncFolder(const Handle& folder) {
    if (::fsync(folder.native()) != 0)
        return lastError();
    return {};
}

std::size_t spareDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    const std::size_t open = openDescriptors(limit.rlim_cur);
    return limit.rlim_cur > open ? limit.rlim_cur - open : 0;
}

std::size_t copyInKernel(const Handle& from, std::uint64_t position, const Handle& to,
                         std::size_t count) {
    auto offset = static_cast<off_t>(position);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::copy_file_range(from.native(), &offset, to.native(), nullptr, count - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::error_code writeAll(const Handle& to, const void* bytes, std::size_t count) {
    const auto* data = static_cast<const char*>(bytes);
    for (std::size_t done = 0; done < count;) {
        const ssize_t n = ::write(to.native(), data + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        if (n == 0)
            return std::make_error_code(std::errc::io_error);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code truncateTo(const Handle& file, std::uint64_t size) {
    if (::ftruncate(file.native(), static_cast<off_t>(size)) != 0 ||
        ::lseek(file.native(), static_cast<off_t>(size), SEEK_SET) < 0)
        return lastError();
    return {};
}

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t roundUpToHugePage(std::size_t bytes) {
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

} // namespace

// Mapped with a huge page's worth to spare, then cut to start on a huge-page
// border, so that every huge page of the array can be one.
void* allocateLarge(std::size_t bytes) {
    const std::size_t size = roundUpToHugePage(bytes);
    void* mapped = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned != start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t after = HugePage - (aligned - start))
        ::munmap(reinterpret_cast<void*>(aligned + size), after);
    // Only a hint: without huge pages the array is in pages as usual.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freeLarge(void* memory, std::size_t bytes) noexcept {
    ::munmap(memory, roundUpToHugePage(bytes));
}

} // namespace tarnvik::platform
