/*
 * Checks the functions behind the preview without opening a window: telling a content's kind,
 * decoding pictures, reading a wave's length, and laying out hex lines, raw pictures and palettes.
 * Most tests come in pairs, a _data function that fills a table and a function that runs once for
 * each row. Input is built by the PreviewBytes functions or written out as bytes, and the expected
 * pictures mostly come from the same source pictures, so a decoder is compared with what went in.
 * Failures matter as much as successes: several tables hold cut or false headers and the error
 * each must give.
 */
#include "preview/PreviewContent.h"

#include "PreviewBytes.h"
#include "WindowTestMain.h"
#include "preview/HexView.h"
#include "preview/PcxImage.h"
#include "preview/PictureDecoder.h"
#include "preview/RawPicture.h"

#include <QBuffer>
#include <QTest>

using namespace tarnvik::ui::preview;
using namespace tarnvik::ui::test;

// Lets these enums be columns of a test table and be read back with QFETCH.
Q_DECLARE_METATYPE(PreviewKind)
Q_DECLARE_METATYPE(RawPixelFormat)

namespace {

// The length is passed along, so zero bytes within the content do not end it.
QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Bit replication, the usual way to widen a 5- or 6-bit component.
int widen5(unsigned value) {
    // The top bits are repeated at the bottom, so that the full value reaches 255: 31 gives 248 +
    // 7, and 16 gives 128 + 4 = 132.
    return static_cast<int>(value << 3 | value >> 2);
}

int widen6(unsigned value) {
    // Six bits need only two repeated: 63 gives 252 + 3 = 255, and 32 gives 130.
    return static_cast<int>(value << 2 | value >> 4);
}

// Low byte first, as the raw 16-bit pixels are stored. The value must fit in 16 bits.
void put16(QByteArray& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Takes the pixels row by row from the top. The list has to hold width * height of them, as a new
// QImage starts with undefined pixels.
QImage picture(int width, int height, const QList<QRgb>& pixels) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int i = 0; i < pixels.size(); ++i)
        image.setPixel(i % width, i / width, pixels[i]);
    return image;
}

// Pixels compared one by one, so a failure names the first that differs.
void comparePixels(const QImage& actual, const QImage& expected) {
    // The size comes first, since the loop reads both pictures at the same places. A failure
    // leaves only this helper and not the test that called it, so callers make it their last step.
    QCOMPARE(actual.size(), expected.size());
    // Alpha is set to 255 on both sides before comparing, so only the colours count.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            QVERIFY2((actual.pixel(x, y) | 0xFF000000) == (expected.pixel(x, y) | 0xFF000000),
                     qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(actual.pixel(x, y), 8, 16)
                                    .arg(expected.pixel(x, y), 8, 16)));
}

// Each channel follows its own rule, so swapped channels, rows or columns change the picture: the
// pixel at 1,1 is 37, 53, 211.
QImage colourful(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y * 11 + 200) % 256));
    return image;
}

QImage indexedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    // The colours are all different, so a wrong index shows as a wrong colour.
    for (int i = 0; i < 256; ++i)
        colours.push_back(qRgb(i, 255 - i, i * 7 % 256));
    image.setColorTable(colours);
    // At width 8 the first row starts with four times 0xC5, a run, and ends with 7 * 31 = 217, a
    // single value above 0xC0. Both cases of the PCX packing thus occur.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            // Runs of one value and values of 0xC0 and above, which need a count.
            image.setPixel(x, y, static_cast<uint>(x < width / 2 ? 0xC5 : (x * 31 + y) % 256));
    return image;
}

} // namespace

// The class has no fields: each test makes its own input, so the tests do not depend on their
// order.
class PreviewContentTest : public QObject {
    Q_OBJECT

private slots:
    void kind_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<PreviewKind>("kind");
        QTest::newRow("bmp") << bytes(bmp24(colourful(3, 2))) << QString() << PreviewKind::Picture;
        QTest::newRow("pcx 8-bit")
            << bytes(pcx8(indexedPicture(5, 3))) << QString() << PreviewKind::Picture;
        QTest::newRow("png") << [] {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            colourful(4, 4).save(&buffer, "PNG");
            return png;
        }() << QString() << PreviewKind::Picture;
        QTest::newRow("wav") << bytes(wave8(8000, "abc")) << QString() << PreviewKind::Sound;
        // The length is given because the bytes hold zeros, which would end a plain string early.
        // The four letters at the start are enough to make it a sound.
        QTest::newRow("ogg") << QByteArray("OggS\0\2\0\0", 8) << QString() << PreviewKind::Sound;
        // 80, 85 and 99 are control codes in Latin-1 but characters in Windows-1252, so this is
        // text, tab and line ends included.
        QTest::newRow("text 80-9F")
            << QByteArray("Caf\xE9 \x80\x85\x99\r\n\tok\r\n") << QString() << PreviewKind::Text;
        // Windows-1252 has no character for 0x81, and a single such byte is enough for the hex
        // view.
        QTest::newRow("text with an unassigned byte")
            << QByteArray("almost text \x81") << QString() << PreviewKind::Hex;
        // 11 letters and the zero byte, which the length of 12 brings in.
        QTest::newRow("text with a NUL")
            << QByteArray("almost text\0", 12) << QString() << PreviewKind::Hex;
        QTest::newRow("binary") << QByteArray("\x01\x02\x03\xFF\x00\x10", 6) << QString()
                                << PreviewKind::Hex;
        QTest::newRow("empty") << QByteArray() << QString() << PreviewKind::Hex;
        const QByteArray tga = bytes(tga24(colourful(3, 2)));
        // The suffix may be in upper case.
        QTest::newRow("tga told by its name")
            << tga << QStringLiteral("TGA") << PreviewKind::Picture;
        // The name alone does not decide: the same six bytes as in the "binary" row stay binary
        // under a picture's name.
        QTest::newRow("binary named tga") << QByteArray("\x01\x02\x03\xFF\x00\x10", 6)
                                          << QStringLiteral("tga") << PreviewKind::Hex;
    }
    void kind() {
        QFETCH(QByteArray, content);
        QFETCH(QString, suffix);
        QFETCH(PreviewKind, kind);
        QCOMPARE(contentKind(content, suffix), kind);
    }

    // CR LF must become one line end and not two, and a lone CR becomes one as well. The three
    // bytes from 80 to 9F must come out as the euro sign, the ellipsis and the trade mark sign.
    void windows1252Text() {
        QCOMPARE(textFromWindows1252("Caf\xE9 \x80\x85\x99\r\nnext\rlast\n"),
                 QStringLiteral(u"Café €…™\nnext\nlast\n"));
    }

    void decodesPictures_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("suffix");
        // The depth is that of the stored file, not of the decoded image. Five pixels make 15
        // bytes, so each row also has a padding byte that must be skipped.
        QTest::newRow("bmp 24-bit") << bytes(bmp24(colourful(5, 3))) << colourful(5, 3) << 24
                                    << QStringLiteral("BMP") << QString();
        QTest::newRow("png") << bytes(encoded(colourful(9, 7), "PNG")) << colourful(9, 7) << 24
                             << QStringLiteral("PNG") << QString();
        // JPEG does not keep pixels exactly, so the expected picture is what Qt reads from the
        // same bytes and not the one that was encoded.
        const QByteArray jpeg = bytes(encoded(colourful(16, 16), "JPEG"));
        QTest::newRow("jpeg") << jpeg
                              << QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32) << 24
                              << QStringLiteral("JPEG") << QString();
        // 600 pixels bring three clear codes, at 0, 250 and 500, and 680 bytes of codes, which
        // take three blocks. The decoder has to get past both kinds of seam.
        QTest::newRow("gif") << bytes(gif8(indexedPicture(30, 20)))
                             << indexedPicture(30, 20).convertToFormat(QImage::Format_RGB32) << 8
                             << QStringLiteral("GIF") << QString();
        QTest::newRow("tga without a footer, by its name")
            << bytes(tga24(colourful(6, 4))) << colourful(6, 4) << 24 << QStringLiteral("TGA")
            << QStringLiteral("tga");
        // Run-length encoded: a run of three pixels, then one stored as is.
        QTest::newRow("tga run-length encoded")
            << QByteArray("\0\0\x0A\0\0\0\0\0\0\0\0\0\4\0\1\0\x18\0"
                          "\x82\x01\x02\x03\x00\x10\x20\x30",
                          26)
            << picture(4, 1, {qRgb(3, 2, 1), qRgb(3, 2, 1), qRgb(3, 2, 1), qRgb(0x30, 0x20, 0x10)})
            << 24 << QStringLiteral("TGA") << QStringLiteral("tga");
        // Two colours in the map, two indexes, rows from the top.
        QTest::newRow("tga colour-mapped")
            << QByteArray("\0\1\1\0\0\2\0\x18\0\0\0\0\2\0\1\0\x08\x20"
                          "\x01\x02\x03\x30\x20\x10\x01\x00",
                          26)
            << picture(2, 1, {qRgb(0x10, 0x20, 0x30), qRgb(3, 2, 1)}) << 8 << QStringLiteral("TGA")
            << QStringLiteral("tga");
        // An odd width: PCX stores 8 bytes for each line of 7 pixels, and the eighth must not
        // show.
        const QImage indexed = indexedPicture(7, 4);
        QTest::newRow("pcx 8-bit with palette")
            << bytes(pcx8(indexed)) << indexed.convertToFormat(QImage::Format_RGB32) << 8
            << QStringLiteral("PCX") << QString();
        QTest::newRow("pcx 24-bit") << bytes(pcx24(colourful(9, 5))) << colourful(9, 5) << 24
                                    << QStringLiteral("PCX") << QString();
    }
    void decodesPictures() {
        QFETCH(QByteArray, content);
        QFETCH(QImage, expected);
        QFETCH(int, depth);
        QFETCH(QString, format);
        QFETCH(QString, suffix);
        const DecodedPicture decoded = decodePicture(content, suffix);
        // Compared first, so that a failed decode reports its reason and not merely a wrong depth.
        QCOMPARE(decoded.error, QString());
        QCOMPARE(decoded.depth, depth);
        QCOMPARE(decoded.format, format);
        comparePixels(decoded.image, expected);
    }

    void pictureFailuresGiveTheReason_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("suffix");
        // The good file that the next two rows spoil in different ways.
        const QByteArray pcx = bytes(pcx8(indexedPicture(8, 8)));
        // The header takes 128 bytes. The 12 left hold the first row, 7 bytes when packed, and
        // part of the second.
        QTest::newRow("pcx cut short")
            << pcx.first(140) << QStringLiteral("ends early") << QString();
        QByteArray deep = pcx;
        // Offset 3 holds the bits per plane; the number of planes stays 1, as the message says.
        deep[3] = 4;
        QTest::newRow("pcx 4-bit") << deep << QStringLiteral("4 bits in 1 planes") << QString();
        const QByteArray bmp = bytes(bmp24(colourful(64, 64)));
        // The cut falls inside the 54 bytes of headers. With no reason given, the row asks only
        // that there is some error.
        QTest::newRow("bmp cut in its header") << bmp.first(20) << QString() << QString();
        // A header that claims 65,535 lines of 65,535 bytes in 4 planes, about
        // 17 GB, and one that claims more than its few bytes of data hold.
        QTest::newRow("pcx claiming 17 GB")
            << bytes(pcxHeaderClaiming(100, 65535, 4, 65535) + std::string(1000, '\x11'))
            << QStringLiteral("the PCX header claims 17179344900 bytes of pixels, more than the "
                              "268435456 a preview decodes")
            << QString();
        // Well below the limit of the row above, so the other check has to catch it. 100 bytes are
        // at most 50 runs of 63, or 3150 bytes, far from the million claimed.
        QTest::newRow("pcx claiming more than its data holds")
            << bytes(pcxHeaderClaiming(1000, 1000, 1, 1000) + std::string(100, '\xFF'))
            << QStringLiteral("the PCX header claims 1000000 bytes of pixels, more than its 100 "
                              "bytes of data can hold")
            << QString();
        // The same picture decodes in the table above with its suffix; without one nothing tells
        // that it is a TGA.
        QTest::newRow("tga without its name")
            << bytes(tga24(colourful(6, 4))) << QString() << QString();
        // The whole file has 18 + 72 = 90 bytes. At 60 it keeps 42 bytes of pixels: two rows of 18
        // and part of a third.
        QTest::newRow("tga cut short")
            << bytes(tga24(colourful(6, 4))).first(60)
            << QStringLiteral("the TGA picture's data ends early") << QStringLiteral("tga");
    }
    void pictureFailuresGiveTheReason() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFETCH(QString, suffix);
        const DecodedPicture decoded = decodePicture(content, suffix);
        // A failure must come without an image and with a text, so a caller can rely on either.
        QVERIFY(decoded.image.isNull());
        QVERIFY(!decoded.error.isEmpty());
        QVERIFY2(decoded.error.contains(reason), qPrintable(decoded.error));
    }

    // A picture cut short shows no pixel: not the rows decoded, nor the
    // memory behind the rest. Cut in its data, just before its end, and
    // where only the last byte is missing.
    void truncatedPicturesHaveNoImage_data() {
        QTest::addColumn<QByteArray>("whole");
        QTest::addColumn<QString>("format");
        // Large enough for every cut below to fall inside the file.
        const QImage picture = colourful(200, 120);
        QTest::newRow("png") << bytes(encoded(picture, "PNG")) << QStringLiteral("PNG");
        QTest::newRow("jpeg") << bytes(encoded(picture, "JPEG")) << QStringLiteral("JPEG");
        QTest::newRow("bmp") << bytes(bmp24(picture)) << QStringLiteral("BMP");
        // The colour table reaches up to byte 781, so the cut at 600 bytes falls within it, before
        // any pixel.
        QTest::newRow("gif") << bytes(gif8(indexedPicture(200, 120))) << QStringLiteral("GIF");
    }
    void truncatedPicturesHaveNoImage() {
        QFETCH(QByteArray, whole);
        QFETCH(QString, format);
        // The whole file has to decode first; otherwise a null image further down would prove
        // nothing about the cut.
        QVERIFY(!decodePicture(whole).image.isNull());
        // The last size matters most: without its final byte the GIF still has all its pixels and
        // lacks only the end mark, yet it counts as cut short.
        for (const qsizetype size :
             {qsizetype{600}, whole.size() / 2, whole.size() - 20, whole.size() - 1}) {
            const DecodedPicture decoded = decodePicture(whole.first(size));
            QVERIFY2(decoded.image.isNull(), qPrintable(QStringLiteral("%1 bytes").arg(size)));
            QCOMPARE(decoded.error, QStringLiteral("the %1 picture's data ends early").arg(format));
        }
    }

    void waveInfo_data() {
        QTest::addColumn<QByteArray>("content");
        // The size of the entry the content was read from, which may be more than the content; -1
        // stands for the same size.
        QTest::addColumn<qint64>("entrySize");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<QString>("error");
        // 2000 samples at 8000 a second are 250 ms.
        QTest::newRow("quarter second") << bytes(wave8(8000, std::string(2000, '\x80')))
                                        << qint64{-1} << qint64{250} << QString();
        // 54 bytes whose header claims 1.5 s: ten samples are there.
        QByteArray cut = bytes(wave8(8000, std::string(12000, '\x80'))).first(54);
        // 54 - 44 leaves 10 samples, 1.25 ms, given as 1. The length follows what is there and not
        // the 12000 samples claimed.
        QTest::newRow("54 bytes claiming 1.5 s") << cut << qint64{-1} << qint64{1} << QString();
        // The same 54 bytes, now as the start of an entry that holds all 12000 samples: the length
        // is right without reading the rest.
        QTest::newRow("only the start read of a whole entry")
            << cut << qint64{44 + 12000} << qint64{1500} << QString();
        // The entry has room for 4000 samples and the header claims 12000; the smaller number
        // counts, which gives 500 ms.
        QTest::newRow("entry shorter than its header claims")
            << cut << qint64{44 + 4000} << qint64{500} << QString();
        QByteArray listFirst = bytes(wave8(11025, std::string(11025, '\x80')));
        // Put in at 12, right after "WAVE". The chunk says 3 bytes and is followed by a filler
        // byte, as chunks start at even offsets; a reader that forgets the filler misses the
        // format chunk.
        listFirst.insert(12, QByteArray("LIST\3\0\0\0abc\0", 12));
        QTest::newRow("odd chunk before fmt")
            << listFirst << qint64{-1} << qint64{1000} << QString();
        QTest::newRow("no fmt") << QByteArray("RIFF\4\0\0\0WAVEdata\0\0\0\0", 20) << qint64{-1}
                                << qint64{0}
                                << QStringLiteral("the data chunk comes before the format chunk");
        // The format chunk's content starts at offset 20, so only 10 of its 16 bytes are left.
        QTest::newRow("cut in the header")
            << bytes(wave8(8000, "x")).first(30) << qint64{-1} << qint64{0}
            << QStringLiteral("the format chunk is too short");
        QTest::newRow("not riff") << QByteArray("RIFX") << qint64{-1} << qint64{0}
                                  << QStringLiteral("not a RIFF WAVE file");
    }
    void waveInfo() {
        QFETCH(QByteArray, content);
        QFETCH(qint64, entrySize);
        QFETCH(qint64, durationMs);
        QFETCH(QString, error);
        const auto info = readWaveInfo(
            content, static_cast<std::uint64_t>(entrySize < 0 ? content.size() : entrySize));
        // Rows with an error end here; their duration column is not looked at.
        if (!error.isEmpty()) {
            QCOMPARE(std::get<QString>(info), error);
            return;
        }
        // Checked before std::get, which would throw if an error text came back.
        QVERIFY(std::holds_alternative<WaveInfo>(info));
        QCOMPARE(std::get<WaveInfo>(info).durationMs, durationMs);
    }

    // The nine absent bytes take 27 columns and the middle gap one, which makes 28 spaces: a short
    // line keeps its text in the same column as a full one. In the text 00, 7F and 81 show as
    // dots, while 80 and E9 show as Windows-1252 characters.
    void hexLineShowsBothOffsetsBytesAndText() {
        // Seven bytes, then room for nine more (one gap in the middle), then the text.
        QCOMPARE(hexLine(0x10, 0x1234ABCD, QByteArray("AB\x00\x80\xE9\x7F\x81", 7)),
                 QStringLiteral("00000010  1234ABCD  41 42 00 80 E9 7F 81") + QString(28, u' ') +
                     QStringLiteral(u"  AB.€é.."));
    }

    void rawPicture_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("width");
        QTest::addColumn<RawPixelFormat>("format");
        QTest::addColumn<QImage>("expected");

        // Every 5- and 6-bit value once.
        QByteArray all565;
        QList<QRgb> expected565;
        QByteArray all555;
        QList<QRgb> expected555;
        // The low five bits of i give red, and blue runs the other way, so swapped channels are
        // noticed. Only the 6-bit green needs all 64 steps.
        for (unsigned i = 0; i < 64; ++i) {
            const unsigned five = i & 31;
            // For i = 33 this is 1, 33 and 30, so 0x0C3E, stored as 3E 0C and expected as 8, 134,
            // 247.
            put16(all565, five << 11 | i << 5 | (31 - five));
            expected565.push_back(qRgb(widen5(five), widen6(i), widen5(31 - five)));
            // From i = 32 on the top bit is set as well, while the expected colour takes no notice
            // of it: 33 is stored as 0x87C1.
            put16(all555, (i & 32) << 10 | five << 10 | (31 - five) << 5 | five);
            expected555.push_back(qRgb(widen5(five), widen5(31 - five), widen5(five)));
        }
        QTest::newRow("565") << all565 << 8 << RawPixelFormat::Rgb565 << picture(8, 8, expected565);
        // No height is passed; it follows from the content: 128 bytes in rows of 32 make 4 rows.
        QTest::newRow("555, top bit ignored")
            << all555 << 16 << RawPixelFormat::Rgb555 << picture(16, 4, expected555);
        // One pixel to a row, so the second starts at byte 3: raw rows have no padding.
        QTest::newRow("24-bit BGR")
            << QByteArray("\x01\x02\x03\xFF\x80\x00", 6) << 1 << RawPixelFormat::Bgr24
            << picture(1, 2, {qRgb(3, 2, 1), qRgb(0, 0x80, 0xFF)});
        QTest::newRow("32-bit BGRA, alpha not shown")
            << QByteArray("\x01\x02\x03\x00\x10\x20\x30\xFF", 8) << 2 << RawPixelFormat::Bgra32
            << picture(2, 1, {qRgb(3, 2, 1), qRgb(0x30, 0x20, 0x10)});
        // Two rows of two use four bytes; the fifth does not make a row and is left out.
        QTest::newRow("8-bit grey, partial row dropped")
            << QByteArray("\x00\x07\x80\xFF\x09", 5) << 2 << RawPixelFormat::Indexed8
            << picture(2, 2,
                       {qRgb(0, 0, 0), qRgb(7, 7, 7), qRgb(128, 128, 128), qRgb(255, 255, 255)});
        // A row needs 6 bytes. With not even one, the result is a null image.
        QTest::newRow("too few bytes for a row")
            << QByteArray("\x01\x02", 2) << 2 << RawPixelFormat::Bgr24 << QImage();
    }
    void rawPicture() {
        QFETCH(QByteArray, content);
        QFETCH(int, width);
        QFETCH(RawPixelFormat, format);
        QFETCH(QImage, expected);
        // The full name is needed: within the class, rawPicture means this slot, which hides the
        // function under test.
        const QImage actual =
            tarnvik::ui::preview::rawPicture(content, width, format, greyPalette());
        // Both null or neither; the pixels are compared only when there are some.
        QCOMPARE(actual.isNull(), expected.isNull());
        if (!expected.isNull())
            comparePixels(actual, expected);
    }

    void palettes_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("sixBit");
        QTest::addColumn<QList<QRgb>>("firstColours");
        QTest::addColumn<QRgb>("lastColour");
        QByteArray full(768, '\0');
        // The numbers climb by 5 and wrap at 256, so the last colour is 241, 246, 251 and differs
        // from the black used as filling.
        for (int i = 0; i < 768; ++i)
            full[i] = static_cast<char>(i * 5 % 256);
        QTest::newRow("768 bytes") << full << false << QList<QRgb>{qRgb(0, 5, 10), qRgb(15, 20, 25)}
                                   << qRgb(765 * 5 % 256, 766 * 5 % 256, 767 * 5 % 256);
        // Six-bit components are widened to eight: 0x3F becomes 255 and 0x20 becomes 130. Only two
        // colours are stored, so the last one is filling.
        QTest::newRow("6-bit VGA")
            << QByteArray("\x00\x20\x3F\x01\x02\x03", 6) << true
            << QList<QRgb>{qRgb(0, widen6(32), 255), qRgb(widen6(1), widen6(2), widen6(3))}
            << qRgb(0, 0, 0);
        // 48 bytes are 16 colours of three bytes each.
        QTest::newRow("16 colours, the rest black")
            << full.first(48) << false << QList<QRgb>{qRgb(0, 5, 10)} << qRgb(0, 0, 0);
    }
    void palettes() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, sixBit);
        QFETCH(QList<QRgb>, firstColours);
        QFETCH(QRgb, lastColour);
        const QList<QRgb> palette = paletteFromBytes(stored, sixBit);
        // A palette has 256 entries however few were stored, so any 8-bit index finds a colour.
        // The check also guards first() below, which must not be asked for more than there are.
        QCOMPARE(palette.size(), 256);
        QCOMPARE(palette.first(firstColours.size()), firstColours);
        // Whole QRgb values are compared, so the black filling has to be opaque.
        QCOMPARE(palette.last(), lastColour);
    }

    void rawSizeGuess_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<RawPixelFormat>("preferred");
        // 0 stands for no guess.
        QTest::addColumn<int>("width");
        QTest::addColumn<RawPixelFormat>("format");
        const auto row = [](const char* name, qint64 size, RawPixelFormat preferred, int width,
                            RawPixelFormat format) {
            QTest::newRow(name) << size << preferred << width << format;
        };
        row("320 x 200 x 8", 64000, RawPixelFormat::Indexed8, 320, RawPixelFormat::Indexed8);
        row("640 x 480 x 8", 307200, RawPixelFormat::Indexed8, 640, RawPixelFormat::Indexed8);
        row("256 x 256 x 8", 65536, RawPixelFormat::Indexed8, 256, RawPixelFormat::Indexed8);
        // 128000 bytes fit no common size at one byte a pixel, but 320 x 200 at two. Of the two
        // 16-bit formats 565 is the choice unless the caller prefers 555, as two rows down.
        row("320 x 200 x 16", 128000, RawPixelFormat::Indexed8, 320, RawPixelFormat::Rgb565);
        row("320 x 200 x 24", 192000, RawPixelFormat::Indexed8, 320, RawPixelFormat::Bgr24);
        row("the chosen 555 first", 128000, RawPixelFormat::Rgb555, 320, RawPixelFormat::Rgb555);
        // The same 65536 bytes gave 256 x 256 above; with 4 bytes a pixel preferred they are 128 x
        // 128.
        row("the chosen 32 bits first", 65536, RawPixelFormat::Bgra32, 128, RawPixelFormat::Bgra32);
        // 4096 does not divide by 3, so the preferred format is given up for one that fits.
        row("64 x 64 x 8", 4096, RawPixelFormat::Bgr24, 64, RawPixelFormat::Indexed8);
        row("no common size", 64001, RawPixelFormat::Indexed8, 0, RawPixelFormat::Indexed8);
        row("empty", 0, RawPixelFormat::Indexed8, 0, RawPixelFormat::Indexed8);
    }
    void rawSizeGuess() {
        QFETCH(qint64, size);
        QFETCH(RawPixelFormat, preferred);
        QFETCH(int, width);
        QFETCH(RawPixelFormat, format);
        const auto guess = guessRawSize(static_cast<std::uint64_t>(size), preferred);
        // The format of a row without a guess is not compared, as there is nothing to compare it
        // with.
        QCOMPARE(guess.has_value(), width != 0);
        if (guess) {
            QCOMPARE(guess->width, width);
            QCOMPARE(guess->format, format);
        }
    }

    void indexedRawPictureUsesThePalette() {
        QList<QRgb> palette = greyPalette();
        // One entry is changed, so index 3 shows the new colour while index 0 keeps its black:
        // colours come from the palette passed in, each by its own index.
        palette[3] = qRgb(10, 20, 30);
        const QImage image = tarnvik::ui::preview::rawPicture(QByteArray("\x03\x00", 2), 2,
                                                              RawPixelFormat::Indexed8, palette);
        comparePixels(image, picture(2, 1, {qRgb(10, 20, 30), qRgb(0, 0, 0)}));
    }
};

// The .moc include after this line belongs to the class above and must keep this file's name.
TARNVIK_WINDOW_TEST_MAIN(PreviewContentTest)

#include "PreviewContentTest.moc"
