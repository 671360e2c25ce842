#pragma once

#include <stdexcept>
#include <string>

namespace tarnvik {

// A failure to open, create, read or write a file. The message is the one the
// user sees; the kind lets a caller decide what to do with a half-written file.
class ArchiveError : public std::runtime_error {
public:
    enum class Kind { Open, Create, Read, Write };

    ArchiveError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    Kind kind() const { return kind_; }

    static ArchiveError cannotOpen(const std::string& path) {
        return {Kind::Open, "Cannot open file " + path};
    }
    static ArchiveError cannotCreate(const std::string& path) {
        return {Kind::Create, "Cannot create file " + path};
    }
    static ArchiveError readError() { return {Kind::Read, "Stream read error"}; }
    static ArchiveError writeError() { return {Kind::Write, "Stream write error"}; }

private:
    Kind kind_;
};

} // namespace tarnvik
