#include "PreviewBytes.h"

#include <QBuffer>
#include <vector>

namespace tarnvik::ui::test {

namespace {

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Each run of equal bytes as a count byte (0xC0 + run) and the value; a lone
// byte below 0xC0 as itself.
std::string runLength(const std::string& line) {
    std::string out;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t run = 1;
        while (at + run < line.size() && run < 63 && line[at + run] == line[at])
            ++run;
        const auto value = static_cast<unsigned char>(line[at]);
        if (run > 1 || value >= 0xC0)
            out += static_cast<char>(0xC0 + run);
        out += line[at];
        at += run;
    }
    return out;
}

std::string pcxHeader(int width, int height, int planes, int bytesPerLine) {
    std::string header;
    header += '\x0A';
    header += '\x05';
    header += '\x01';
    header += '\x08';
    putLe(header, 0, 2);
    putLe(header, 0, 2);
    putLe(header, static_cast<std::uint32_t>(width - 1), 2);
    putLe(header, static_cast<std::uint32_t>(height - 1), 2);
    putLe(header, 72, 2);
    putLe(header, 72, 2);
    header.append(48, '\0');
    header += '\0';
    header += static_cast<char>(planes);
    putLe(header, static_cast<std::uint32_t>(bytesPerLine), 2);
    putLe(header, 1, 2);
    header.append(128 - header.size(), '\0');
    return header;
}

} // namespace

std::string bmp24(const QImage& picture) {
    const int rowBytes = (picture.width() * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x)
            putLe(pixels, picture.pixel(x, y) & 0xFFFFFF, 3);
        pixels.append(static_cast<std::size_t>(rowBytes - picture.width() * 3), '\0');
    }
    std::string bmp = "BM";
    putLe(bmp, static_cast<std::uint32_t>(54 + pixels.size()), 4);
    putLe(bmp, 0, 4);
    putLe(bmp, 54, 4);
    putLe(bmp, 40, 4);
    putLe(bmp, static_cast<std::uint32_t>(picture.width()), 4);
    putLe(bmp, static_cast<std::uint32_t>(picture.height()), 4);
    putLe(bmp, 1, 2);
    putLe(bmp, 24, 2);
    putLe(bmp, 0, 4);
    putLe(bmp, static_cast<std::uint32_t>(pixels.size()), 4);
    putLe(bmp, 2835, 4);
    putLe(bmp, 2835, 4);
    putLe(bmp, 0, 4);
    putLe(bmp, 0, 4);
    return bmp + pixels;
}

std::string pcx8(const QImage& indexed) {
    const int bytesPerLine = (indexed.width() + 1) / 2 * 2;
    std::string out = pcxHeader(indexed.width(), indexed.height(), 1, bytesPerLine);
    for (int y = 0; y < indexed.height(); ++y) {
        std::string line(static_cast<std::size_t>(bytesPerLine), '\0');
        for (int x = 0; x < indexed.width(); ++x)
            line[static_cast<std::size_t>(x)] = static_cast<char>(indexed.pixelIndex(x, y));
        out += runLength(line);
    }
    out += '\x0C';
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < indexed.colorCount() ? indexed.color(i) : 0;
        out += static_cast<char>(qRed(colour));
        out += static_cast<char>(qGreen(colour));
        out += static_cast<char>(qBlue(colour));
    }
    return out;
}

std::string pcx24(const QImage& picture) {
    const int bytesPerLine = (picture.width() + 1) / 2 * 2;
    std::string out = pcxHeader(picture.width(), picture.height(), 3, bytesPerLine);
    for (int y = 0; y < picture.height(); ++y)
        for (int shift : {16, 8, 0}) {
            std::string plane(static_cast<std::size_t>(bytesPerLine), '\0');
            for (int x = 0; x < picture.width(); ++x)
                plane[static_cast<std::size_t>(x)] =
                    static_cast<char>(picture.pixel(x, y) >> shift & 0xFF);
            out += runLength(plane);
        }
    return out;
}

std::string pcxHeaderClaiming(int width, int height, int planes, int bytesPerLine) {
    return pcxHeader(width, height, planes, bytesPerLine);
}

std::string tga24(const QImage& picture) {
    std::string tga(2, '\0');
    tga += '\x02';
    tga.append(9, '\0');
    putLe(tga, static_cast<std::uint32_t>(picture.width()), 2);
    putLe(tga, static_cast<std::uint32_t>(picture.height()), 2);
    tga += '\x18';
    tga += '\0';
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x)
            putLe(tga, picture.pixel(x, y) & 0xFFFFFF, 3);
    return tga;
}

std::string gif8(const QImage& indexed) {
    std::string gif = "GIF89a";
    putLe(gif, static_cast<std::uint32_t>(indexed.width()), 2);
    putLe(gif, static_cast<std::uint32_t>(indexed.height()), 2);
    gif += '\xF7';
    gif.append(2, '\0');
    for (int i = 0; i < 256; ++i)
        putLe(gif,
              i < indexed.colorCount() ? qRgb(qBlue(indexed.color(i)), qGreen(indexed.color(i)),
                                              qRed(indexed.color(i))) &
                                             0xFFFFFF
                                       : 0,
              3);
    gif += ',';
    putLe(gif, 0, 4);
    putLe(gif, static_cast<std::uint32_t>(indexed.width()), 2);
    putLe(gif, static_cast<std::uint32_t>(indexed.height()), 2);
    gif += '\0';
    gif += '\x08';
    // Nine-bit codes, least significant bit first.
    std::string codes;
    std::uint32_t bits = 0;
    int held = 0;
    const auto put = [&](std::uint32_t code) {
        bits |= code << held;
        for (held += 9; held >= 8; held -= 8, bits >>= 8)
            codes += static_cast<char>(bits & 0xFF);
    };
    constexpr std::uint32_t Clear = 256;
    constexpr std::uint32_t End = 257;
    int run = 0;
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x, ++run) {
            if (run % 250 == 0)
                put(Clear);
            put(static_cast<std::uint32_t>(indexed.pixelIndex(x, y)));
        }
    put(End);
    if (held > 0)
        codes += static_cast<char>(bits & 0xFF);
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

std::string encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes.toStdString();
}

std::string wave8(std::uint32_t sampleRate, const std::string& samples) {
    std::string wave = "RIFF";
    putLe(wave, static_cast<std::uint32_t>(36 + samples.size()), 4);
    wave += "WAVEfmt ";
    putLe(wave, 16, 4);
    putLe(wave, 1, 2);
    putLe(wave, 1, 2);
    putLe(wave, sampleRate, 4);
    putLe(wave, sampleRate, 4);
    putLe(wave, 1, 2);
    putLe(wave, 8, 2);
    wave += "data";
    putLe(wave, static_cast<std::uint32_t>(samples.size()), 4);
    return wave + samples;
}

} // namespace tarnvik::ui::test
