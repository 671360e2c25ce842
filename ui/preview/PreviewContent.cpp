/*
 * Tells what kind of content an entry's bytes hold and turns text and WAVE headers into what a
 * preview shows. contentKind runs the cheap byte tests first and asks Qt's image readers after
 * them, trusting the name last. The functions keep no state between calls and work on the bytes
 * handed in, which may be just the start of an entry; readWaveInfo therefore takes the entry's
 * full size as well.
 */
#include "PreviewContent.h"

#include "PcxImage.h"
#include "TgaImage.h"
#include "archive/Windows1252.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

namespace tarnvik::ui::preview {

namespace {

// How much of an entry the kind is decided on.
constexpr qsizetype SniffBytes = 4096;

// Built from the highest byte down, so 10 01 00 00 in hex gives 0x110. The caller makes sure that
// four bytes are there. The cast keeps a byte of 0x80 or more from being extended with its sign.
std::uint32_t le32(QByteArrayView bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t le16(QByteArrayView bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

bool isTextByte(unsigned char byte) {
    switch (byte) {
    case '\t':
    case '\n':
    case '\f':
    case '\r':
        return true;
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return false;
    default:
        return byte >= 0x20;
    }
}

} // namespace

// The order decides between kinds that overlap: a picture format written as plain text is shown as
// text, because isText is asked before the image readers. Empty bytes fail the tests for sound and
// text alike.
PreviewKind contentKind(const QByteArray& bytes, const QString& nameSuffix) {
    if (isSound(bytes))
        return PreviewKind::Sound;
    if (isPcx(bytes))
        return PreviewKind::Picture;
    if (isText(QByteArrayView(bytes).first(std::min(bytes.size(), SniffBytes))))
        return PreviewKind::Text;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (reader.canRead())
        return PreviewKind::Picture;
    const QByteArray byName = nameSuffix.toLower().toLatin1();
    // A TGA is settled by its own check and never reaches Qt's list of formats.
    if (byName == "tga")
        return isTga(bytes) ? PreviewKind::Picture : PreviewKind::Hex;
    if (byName.isEmpty() || !QImageReader::supportedImageFormats().contains(byName))
        return PreviewKind::Hex;
    // The first reader may have moved the buffer; the named one must see the picture from its
    // first byte.
    buffer.seek(0);
    QImageReader named(&buffer, byName);
    return named.canRead() ? PreviewKind::Picture : PreviewKind::Hex;
}

bool isText(QByteArrayView bytes) {
    return !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return isTextByte(static_cast<unsigned char>(byte));
    });
}

bool isSound(QByteArrayView bytes) {
    // The size is tested before the slice, which needs 12 bytes to be there.
    return (bytes.startsWith("RIFF") && bytes.size() >= 12 && bytes.sliced(8, 4) == "WAVE") ||
           bytes.startsWith("OggS") || bytes.startsWith("fLaC") || bytes.startsWith("ID3");
}

// Whatever has none of the three signatures is called wav, so this is meant for bytes that isSound
// has accepted.
QString soundSuffix(QByteArrayView bytes) {
    if (bytes.startsWith("OggS"))
        return QStringLiteral("ogg");
    if (bytes.startsWith("fLaC"))
        return QStringLiteral("flac");
    if (bytes.startsWith("ID3"))
        return QStringLiteral("mp3");
    return QStringLiteral("wav");
}

// One pass, straight to UTF-16: a megabyte of text is shown at once.
QString textFromWindows1252(QByteArrayView bytes) {
    QString text;
    // A byte gives at most one UTF-16 unit, so the text never outgrows this.
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r') {
            text += QLatin1Char('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        text += QChar(static_cast<char16_t>(windows1252CodePoint(byte)));
    }
    return text;
}

// Walks the chunks after the 12-byte RIFF header and stops at the data chunk. The format chunk has
// to come first, as the duration is worked out from its bytes per second.
std::variant<WaveInfo, QString> readWaveInfo(QByteArrayView bytes, std::uint64_t entrySize) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != "WAVE")
        return QCoreApplication::translate("PreviewContent", "not a RIFF WAVE file");
    WaveInfo info;
    bool haveFormat = false;
    std::uint32_t bytesPerSecond = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArrayView id = bytes.sliced(at, 4);
        const std::uint32_t size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                return QCoreApplication::translate("PreviewContent",
                                                   "the format chunk is too short");
            info.formatTag = le16(bytes, body);
            info.channels = le16(bytes, body + 2);
            info.sampleRate = static_cast<int>(le32(bytes, body + 4));
            bytesPerSecond = le32(bytes, body + 8);
            info.bitsPerSample = le16(bytes, body + 14);
            if (info.channels == 0 || info.sampleRate == 0 || bytesPerSecond == 0)
                return QCoreApplication::translate(
                    "PreviewContent", "the format chunk gives no sample rate or channels");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return QCoreApplication::translate("PreviewContent",
                                                   "the data chunk comes before the format chunk");
            // The data is cut to what the entry has after the chunk's header: a claim of 5000
            // bytes at offset 44 of a 1000-byte entry counts as 956. The inner minimum keeps the
            // unsigned subtraction from wrapping when the entry size is below that offset.
            info.dataBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(
                size, entrySize - std::min<std::uint64_t>(entrySize, body)));
            // Widened before multiplying, as 32 bits would overflow from about 4.3 million bytes
            // on. For example, 352800 bytes at 176400 a second last 2000 ms.
            info.durationMs = static_cast<std::int64_t>(info.dataBytes) * 1000 / bytesPerSecond;
            return info;
        }
        // RIFF pads a chunk of odd size with one byte that its size leaves out: one of 5 bytes
        // takes 6.
        at = body + size + (size & 1);
    }
    return haveFormat ? QCoreApplication::translate("PreviewContent", "no data chunk")
                      : QCoreApplication::translate("PreviewContent", "no format chunk");
}

// Minutes are not split into hours: 83045 gives 1:23.045, and an hour gives 60:00.000.
QString durationText(std::int64_t milliseconds) {
    return QStringLiteral("%1:%2.%3")
        .arg(milliseconds / 60000)
        .arg(milliseconds / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace tarnvik::ui::preview
