// Writes the preview fuzzer's seed corpus: small entries of each kind the
// preview decodes itself, made by the same writers the window's tests use.
//
//     tarnvik_make_preview_seeds fuzz/corpus/preview

#include "PreviewBytes.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

// Different factors per channel make neighbouring pixels differ, so swapped channels or rows would
// show: pixel (1, 1) is red 37, green 53, blue 211.
QImage colourful(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y * 11 + 200) % 256));
    return image;
}

// The left half is one colour, which gives long runs, and the right half varies. 0xC5 has its top
// two bits set, which PCX reserves for run counts, so even a single such pixel needs a count byte
// before it.
QImage indexed(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.push_back(qRgb(i, 255 - i, i * 7 % 256));
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<uint>(x < width / 2 ? 0xC5 : (x * 31 + y) % 256));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tarnvik_make_preview_seeds FOLDER\n";
        return 2;
    }
    // Keeps the 18-byte TGA header of a 4 by 3 picture, with image type 10 for run-length true
    // colour, and swaps the pixels for packets: 0x83 repeats the next three-byte pixel four times,
    // 0x02 brings three literal pixels.
    std::string rle = tga24(colourful(4, 3));
    rle[2] = 10;
    rle.resize(18);
    rle += std::string("\x83\x01\x02\x03\x02\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x83\x10\x20\x30"
                       "\x03\x11\x12\x13\x21\x22\x23\x31\x32\x33\x41\x42\x43",
                       31);
    // The first of each pair becomes the file name. The cut seeds stop early on purpose: "wav-cut"
    // keeps 54 bytes of a sound of 12000 samples.
    const std::vector<std::pair<std::string, std::string>> seeds{
        {"pcx8", pcx8(indexed(12, 5))},
        {"pcx24", pcx24(colourful(7, 4))},
        {"pcx-claims", pcxHeaderClaiming(100, 65535, 4, 65535) + std::string(64, '\x11')},
        {"tga24", tga24(colourful(5, 3))},
        {"tga-rle", rle},
        {"gif", gif8(indexed(9, 6))},
        {"bmp", bmp24(colourful(5, 3))},
        {"png", encoded(colourful(6, 6), "PNG")},
        {"wav", wave8(8000, std::string(40, '\x80'))},
        {"wav-cut", wave8(8000, std::string(12000, '\x80')).substr(0, 54)},
        {"raw-320x200", std::string(64000, '\x07').substr(0, 4096)},
    };
    const fs::path folder = fs::path(argv[1]) / "preview";
    fs::create_directories(folder);
    for (const auto& [name, bytes] : seeds)
        std::ofstream(folder / name, std::ios::binary) << bytes;
    return 0;
}
