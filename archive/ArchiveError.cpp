/*
 * Gives the library's own refusal reasons a text and joins an error's fixed message with its
 * reason.
 */
#include "ArchiveError.h"

namespace tarnvik {

namespace {

class ExtractionCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "tarnvik"; }
    std::string message(int value) const override {
        switch (static_cast<ExtractionErrc>(value)) {
        case ExtractionErrc::NotARegularFile:
            return "Not a regular file";
        case ExtractionErrc::IsTheArchive:
            return "It is the archive being read";
        case ExtractionErrc::FolderReplaced:
            return "Its folder was moved or replaced meanwhile";
        }
        // Reached by a value outside the enumeration, which a plain integer code can carry.
        return "Unknown error";
    }
};

} // namespace

const std::error_category& extractionCategory() {
    // One shared object, since std::error_category compares by address.
    static const ExtractionCategory category;
    return category;
}

std::string ArchiveError::withReason() const {
    std::string text = what();
    if (reason_)
        text += ": " + reason_.message();
    return text;
}

} // namespace tarnvik
