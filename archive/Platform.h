#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// Every call of the library that touches the disk or maps memory, one file
// per system (PlatformPosix.cpp, PlatformWindows.cpp); nothing else knows
// which it is.
// Nothing here follows a symbolic link below a folder it was handed, and
// nothing names a path twice: below the output folder everything is reached
// through the descriptor of the folder above it.
namespace tarnvik::platform {

// A descriptor, or on Windows a HANDLE's value; -1 (INVALID_HANDLE_VALUE)
// for none.
#ifdef _WIN32
using NativeHandle = std::intptr_t;
#else
using NativeHandle = int;
#endif

// Paths cross the library's interface as UTF-8 (bytes as they are on a
// POSIX system); these turn them into paths and back whatever the system's
// code page.
inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size());
}
inline std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return {reinterpret_cast<const char*>(utf8.data()), utf8.size()};
}

// An open file or folder, closed when it goes (ignoring a failure: call
// close() where a failure matters).
class Handle {
public:
    Handle() = default;
    explicit Handle(NativeHandle native) : native_(native) {}
    ~Handle();
    Handle(Handle&& other) noexcept : native_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept;

    bool valid() const { return native_ != -1; }
    NativeHandle native() const { return native_; }
    std::error_code close();

private:
    NativeHandle release() { return std::exchange(native_, -1); }

    NativeHandle native_ = -1;
};

// Which file a name or a handle is, whatever it is called: device and inode,
// or on Windows volume serial number and file index.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& id) const {
        return std::hash<std::uint64_t>()(id.inode * 31 + id.device);
    }
};

// What a file is and how it stood when asked: the same file, size and change
// time later mean nothing wrote to it meanwhile, as far as the system can
// tell.
struct FileState {
    FileIdentity identity;
    std::uint64_t size = 0;
    // The change time, which no one can set back: nanoseconds on a POSIX
    // system, 100 ns on Windows.
    std::int64_t changed = 0;

    friend bool operator==(const FileState&, const FileState&) = default;
};

// --- The system's messages

// From here on, the system's reasons for a failure (the message() of the
// error codes this library gives) are in the user's language where the
// system has them, as UTF-8. Without this call they are in English, and the
// same on every system for the same failure, as the command-line tool
// prints them. Call it at the start, before any other thread runs.
void systemMessagesInUserLanguage();

// --- Reading the archive

// A regular file, opened for reading only; never blocks on a fifo.
Handle openForReading(const std::filesystem::path& path, std::error_code& error);
std::error_code identify(const Handle& file, FileIdentity& identity, std::uint64_t& size);
// Reads up to `count` bytes at `position`: fewer only at the end of the file.
// A failure is an error, never a short read.
std::size_t readAt(const Handle& file, std::uint64_t position, void* buffer, std::size_t count,
                   std::error_code& error);
// How many names (hard links) the file has.
std::error_code linkCount(const Handle& file, std::uint64_t& count);
// How the file stands now.
std::error_code describe(const Handle& file, FileState& state);
// The same of the file `path` names now, a link followed; nothing is read.
std::error_code describeAt(const std::filesystem::path& path, FileState& state);

// --- Reading below a folder the user named (a mod folder)

// Opens the folder at `path`, which must exist, to read below it; a link at
// `path` itself is followed, as the user named it.
Handle openInputFolder(const std::filesystem::path& path, std::error_code& error);

enum class ItemKind { File, Folder, Link, Other };
struct FolderItem {
    std::string name;
    ItemKind kind;
};
// What `folder` holds ("." and ".." left out), links not followed: a link
// is a Link, as is a junction on Windows.
std::error_code listFolder(const Handle& folder, std::vector<FolderItem>& items);
// Opens the regular file `name` in `folder` for reading, never through a
// link: a link (on Windows any reparse point) fails with ELOOP. Never blocks
// on a fifo, which fails as NotARegularFile.
Handle openFileAt(const Handle& folder, const std::string& name, std::error_code& error);

// --- Writing by path (a file the user named)

// Creates the file or opens it to be emptied (not emptied yet), for writing.
Handle openForWriting(const std::filesystem::path& path, std::error_code& error);
bool isRegular(const Handle& file);

// --- Writing below an output folder

// Opens the folder the user named, making it and the folders above it when
// missing.
Handle openOutputFolder(const std::filesystem::path& path, std::error_code& error);
// Makes the folder `name` in `parent` or takes the one there, and opens it,
// never through a link: anything there that is not a real folder fails with
// EEXIST. `made` tells whether it was made now.
Handle openSubfolder(const Handle& parent, const std::string& name, bool& made,
                     std::error_code& error);
// Opens again the folder at `path` below `folder`: names joined with "/",
// each one file name (not empty, "." or ".."), as openSubfolder took them.
// No link is followed on the way and nothing outside `folder` is reached;
// a link, or anything else that is not a real folder, fails with EEXIST. A
// path of any length is taken, in as few steps as the system allows.
Handle openFolderBelow(const Handle& folder, std::string_view path, std::error_code& error);
// What `name` in `folder` is, not following a link. ENOENT when nothing is;
// `special` tells a device, pipe or socket, which a file never replaces.
std::error_code identifyAt(const Handle& folder, const std::string& name, FileIdentity& identity,
                           bool& special);

// A file being written in a folder before it has its name: unnamed where the
// file system allows it, else under a hidden partial name that a signal
// handler can remove (removeFileInFlight). Always a regular file.
struct NewFile {
    Handle handle;
    FileIdentity identity;
    std::string partialName; // empty while unnamed
};
// Who may open a new file while it is written: as the system's defaults
// have it (the umask), or its owner alone, for a copy of a file that may be
// private, until it is given that file's access (copyAccess).
enum class NewFileAccess { Default, OwnerOnly };
NewFile createNewFile(const Handle& folder, std::error_code& error,
                      NewFileAccess access = NewFileAccess::Default);
// The same, only ever unnamed: fails (with ENOTSUP where the file system
// cannot) instead of taking a partial name. For a second thread creating
// files, as the signal handler knows of one partial file at a time.
NewFile createUnnamedFile(const Handle& folder, std::error_code& error);
// Gives the whole file `name`: with `replace`, taking the place of what is
// there (a link is replaced, never written through), otherwise failing with
// EEXIST when anything is. A file whose close can fail is flushed first; a
// failure to do so is an error, and the file is not named. After a failure the file can
// be published again, under another name, or discarded.
std::error_code publish(NewFile& file, const Handle& folder, const std::string& name, bool replace);
// Lets go of a file that is not to be named.
void discard(NewFile& file, const Handle& folder);
// Removes the file `name` in `folder` (never a folder).
std::error_code removeFile(const Handle& folder, const std::string& name);

// For a signal handler, async-signal-safe: removes the partial files being
// written (a few at a time: an archive and its backup), if there are any. The
// process must end right after.
void removeFileInFlight() noexcept;

// While it lives, an interruption of the calling thread waits (SIGINT and
// SIGTERM are blocked; on Windows the console control handler waits for
// it), so that steps which belong together, such as naming a backup and
// renaming a new file over the old one, are not parted by it.
class Uninterrupted {
public:
    Uninterrupted();
    ~Uninterrupted();
    Uninterrupted(const Uninterrupted&) = delete;
    Uninterrupted& operator=(const Uninterrupted&) = delete;

private:
    unsigned wasBlocked_ = 0; // on POSIX systems, which of the two were
};

// --- Keeping a replaced file's place

// Gives `to` the mode of `from`, and its owner and group where the process
// may set them; a group it cannot keep gets no access, so that no more users
// can read `to` than `from`. Nothing on Windows, where a file takes the
// folder's permissions.
std::error_code copyAccess(const Handle& from, const Handle& to);
// Writes the file's bytes through to the disk, as a rename that publishes
// it needs first so that a power loss cannot leave it empty or partial.
std::error_code syncFile(const Handle& file);
// The same for the names in a folder, after such a rename. Nothing on
// Windows, whose file systems log their names.
std::error_code syncFolder(const Handle& folder);

// How many more files and folders the process may hold open at once: its
// limit less what it has open now. Where no such limit is set, as many as
// anyone could use.
std::size_t spareDescriptors();

// --- Copying

// Lets the kernel copy up to `count` bytes of `from` at `position` to the
// end of `to`. Returns how many it copied: fewer at the end of `from`, on a
// failure, or where the file systems cannot.
std::size_t copyInKernel(const Handle& from, std::uint64_t position, const Handle& to,
                         std::size_t count);
std::error_code writeAll(const Handle& to, const void* bytes, std::size_t count);
// Cuts `file` to `size` bytes and carries on writing there.
std::error_code truncateTo(const Handle& file, std::uint64_t size);

// --- Memory

// Memory for one large array of at least `bytes`, which the system may back
// with huge pages: touching a large array 4 KiB page by page costs more in
// page faults than filling it. Throws std::bad_alloc. Where there are no
// huge pages to ask for, plain operator new and delete do.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* memory, std::size_t bytes) noexcept;

} // namespace tarnvik::platform
