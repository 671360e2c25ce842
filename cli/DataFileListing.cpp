/*
 * Feeds a data file's entries to a listing while the reader delivers them. ListingSink stands
 * between the two: it takes the reader's calls and passes them to the JSON or text listing that
 * writeListing was instantiated with, and finish follows the last entry.
 */
#include "DataFileListing.h"

#include "JsonListing.h"
#include "TextListing.h"

namespace tarnvik::cli {

namespace {

template <class Listing> class ListingSink final : public DataEntrySink {
public:
    template <class... Args> explicit ListingSink(Args&&... args) : listing_(args...) {}

    void entry(std::uint32_t depth, std::string_view name, TEntryKind kind,
               const TEntryLocation& location, RecordNumber) override {
        // Only a file's location goes on; a folder gets null.
        listing_.entry(depth, name, kind == ekFile ? &location : nullptr);
    }
    void finish() { listing_.finish(); }

private:
    Listing listing_;
};

template <class Listing, class... Args>
void writeListing(const DataFileReader& reader, Args&&... args) {
    ListingSink<Listing> sink(args...);
    reader.readDirectory(sink);
    sink.finish();
}

} // namespace

void writeDataFileListing(const DataFileReader& reader, bool json, std::ostream& out) {
    if (json)
        writeListing<JsonListing>(reader, out);
    else
        writeListing<TextListing>(reader, out, false);
}

} // namespace tarnvik::cli
