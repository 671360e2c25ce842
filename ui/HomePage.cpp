#include "HomePage.h"

#include <cstddef>

namespace tarnvik::ui {

namespace {

// The home page's address without "http://", each character raised by its
// position from 1, so that the address is not plain text in the program.
constexpr char ScrambledHomePage[] =
    "\x75\x63\x75\x72\x7B\x6F\x72\x36\x6E\x82\x6C\x79\x7D\x7A\x74\x3E\x80\x84\x7A\x43";

} // namespace

QString homePageAddressOfProgram() {
    QString address;
    for (std::size_t i = 0; i + 1 < sizeof ScrambledHomePage; ++i) {
        const auto code = static_cast<unsigned char>(ScrambledHomePage[i]);
        address += QLatin1Char(static_cast<char>((code - (i + 1)) % 256));
    }
    return QStringLiteral("http://") + address;
}

} // namespace tarnvik::ui
