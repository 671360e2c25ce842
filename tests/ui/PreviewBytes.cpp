/*
 * Builds picture, sound and zlib data in memory as strings of bytes, for tests that need input
 * whose right result is known. Most builders gather the pixels or take the samples first, because
 * the header has to state sizes that come before the data, and then append the fields one by one
 * in file order. The builders for indexed pictures read pixelIndex and the colour table, so they
 * need an indexed QImage. Two functions, encoded and zlibOf, leave the writing to Qt. No state is
 * kept between calls.
 */
#include "PreviewBytes.h"

#include <QBuffer>
#include <vector>

namespace tarnvik::ui::test {

namespace {

// Appends the low bytes of the value, lowest first: 0x1234 in 2 bytes becomes 34 12. Higher bytes
// are dropped without a word, and more than 4 bytes would shift too far for 32 bits.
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
        // A run ends at 63, as 0xC0 + 63 is 0xFF, the largest count byte. 200 equal bytes thus
        // become runs of 63, 63, 63 and 11.
        while (at + run < line.size() && run < 63 && line[at + run] == line[at])
            ++run;
        const auto value = static_cast<unsigned char>(line[at]);
        // A lone byte of 0xC0 or above needs a count too, or a reader would take it for one: 0xC5
        // is written as C1 C5.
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
    // Bits per pixel in one plane, at offset 3: 8 for a plane of indexes and for each of three
    // colour planes alike. A test overwrites this byte by its offset.
    header += '\x08';
    putLe(header, 0, 2);
    putLe(header, 0, 2);
    // PCX stores the last column and row, not the size, so a width of 100 is written as 99. A
    // width of 0 would wrap to 65535.
    putLe(header, static_cast<std::uint32_t>(width - 1), 2);
    putLe(header, static_cast<std::uint32_t>(height - 1), 2);
    putLe(header, 72, 2);
    putLe(header, 72, 2);
    header.append(48, '\0');
    header += '\0';
    header += static_cast<char>(planes);
    putLe(header, static_cast<std::uint32_t>(bytesPerLine), 2);
    putLe(header, 1, 2);
    // The fields so far take 70 bytes; zeros fill the header up to its fixed 128.
    header.append(128 - header.size(), '\0');
    return header;
}

void putBe32(std::string& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The CRC-32 that PNG and zlib's gzip share, bit by bit.
std::uint32_t crc32(const std::string& bytes) {
    // Starting from all ones makes leading zero bytes count. Bits are taken lowest first, so the
    // register shifts right and the polynomial is the mirrored one.
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type and the data. IEND, with no
// data, has length 0 and checksum AE 42 60 82.
void putChunk(std::string& png, const char* type, const std::string& data) {
    putBe32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    png += typed;
    putBe32(png, crc32(typed));
}

// Deflate's bits, least significant first; Huffman codes go in most
// significant bit first, and so are reversed here.
class BitWriter {
public:
    void put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            // A byte is added only when a bit is waiting for it. used_ therefore starts at 8: the
            // first bit makes the first byte, and back() is not called on an empty string.
            if (used_ == 8) {
                bytes_ += '\0';
                used_ = 0;
            }
            if (value >> i & 1)
                bytes_.back() = static_cast<char>(bytes_.back() | 1 << used_);
            ++used_;
        }
    }
    // The 8-bit code 0xC5, 11000101, is turned into 10100011, 0xA3, and then written from its
    // lowest bit.
    void putCode(std::uint32_t code, int bits) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < bits; ++i)
            reversed |= (code >> i & 1) << (bits - 1 - i);
        put(reversed, bits);
    }
    // The unused high bits of the last byte are already zero, so no flush is needed.
    std::string bytes() const { return bytes_; }

private:
    std::string bytes_;
    int used_ = 8;
};

} // namespace

std::string bmp4(const QImage& indexed) {
    // Two pixels share a byte, and rows are filled up to a multiple of 4 bytes: 9 pixels need 5
    // bytes and take 8.
    const int rowBytes = ((indexed.width() + 1) / 2 + 3) / 4 * 4;
    std::string pixels;
    for (int y = indexed.height() - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(rowBytes), '\0');
        // Even columns go into the high half of the byte: indexes 1 and 2 give 0x12.
        for (int x = 0; x < indexed.width(); ++x)
            row[static_cast<std::size_t>(x / 2)] =
                static_cast<char>(row[static_cast<std::size_t>(x / 2)] |
                                  (indexed.pixelIndex(x, y) & 0xF) << (x % 2 ? 0 : 4));
        pixels += row;
    }
    // The file header, the info header and 16 colours of 4 bytes: 118.
    constexpr std::uint32_t PixelsAt = 14 + 40 + 16 * 4;
    std::string bmp = "BM";
    putLe(bmp, static_cast<std::uint32_t>(PixelsAt + pixels.size()), 4);
    putLe(bmp, 0, 4);
    putLe(bmp, PixelsAt, 4);
    putLe(bmp, 40, 4);
    putLe(bmp, static_cast<std::uint32_t>(indexed.width()), 4);
    putLe(bmp, static_cast<std::uint32_t>(indexed.height()), 4);
    putLe(bmp, 1, 2);
    putLe(bmp, 4, 2);
    putLe(bmp, 0, 4);
    putLe(bmp, static_cast<std::uint32_t>(pixels.size()), 4);
    putLe(bmp, 2835, 4);
    putLe(bmp, 2835, 4);
    putLe(bmp, 16, 4);
    putLe(bmp, 0, 4);
    // Lowest byte first, a QRgb without its alpha is stored as blue, green, red and 0, the order
    // BMP wants. Colours the table lacks are black.
    for (int i = 0; i < 16; ++i)
        putLe(bmp, i < indexed.colorCount() ? indexed.color(i) & 0xFFFFFF : 0, 4);
    return bmp + pixels;
}

// Nothing checks that zlibRows fits the size and depth claimed, so a caller can make the two
// disagree.
std::string png(int width, int height, int bitDepth, int colourType, const std::string& zlibRows) {
    std::string header;
    putBe32(header, static_cast<std::uint32_t>(width));
    putBe32(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType);
    header.append(3, '\0');
    std::string png("\x89PNG\r\n\x1A\n");
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibRows);
    putChunk(png, "IEND", {});
    return png;
}

// qCompress leads the stream with its length.
std::string zlibOf(const std::string& bytes) {
    // The length qCompress puts in front takes 4 bytes and is no part of a zlib stream.
    const QByteArray packed = qCompress(QByteArray::fromStdString(bytes));
    return packed.sliced(4).toStdString();
}

// One block of deflate's fixed codes: a literal zero, then copies of 258
// bytes (length code 285) from one byte back (distance code 0), and the
// rest as literal zeros; the Adler-32 of zeros alone is 1 and their count.
std::string zlibOfZeros(std::uint64_t count) {
    BitWriter bits;
    // One bit marks the last block, then two bits choose the fixed codes.
    bits.put(1, 1);
    bits.put(1, 2);
    const auto zero = [&] { bits.putCode(0x30, 8); };
    std::uint64_t written = 0;
    // A copy from one byte back needs a byte to copy, so the first zero is a literal.
    if (count > 0) {
        zero();
        ++written;
    }
    // For 600 zeros: one literal, two copies reaching 517, then 83 literals. A copy costs 13 bits.
    for (; count - written >= 258; written += 258) {
        bits.putCode(0xC0 + (285 - 280), 8);
        bits.putCode(0, 5);
    }
    for (; written < count; ++written)
        zero();
    // Code 256, seven zero bits, ends the block.
    bits.putCode(0, 7);
    std::string zlib("\x78\x01");
    zlib += bits.bytes();
    putBe32(zlib, static_cast<std::uint32_t>(count % 65521) << 16 | 1);
    return zlib;
}

std::string bmp24(const QImage& picture) {
    // A row of 5 pixels has 15 bytes and takes 16.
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
    // PCX lines have an even length: 7 pixels take 8 bytes, and the spare zero is encoded with the
    // rest.
    const int bytesPerLine = (indexed.width() + 1) / 2 * 2;
    std::string out = pcxHeader(indexed.width(), indexed.height(), 1, bytesPerLine);
    for (int y = 0; y < indexed.height(); ++y) {
        std::string line(static_cast<std::size_t>(bytesPerLine), '\0');
        for (int x = 0; x < indexed.width(); ++x)
            line[static_cast<std::size_t>(x)] = static_cast<char>(indexed.pixelIndex(x, y));
        out += runLength(line);
    }
    // This byte announces the 768 bytes of palette that end the file.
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
    // Each line is stored as its whole red plane, then green, then blue, and each plane is packed
    // by itself, so no run crosses from one to the next.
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

// Gives tests the header without pixels behind it; the numbers are not checked against each other.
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
    // Unlike BMP rows, TGA rows are not filled up to 4 bytes.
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
    // putLe writes the lowest byte first and GIF wants red first, so red and blue change places.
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
        // Fewer than 8 bits are left over after a call, so 9 more always fit.
        bits |= code << held;
        for (held += 9; held >= 8; held -= 8, bits >>= 8)
            codes += static_cast<char>(bits & 0xFF);
    };
    constexpr std::uint32_t Clear = 256;
    constexpr std::uint32_t End = 257;
    int run = 0;
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x, ++run) {
            // A decoder adds a table entry for nearly every code and goes to 10 bits once the
            // table is full at 512. Starting at 258, 250 pixels add at most 249 entries, so the
            // width stays 9.
            if (run % 250 == 0)
                put(Clear);
            put(static_cast<std::uint32_t>(indexed.pixelIndex(x, y)));
        }
    put(End);
    if (held > 0)
        codes += static_cast<char>(bits & 0xFF);
    // The codes go out in blocks of at most 255 bytes, each led by its length; a block of length 0
    // ends them.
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
    // The size of all that follows this field: 36 bytes of headers and the samples.
    putLe(wave, static_cast<std::uint32_t>(36 + samples.size()), 4);
    wave += "WAVEfmt ";
    putLe(wave, 16, 4);
    putLe(wave, 1, 2);
    putLe(wave, 1, 2);
    putLe(wave, sampleRate, 4);
    // Bytes per second equal samples per second, as a sample is one byte in one channel.
    putLe(wave, sampleRate, 4);
    putLe(wave, 1, 2);
    putLe(wave, 8, 2);
    wave += "data";
    putLe(wave, static_cast<std::uint32_t>(samples.size()), 4);
    return wave + samples;
}

} // namespace tarnvik::ui::test
