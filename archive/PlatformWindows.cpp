#include "ArchiveError.h"
#include "Platform.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cwchar>
#include <mutex>
#include <new>
#include <windows.h>

// The wide API throughout, with \\?\ paths so that neither the length of a
// path nor a name Windows would reinterpret (a trailing dot, a device name)
// changes which file is meant. Files are opened as raw handles: there is no
// text mode to turn LF into CR LF.
//
// Windows has no openat: a name below a folder is reached through the path
// the open folder has now (GetFinalPathNameByHandleW). Folders are held open
// without FILE_SHARE_DELETE, so neither they nor the folders above them can be
// renamed or removed while an extraction writes below them, and each is
// opened with FILE_FLAG_OPEN_REPARSE_POINT and refused when it is a link or
// junction: a path through them is never led elsewhere.
namespace tarnvik::platform {

namespace {

std::atomic<bool> messagesInUserLanguage{false};

// The system's text for `code` in `language`, or where it has none in that
// language, in whichever it has; empty where it has none at all.
std::wstring systemText(DWORD code, LANGID language) {
    for (const DWORD asked : {static_cast<DWORD>(language), DWORD{0}}) {
        wchar_t* text = nullptr;
        const DWORD length =
            ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, asked, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        if (length == 0)
            continue;
        std::wstring wide(text, length);
        ::LocalFree(text);
        return wide;
    }
    return {};
}

// Windows's error codes, with their text from the system and their meaning
// in std::errc terms so that callers compare them as on any other system.
class WindowsCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }

    // In the user's language, the system's own text. Else, a code that
    // means what a POSIX error means has that error's text, so that the
    // tool's messages are the same on both systems, and any other the
    // system's text in English.
    std::string message(int code) const override {
        const bool userLanguage = messagesInUserLanguage.load();
        if (const std::error_condition condition = default_error_condition(code);
            !userLanguage && condition.category() == std::generic_category())
            return condition.message();
        std::wstring text = systemText(static_cast<DWORD>(code),
                                       userLanguage ? ::GetUserDefaultUILanguage()
                                                    : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        if (text.empty())
            return "Windows error " + std::to_string(code);
        // As strerror's texts: no line break and no full stop at the end.
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' ||
                                 text.back() == L' ' || text.back() == L'.'))
            text.pop_back();
        return utf8FromPath(text);
    }

    std::error_condition default_error_condition(int code) const noexcept override {
        switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return std::errc::no_such_file_or_directory;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::errc::file_exists;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return std::errc::permission_denied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::errc::device_or_resource_busy;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::errc::no_space_on_device;
        case ERROR_DIRECTORY:
            return std::errc::not_a_directory;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return std::errc::invalid_argument;
        case ERROR_FILENAME_EXCED_RANGE:
            return std::errc::filename_too_long;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return std::errc::not_enough_memory;
        default:
            return {code, *this};
        }
    }
};

std::error_code windowsError(DWORD code) {
    static const WindowsCategory category;
    return {static_cast<int>(code), category};
}

std::error_code lastError() {
    return windowsError(::GetLastError());
}

HANDLE native(const Handle& handle) {
    return reinterpret_cast<HANDLE>(handle.native());
}

Handle adopt(HANDLE handle) {
    return Handle(reinterpret_cast<NativeHandle>(handle));
}

// `path` made absolute and given the \\?\ prefix, which takes it as it is:
// no length limit, no device names, no trailing dots dropped. The prefix
// also skips the usual clean-up, so that is done here.
std::wstring longPath(const std::filesystem::path& path) {
    std::wstring full =
        std::filesystem::absolute(path).lexically_normal().make_preferred().native();
    if (full.starts_with(LR"(\\?\)"))
        return full;
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

// The path the open folder has now, in \\?\ form.
std::wstring folderPath(const Handle& folder, std::error_code& error) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(native(folder), path.data(),
                                                         static_cast<DWORD>(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            error = lastError();
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// The path the open folder has now, followed by `name`.
std::wstring childPath(const Handle& folder, const std::string& name, std::error_code& error) {
    std::wstring path = folderPath(folder, error);
    if (error)
        return {};
    if (!path.ends_with(L'\\'))
        path += L'\\';
    path += pathFromUtf8(name).native();
    return path;
}

bool identifyOpen(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    return ::GetFileInformationByHandle(handle, &info) != 0;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Opens a folder to be written below, without FILE_SHARE_DELETE (see above).
// With `noFollow` a link or junction at the path is opened itself, and
// refused as not being a folder.
Handle openFolder(const std::wstring& path, bool noFollow, std::error_code& error) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    Handle folder = adopt(
        ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!folder.valid()) {
        error = lastError();
        return folder;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!identifyOpen(native(folder), info)) {
        error = lastError();
        return Handle();
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::make_error_code(std::errc::file_exists);
        return Handle();
    }
    return folder;
}

// The partial files a console control handler removes. The handler runs on
// a thread of its own and takes the lock first, so that it waits for an
// Uninterrupted section; each slot's path is written before the slot is
// published and withdrawn before it changes.
struct InFlight {
    std::atomic<bool> claimed{false};
    std::atomic<bool> set{false};
    wchar_t path[32768];
};
std::array<InFlight, 4> inFlight;
std::mutex interruptionLock;

void setInFlight(const std::wstring& path) {
    for (InFlight& slot : inFlight) {
        if (slot.claimed.exchange(true))
            continue;
        const std::size_t length = std::min(path.size(), std::size(slot.path) - 1);
        std::wmemcpy(slot.path, path.c_str(), length);
        slot.path[length] = L'\0';
        slot.set.store(true);
        return;
    }
}

void clearInFlight(const std::wstring& path) {
    for (InFlight& slot : inFlight) {
        if (slot.set.load() && path == slot.path) {
            slot.set.store(false);
            slot.claimed.store(false);
            return;
        }
    }
}

// A hidden name for a file on its way in, unique in the run: the process id
// keeps runs apart, the counter the files of one run.
std::string partialName() {
    static std::atomic<unsigned> counter{0};
    return ".tarnvik-partial-" + std::to_string(::GetCurrentProcessId()) + '-' +
           std::to_string(counter++);
}

// The file of createNewFile, before its identity is known.
NewFile openNewFile(const Handle& folder, std::error_code& error) {
    NewFile file;
    for (;;) {
        std::string name = partialName();
        const std::wstring path = childPath(folder, name, error);
        if (error)
            return file;
        setInFlight(path);
        // Sharing deletion lets the control handler remove the file while it
        // is being written.
        file.handle = adopt(::CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.handle.valid()) {
            file.partialName = std::move(name);
            return file;
        }
        const DWORD failure = ::GetLastError();
        clearInFlight(path);
        if (failure != ERROR_FILE_EXISTS && failure != ERROR_ALREADY_EXISTS) {
            error = windowsError(failure);
            return file;
        }
    }
}

} // namespace

void systemMessagesInUserLanguage() {
    messagesInUserLanguage.store(true);
}

Handle::~Handle() {
    if (valid())
        ::CloseHandle(reinterpret_cast<HANDLE>(native_));
}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        if (valid())
            ::CloseHandle(reinterpret_cast<HANDLE>(native_));
        native_ = other.release();
    }
    return *this;
}

std::error_code Handle::close() {
    if (!valid())
        return {};
    if (!::CloseHandle(reinterpret_cast<HANDLE>(release())))
        return lastError();
    return {};
}

Handle openForReading(const std::filesystem::path& path, std::error_code& error) {
    // Others may go on reading, writing, renaming and removing the archive, as
    // on a POSIX system; the handle reads the file it opened.
    Handle file = adopt(::CreateFileW(longPath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        error = lastError();
        return file;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!identifyOpen(native(file), info))
        error = lastError();
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        error = std::make_error_code(std::errc::is_a_directory);
    else if (::GetFileType(native(file)) != FILE_TYPE_DISK)
        error = ExtractionErrc::NotARegularFile;
    return error ? Handle() : std::move(file);
}

std::error_code identify(const Handle& file, FileIdentity& identity, std::uint64_t& size) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!identifyOpen(native(file), info))
        return lastError();
    identity = identityOf(info);
    size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return {};
}

std::size_t readAt(const Handle& file, std::uint64_t position, void* buffer, std::size_t count,
                   std::error_code& error) {
    constexpr std::size_t MaxChunk = std::size_t{1} << 30;
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = position + done;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD n = 0;
        const auto wanted = static_cast<DWORD>(std::min(count - done, MaxChunk));
        if (!::ReadFile(native(file), bytes + done, wanted, &n, &where)) {
            if (::GetLastError() != ERROR_HANDLE_EOF)
                error = lastError();
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::error_code linkCount(const Handle& file, std::uint64_t& count) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!identifyOpen(native(file), info))
        return lastError();
    count = info.nNumberOfLinks;
    return {};
}

std::error_code describe(const Handle& file, FileState& state) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!identifyOpen(native(file), info) ||
        !::GetFileInformationByHandleEx(native(file), FileBasicInfo, &times, sizeof times))
        return lastError();
    state = {identityOf(info), (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
             times.ChangeTime.QuadPart};
    return {};
}

// Opened for its attributes alone and sharing everything, so that no one is
// kept from writing, renaming or removing the file meanwhile.
std::error_code describeAt(const std::filesystem::path& path, FileState& state) {
    const Handle file =
        adopt(::CreateFileW(longPath(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid())
        return lastError();
    return describe(file, state);
}

// Held as a folder written below is (see above), so that it and the folders
// above it stay where they are while it is read.
Handle openInputFolder(const std::filesystem::path& path, std::error_code& error) {
    Handle folder = openFolder(longPath(path), false, error);
    if (error == std::errc::file_exists)
        error = std::make_error_code(std::errc::not_a_directory);
    return folder;
}

// Through the path the open folder has now, which it keeps while it is open.
// Any reparse point is a link: one is never followed below the folder.
std::error_code listFolder(const Handle& folder, std::vector<FolderItem>& items) {
    std::error_code error;
    const std::wstring path = childPath(folder, "*", error);
    if (error)
        return error;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : lastError();
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const DWORD attributes = found.dwFileAttributes;
        const ItemKind kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? ItemKind::Link
                              : (attributes & FILE_ATTRIBUTE_DIRECTORY)   ? ItemKind::Folder
                              : (attributes & FILE_ATTRIBUTE_DEVICE)      ? ItemKind::Other
                                                                          : ItemKind::File;
        items.push_back({utf8FromPath(std::filesystem::path(name)), kind});
    } while (::FindNextFileW(search, &found));
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        error = lastError();
    ::FindClose(search);
    return error;
}

// A link or junction is opened itself, and refused: a file is read only
// where it is.
Handle openFileAt(const Handle& folder, const std::string& name, std::error_code& error) {
    const std::wstring path = childPath(folder, name, error);
    if (error)
        return Handle();
    Handle file = adopt(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        error = lastError();
        return file;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!identifyOpen(native(file), info))
        error = lastError();
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        error = std::make_error_code(std::errc::is_a_directory);
    else if (::GetFileType(native(file)) != FILE_TYPE_DISK)
        error = ExtractionErrc::NotARegularFile;
    return error ? Handle() : std::move(file);
}

Handle openForWriting(const std::filesystem::path& path, std::error_code& error) {
    Handle file =
        adopt(::CreateFileW(longPath(path).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        error = lastError();
    return file;
}

bool isRegular(const Handle& file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileType(native(file)) == FILE_TYPE_DISK && identifyOpen(native(file), info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

Handle openOutputFolder(const std::filesystem::path& path, std::error_code& error) {
    const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
    std::filesystem::path made = full.root_path();
    for (const std::filesystem::path& part : full.relative_path()) {
        if (part.empty())
            continue;
        made /= part;
        if (::CreateDirectoryW(longPath(made).c_str(), nullptr))
            continue;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            error = lastError();
            return Handle();
        }
        // A file in the way: Windows would say the path below is not found.
        const DWORD attributes = ::GetFileAttributesW(longPath(made).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            error = std::make_error_code(std::errc::not_a_directory);
            return Handle();
        }
    }
    // The folder the user named is taken through a link as a path would be;
    // only below it are links refused.
    return openFolder(longPath(full), false, error);
}

Handle openSubfolder(const Handle& parent, const std::string& name, bool& made,
                     std::error_code& error) {
    const std::wstring path = childPath(parent, name, error);
    if (error)
        return Handle();
    made = ::CreateDirectoryW(path.c_str(), nullptr) != 0;
    if (!made && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        error = lastError();
        return Handle();
    }
    return openFolder(path, true, error);
}

// A name at a time, each folder opened through the path of the one above,
// which is held open meanwhile and so stays where it is.
Handle openFolderBelow(const Handle& folder, std::string_view path, std::error_code& error) {
    Handle reached;
    const Handle* above = &folder;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::wstring next =
            childPath(*above, std::string(path.substr(start, end - start)), error);
        if (error)
            return Handle();
        reached = openFolder(next, true, error);
        if (error)
            return Handle();
        above = &reached;
        start = end + 1;
    }
    return reached;
}

std::error_code identifyAt(const Handle& folder, const std::string& name, FileIdentity& identity,
                           bool& special) {
    std::error_code error;
    const std::wstring path = childPath(folder, name, error);
    if (error)
        return error;
    // Reading attributes is allowed on a file another program holds open
    // without sharing.
    const Handle file = adopt(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !identifyOpen(native(file), info))
        return lastError();
    identity = identityOf(info);
    // Below a folder opened by path a name is a file, a folder or a reparse
    // point; a device is reached through no name there.
    special = ::GetFileType(native(file)) != FILE_TYPE_DISK;
    return {};
}

// The new file takes the folder's permissions, which the owner-only access
// of POSIX systems has no counterpart in.
NewFile createNewFile(const Handle& folder, std::error_code& error, NewFileAccess) {
    NewFile file = openNewFile(folder, error);
    std::uint64_t size = 0;
    if (!error)
        error = identify(file.handle, file.identity, size);
    if (error)
        discard(file, folder);
    return file;
}

// Windows has no file without a name; the caller then makes every file
// itself with createNewFile.
NewFile createUnnamedFile(const Handle&, std::error_code& error) {
    error = std::make_error_code(std::errc::not_supported);
    return {};
}

std::error_code publish(NewFile& file, const Handle& folder, const std::string& name,
                        bool replace) {
    if (const std::error_code error = file.handle.close())
        return error;
    std::error_code error;
    const std::wstring from = childPath(folder, file.partialName, error);
    const std::wstring to = error ? std::wstring() : childPath(folder, name, error);
    if (error)
        return error;
    // MoveFileExW renames: a link at `to` is replaced, never written through.
    // Without MOVEFILE_REPLACE_EXISTING it fails when anything is at `to`.
    if (!::MoveFileExW(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
        return lastError();
    file.partialName.clear();
    clearInFlight(from);
    return {};
}

void discard(NewFile& file, const Handle& folder) {
    file.handle = Handle();
    if (file.partialName.empty())
        return;
    std::error_code error;
    const std::wstring path = childPath(folder, file.partialName, error);
    if (!error) {
        ::DeleteFileW(path.c_str());
        clearInFlight(path);
    }
    file.partialName.clear();
}

std::error_code removeFile(const Handle& folder, const std::string& name) {
    std::error_code error;
    const std::wstring path = childPath(folder, name, error);
    if (!error && !::DeleteFileW(path.c_str()))
        error = lastError();
    return error;
}

void removeFileInFlight() noexcept {
    const std::lock_guard lock(interruptionLock);
    for (const InFlight& slot : inFlight)
        if (slot.set.load())
            ::DeleteFileW(slot.path);
}

Uninterrupted::Uninterrupted() {
    interruptionLock.lock();
}

Uninterrupted::~Uninterrupted() {
    interruptionLock.unlock();
}

std::error_code copyAccess(const Handle&, const Handle&) {
    return {};
}

std::error_code syncFile(const Handle& file) {
    if (!::FlushFileBuffers(native(file)))
        return lastError();
    return {};
}

std::error_code syncFolder(const Handle&) {
    return {};
}

// Windows limits a process's handles only by its memory, millions of them.
std::size_t spareDescriptors() {
    return SIZE_MAX;
}

std::size_t copyInKernel(const Handle&, std::uint64_t, const Handle&, std::size_t) {
    // Windows has no call that copies a range from one open file to another;
    // the caller copies through its buffer.
    return 0;
}

std::error_code writeAll(const Handle& to, const void* bytes, std::size_t count) {
    constexpr std::size_t MaxChunk = std::size_t{1} << 30;
    const auto* data = static_cast<const char*>(bytes);
    for (std::size_t done = 0; done < count;) {
        DWORD n = 0;
        const auto wanted = static_cast<DWORD>(std::min(count - done, MaxChunk));
        if (!::WriteFile(native(to), data + done, wanted, &n, nullptr))
            return lastError();
        if (n == 0)
            return std::make_error_code(std::errc::io_error);
        done += n;
    }
    return {};
}

std::error_code truncateTo(const Handle& file, std::uint64_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(native(file), position, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(native(file)))
        return lastError();
    return {};
}

// Large pages on Windows need a privilege users do not have; plain pages do.
void* allocateLarge(std::size_t bytes) {
    return ::operator new(bytes);
}

void freeLarge(void* memory, std::size_t) noexcept {
    ::operator delete(memory);
}

} // namespace tarnvik::platform
