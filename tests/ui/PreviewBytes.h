#pragma once

#include <QImage>
#include <cstdint>
#include <string>

// Files of the kinds the preview shows, written from pictures and samples in
// the tests, independently of the code that reads them.
namespace tarnvik::ui::test {

// An uncompressed bottom-up 24-bit BMP of the picture.
std::string bmp24(const QImage& picture);

// A run-length encoded PCX of the picture: one plane of 8-bit indexes with the
// picture's colour table at the end, or three planes of red, green and blue.
std::string pcx8(const QImage& indexed);
std::string pcx24(const QImage& picture);

// An uncompressed bottom-up 4-bit BMP of the picture's first 16 colours.
std::string bmp4(const QImage& indexed);

// A PNG of one IDAT chunk holding `zlibRows`: the rows, each led by its
// filter byte, as a zlib stream. Colour types 0 (grey), 2 (RGB), 4 (grey and
// alpha) and 6 (RGBA), which need no palette.
std::string png(int width, int height, int bitDepth, int colourType, const std::string& zlibRows);
// `bytes` as a zlib stream.
std::string zlibOf(const std::string& bytes);
// `count` zero bytes as a zlib stream of about count / 1000 bytes, written
// without ever holding them: what a decompression bomb is made of.
std::string zlibOfZeros(std::uint64_t count);

// A PCX header alone, claiming what the caller asks.
std::string pcxHeaderClaiming(int width, int height, int planes, int bytesPerLine);

// An uncompressed bottom-up 24-bit TGA without the optional footer, as
// ImageMagick writes it: nothing in it says it is a TGA.
std::string tga24(const QImage& picture);

// A GIF of the 8-bit picture and its colour table, its codes kept at 9 bits
// by a clear code every 250 pixels.
std::string gif8(const QImage& indexed);

// The picture as Qt writes it in `format` ("PNG", "JPEG").
std::string encoded(const QImage& picture, const char* format);

// A RIFF WAVE of 8-bit mono PCM samples.
std::string wave8(std::uint32_t sampleRate, const std::string& samples);

} // namespace tarnvik::ui::test
