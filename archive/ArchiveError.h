#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace tarnvik {

// Reasons of our own for refusing a file, beside the system's.
enum class ExtractionErrc { NotARegularFile = 1, IsTheArchive, FolderReplaced };

const std::error_category& extractionCategory();

inline std::error_code make_error_code(ExtractionErrc errc) {
    return {static_cast<int>(errc), extractionCategory()};
}

// Where a message names a file or folder on the disk, so that a front end
// can show that path its own way (the window, with the system's
// separators): `size` bytes from `at`; a size of 0 for none.
struct NamedPath {
    std::size_t at = 0;
    std::size_t size = 0;
};

// A failure to open, create, read or write a file. what() is the fixed text
// the user sees first; reason() is why, as the system (or this library) told
// it, and empty where there is none to tell, such as a read past the end of
// the archive. The kind lets a caller decide what to do with a half-written
// file. NotAnArchive is a file that opened but cannot be an archive of the
// kind it was read as; its message says why, and there is no system reason.
class ArchiveError : public std::runtime_error {
public:
    enum class Kind { Open, Create, Read, Write, NotAnArchive };

    ArchiveError(Kind kind, const std::string& message, std::error_code reason = {},
                 NamedPath named = {})
        : std::runtime_error(message), kind_(kind), reason_(reason), named_(named) {}

    Kind kind() const { return kind_; }
    std::error_code reason() const { return reason_; }
    NamedPath namedPath() const { return named_; }
    // "<fixed text>: <reason>", or the fixed text alone.
    std::string withReason() const;

    static ArchiveError cannotOpen(const std::string& path, std::error_code reason = {}) {
        return naming(Kind::Open, "Cannot open file ", path, "", reason);
    }
    static ArchiveError cannotCreate(const std::string& path, std::error_code reason = {}) {
        return naming(Kind::Create, "Cannot create file ", path, "", reason);
    }
    // "<path> is not a <kindName>: <why>".
    static ArchiveError notAnArchive(const std::string& path, const std::string& kindName,
                                     const std::string& why) {
        return naming(Kind::NotAnArchive, "", path, " is not a " + kindName + ": " + why, {});
    }
    static ArchiveError readError(std::error_code reason = {}) {
        return {Kind::Read, "Stream read error", reason};
    }
    static ArchiveError writeError(std::error_code reason = {}) {
        return {Kind::Write, "Stream write error", reason};
    }

private:
    static ArchiveError naming(Kind kind, const std::string& before, const std::string& path,
                               const std::string& after, std::error_code reason) {
        return {kind, before + path + after, reason, {before.size(), path.size()}};
    }

    Kind kind_;
    std::error_code reason_;
    NamedPath named_;
};

} // namespace tarnvik

template <> struct std::is_error_code_enum<tarnvik::ExtractionErrc> : std::true_type {};
