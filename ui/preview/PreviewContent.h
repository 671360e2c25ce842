#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <variant>

// What an entry's bytes hold, decided from the bytes; only a picture format
// without a signature is told by the name.
namespace tarnvik::ui::preview {

enum class PreviewKind { Hex, Text, Picture, Sound };

// The most the pane reads of an entry to tell its kind, and to show it as
// text, sound or raw picture; a picture is read whole (PictureReadLimit), and
// the hex view reads only what it shows.
inline constexpr std::size_t PreviewReadLimit = 4u << 20;
// The most text shown: Qt's text document takes about 35 ms of CPU a MiB to
// build, and the pane is not to hold the window up longer than that.
inline constexpr qsizetype TextPreviewLimit = 1 << 20;

// `nameSuffix` is the entry's name after its last dot, tried as a picture
// format when nothing in the bytes tells the kind.
PreviewKind contentKind(const QByteArray& bytes, const QString& nameSuffix = {});

// Windows-1252 text: no byte that code page leaves unassigned, and no control
// character but tab, line feed, form feed and carriage return. Empty is not text.
bool isText(QByteArrayView bytes);
// A RIFF WAVE, Ogg, FLAC or ID3-tagged file.
bool isSound(QByteArrayView bytes);
// The file name suffix of such a sound, which the player takes as a hint
// to the format of a sound read from memory.
QString soundSuffix(QByteArrayView bytes);

// The bytes as Windows-1252 text, CR LF and lone CR read as line ends.
QString textFromWindows1252(QByteArrayView bytes);

struct WaveInfo {
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    // What the data chunk holds of the samples it claims: a file cut short
    // plays, and lasts, only as long as the samples that are there.
    std::uint32_t dataBytes = 0;
    std::int64_t durationMs = 0;
};

// The format and length of a RIFF WAVE, or why they cannot be told. `bytes`
// is the start of an entry of `entrySize` bytes, all of it or less.
std::variant<WaveInfo, QString> readWaveInfo(QByteArrayView bytes, std::uint64_t entrySize);

// A length as "m:ss.mmm".
QString durationText(std::int64_t milliseconds);

} // namespace tarnvik::ui::preview
