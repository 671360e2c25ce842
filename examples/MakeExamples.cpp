// Writes the sample archives a newcomer can open without the game: a Bundle
// and a Data file of a few folders holding text and small pictures, all made
// here. Usage: tarnvik_make_examples FOLDER

#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace tarnvik::fixture;

namespace {

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// An uncompressed 24-bit BMP of `size` x `size` pixels: rings around the centre
// in two colours, so each picture is easy to tell apart.
std::string ringsBitmap(int size, std::uint32_t inner, std::uint32_t outer) {
    const int rowBytes = (size * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x - size + 1;
            const int dy = 2 * y - size + 1;
            const int ring = static_cast<int>((dx * dx + dy * dy) / (size * 4)) % 2;
            putLe(pixels, ring ? inner : outer, 3);
        }
        pixels.append(static_cast<std::size_t>(rowBytes - size * 3), '\0');
    }
    std::string bmp = "BM";
    putLe(bmp, static_cast<std::uint32_t>(54 + pixels.size()), 4);
    putLe(bmp, 0, 4);
    putLe(bmp, 54, 4);
    putLe(bmp, 40, 4);
    putLe(bmp, static_cast<std::uint32_t>(size), 4);
    putLe(bmp, static_cast<std::uint32_t>(size), 4);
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

// A short mono 8-bit WAV at 11025 Hz: a tone falling in pitch, as a
// triangle wave made with integers alone, so the bytes are the same on any
// machine.
std::string toneWave() {
    constexpr std::uint32_t Rate = 11025;
    constexpr std::uint32_t Samples = Rate / 4;
    std::string samples;
    std::uint32_t phase = 0;
    for (std::uint32_t i = 0; i < Samples; ++i) {
        phase += 65536u * (880 - 440 * i / Samples) / Rate;
        const std::uint32_t position = phase & 0xFFFF;
        const std::uint32_t level = position < 32768 ? position : 65535 - position;
        const std::uint32_t fade = Samples - i;
        samples += static_cast<char>(128 + (static_cast<int>(level >> 8) - 64) *
                                               static_cast<int>(fade) / static_cast<int>(Samples));
    }
    std::string wave = "RIFF";
    putLe(wave, static_cast<std::uint32_t>(36 + samples.size()), 4);
    wave += "WAVEfmt ";
    putLe(wave, 16, 4);
    putLe(wave, 1, 2);
    putLe(wave, 1, 2);
    putLe(wave, Rate, 4);
    putLe(wave, Rate, 4);
    putLe(wave, 1, 2);
    putLe(wave, 8, 2);
    wave += "data";
    putLe(wave, static_cast<std::uint32_t>(samples.size()), 4);
    return wave + samples;
}

// A 64 x 64 picture of one byte a pixel with no header, as games store
// textures, and its palette of 256 red, green, blue triples in an entry of
// its own: a raw picture to find with the preview.
std::string rawTexture() {
    std::string pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32;
            const int dy = y - 32;
            pixels += static_cast<char>((dx * dx + dy * dy) / 9 + (x / 8 + y / 8) % 2 * 16);
        }
    return pixels;
}

std::string rawPalette() {
    std::string palette;
    for (int i = 0; i < 256; ++i) {
        palette += static_cast<char>(255 - i);
        palette += static_cast<char>(i < 128 ? 2 * i : 255 - 2 * (i - 128));
        palette += static_cast<char>(i);
    }
    return palette;
}

std::string levelText(int level) {
    return "Level " + std::to_string(level) +
           "\r\nA sample file made by Tarnvik's example writer.\r\n"
           "It holds no data of the game.\r\n";
}

std::vector<StoredFile> bundleFiles() {
    std::vector<StoredFile> files = {
        {"\\readme.txt", "Tarnvik sample Bundle archive.\r\nEvery file here is synthetic.\r\n"},
        {"\\art\\ships\\xwing.bmp", ringsBitmap(32, 0xD0D0D0, 0xC03020)},
        {"\\art\\ships\\ywing.bmp", ringsBitmap(32, 0xE0C040, 0x606060)},
        {"\\art\\ships\\awing.bmp", ringsBitmap(24, 0xC02020, 0xF0F0F0)},
        {"\\art\\icons\\target.bmp", ringsBitmap(16, 0x20C020, 0x000000)},
        {"\\art\\icons\\shield.bmp", ringsBitmap(16, 0x2060E0, 0x000000)},
    };
    for (int level = 1; level <= 8; ++level) {
        const std::string name = "\\data\\levels\\l0" + std::to_string(level);
        files.push_back({name + ".txt", levelText(level)});
        files.push_back({name + ".bmp", ringsBitmap(16 + 2 * level, 0x1080A0, 0xF0E0A0)});
    }
    for (int track = 1; track <= 6; ++track)
        files.push_back({"\\sound\\track" + std::to_string(track) + ".txt",
                         "Track " + std::to_string(track) + ": no sound here, only text.\r\n"});
    files.push_back({"\\sound\\tone.wav", toneWave()});
    files.push_back({"\\art\\raw\\nebula.raw", rawTexture()});
    files.push_back({"\\art\\raw\\nebula.pal", rawPalette()});
    return files;
}

// A Data file with nested folders: each folder record is followed by the
// records inside it and counts their bytes together with its own.
std::string sampleDataFile() {
    struct Folder {
        std::string name;
        std::vector<StoredFile> files;
    };
    const std::vector<Folder> folders = {
        {"text",
         {{"intro.txt", "Welcome to the Tarnvik sample Data file.\r\n"},
          {"credits.txt", "Made by Tarnvik's example writer.\r\n"}}},
        {"pictures",
         {{"planet.bmp", ringsBitmap(32, 0x3070C0, 0x102040)},
          {"moon.bmp", ringsBitmap(24, 0xB0B0B0, 0x505050)},
          {"star.bmp", ringsBitmap(16, 0xF0F060, 0x000000)}}},
    };
    std::vector<DataRecord> records;
    std::string payload;
    auto addFile = [&](const StoredFile& file) {
        records.push_back({file.path, static_cast<std::uint32_t>(8 + payload.size()),
                           static_cast<std::uint32_t>(file.content.size())});
        payload += file.content;
    };
    for (const Folder& folder : folders) {
        records.push_back({folder.name, 0, 0,
                           static_cast<std::uint16_t>(DataRecordSize * (1 + folder.files.size()))});
        for (const StoredFile& file : folder.files)
            addFile(file);
    }
    addFile({"readme.txt", "Tarnvik sample Data file.\r\nEvery file here is synthetic.\r\n"});
    return dataImage(records, {}, payload);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tarnvik_make_examples FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    writeFile(folder / "BUNDLE.000", bundleWithFiles(bundleFiles()));
    writeFile(folder / "SAMPLE.DAT", sampleDataFile());
    std::cout << "Wrote " << (folder / "BUNDLE.000").string() << " and "
              << (folder / "SAMPLE.DAT").string() << "\n";
    return 0;
}
