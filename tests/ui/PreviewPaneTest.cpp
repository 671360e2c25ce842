/*
 * Drives a preview pane over small archives and checks what it shows for each kind of content: its
 * mode, its information line and the page behind it. Most tests write an archive to a temporary
 * directory, load it, hand a node to the pane and read the result back from its widgets. Pictures
 * are decoded on the global thread pool and sound errors come from a player, so those results are
 * waited for, while texts, folders and hex lines are read straight after the call. The last tests
 * go through the main window, to cover the F3 key, the selection and saving an entry while it is
 * previewed.
 */
#include "preview/PreviewPane.h"

#include "EntryListModel.h"
#include "PreviewBytes.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "archive/Archive.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "preview/HexView.h"
#include "preview/PicturePreview.h"
#include "preview/RawPicturePreview.h"
#include "preview/SoundPreview.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QThreadPool>
#include <QTreeView>
#include <map>
#include <optional>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::preview;
using namespace tarnvik::ui::test;

// QTest keeps table cells by meta-type, so a type used in addColumn and QFETCH has to be declared.
// The QList<PreviewMode> column needs no line of its own: Qt registers a QList once its element
// type is known.
Q_DECLARE_METATYPE(PreviewMode)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<PreviewMode>)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Only two colours, picked by whether (x² + y²) / 5 in whole numbers is odd: (0, 0) gives 0 and
// the blue one, (2, 1) gives 5 / 5 = 1 and the red one. Red and blue differ in both, so swapped
// channels would show.
QImage rings(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, (x * x + y * y) / 5 % 2 ? qRgb(200, 40, 10) : qRgb(10, 90, 250));
    return image;
}

// The colours are not grey at all: index i is red i, green i / 2, blue 255 - i. Pixel (1, 0) has
// index 16 and so the colour (16, 8, 239), which lets a comparison notice a wrong palette as well
// as wrong pixels.
QImage grey8(int size) {
    QImage image(size, size, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.push_back(qRgb(i, i / 2, 255 - i));
    // Has to come before the pixels: in an indexed image setPixel takes an index into this table,
    // and one outside it is refused.
    image.setColorTable(colours);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, static_cast<uint>((x * 16 + y) % 256));
    return image;
}

// Pixels that no compression makes smaller: a PNG of them is about as large
// as they are.
QImage noise(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A linear congruential generator that relies on unsigned arithmetic wrapping at 32
            // bits. The seed is fixed, so each run gets the same picture. The pixel takes the
            // upper 24 bits, as the low bits of such a generator repeat after short periods and
            // would compress.
            state = state * 1664525 + 1013904223;
            image.setPixel(x, y, state >> 8 & 0xFFFFFF);
        }
    return image;
}

// Indexed8 in memory, but no index goes above 15, so each pixel fits in the 4 bits that a
// 16-colour file gives it.
QImage sixteenColours(int size) {
    QImage image(size, size, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(qRgb(i * 16, 255 - i * 16, 80));
    image.setColorTable(colours);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, static_cast<uint>((x + y) % 16));
    return image;
}

// `rows` rows of `rowBytes` bytes each led by filter 0 (none), as a PNG holds
// them.
std::string pngRows(int rows, const std::string& row) {
    // The same row is repeated, and it must already be packed for the depth and width given to the
    // PNG: 4 pixels of 4 bits are 2 bytes, 2 pixels of 48 bits are 12. A row of another length
    // would shift the filter bytes of the rows after it.
    std::string all;
    for (int y = 0; y < rows; ++y)
        all += '\0' + row;
    return zlibOf(all);
}

// A Data file of named entries, open in an Archive, with a pane over it.
struct PreviewedArchive {
    // The file must be complete before it is loaded. The pane is really shown because isVisible()
    // on a child widget is false while its parent is hidden, and several tests ask for that.
    explicit PreviewedArchive(const std::vector<StoredFile>& files) {
        writeFile(dir / "P.DAT", dataFileWithFiles(files));
        archive.LoadDataFile(dir / "P.DAT");
        pane.resize(640, 400);
        pane.show();
    }
    // Looks only at the direct children of the root and compares names exactly, case included. Of
    // two equal names the first is returned. A name that is not there gives NoNode, which the
    // tests don't check, so a misspelt name turns up as a wrong preview.
    NodeId entry(const std::string& name) const {
        const EntryTree& tree = archive.tree();
        for (NodeId child : tree.children(tree.root()))
            if (tree.text(child) == name)
                return child;
        return NoNode;
    }

    // The order of these members matters. The pane is built on the archive, so the archive comes
    // first; destruction runs backwards, so the pane goes before the archive and the archive
    // before the directory holding its file.
    TempDir dir;
    Archive archive;
    PreviewPane pane{archive};
};

} // namespace

// QTest runs each private slot as a test, and a slot of the same name ending in _data first fills
// the table it is run over. The tests share no members, so they can be run singly or in another
// order.
class PreviewPaneTest : public QObject {
    Q_OBJECT

private slots:
    // What the pane shows for each kind of entry, decided by content alone
    // (the names end in ".bin") but for a TGA, which has no signature.
    void showsEachKind_data() {
        // The cells of a row must follow the order and types of these columns. `info` is only the
        // start of the expected line, so a row can leave out the decoder's own wording after
        // "cannot be decoded: ".
        QTest::addColumn<std::string>("content");
        QTest::addColumn<PreviewMode>("mode");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << bmp24(rings(12)) << PreviewMode::Picture
                             << QStringLiteral("Picture (BMP): 12 x 12, 24 bits")
                             << QStringLiteral("entry.bin");
        QTest::newRow("pcx") << pcx8(grey8(10)) << PreviewMode::Picture
                             << QStringLiteral("Picture (PCX): 10 x 10, 8 bits")
                             << QStringLiteral("entry.bin");
        // 4000 samples of one byte at 8000 Hz last 4000 / 8000 = 0.5 s.
        QTest::newRow("wav") << wave8(8000, std::string(4000, '\x80')) << PreviewMode::Sound
                             << QStringLiteral("Sound (WAV): 0:00.500, 8000 Hz, 8 bits, "
                                               "1 channel(s)")
                             << QStringLiteral("entry.bin");
        // Bytes from 0x80 to 0x9F are control codes in Latin-1 but mostly printable in
        // Windows-1252, so they must not turn a text into hex. The count is of stored bytes, line
        // end included: 4 + 1 + 3 + 2 = 10.
        QTest::newRow("text") << std::string("Caf\xE9 \x80\x8A\x9F\r\n") << PreviewMode::Text
                              << QStringLiteral("Text: 10 bytes") << QStringLiteral("entry.bin");
        // The length is passed because the literal begins with a zero byte, and without it the
        // string would be empty.
        QTest::newRow("binary") << std::string("\x00\x01\x02\xFE", 4) << PreviewMode::Hex
                                << QStringLiteral("Hex: 4 bytes") << QStringLiteral("entry.bin");
        // No content tells of no kind, so an empty entry ends up as hex with nothing in it and not
        // as an empty text.
        QTest::newRow("empty") << std::string() << PreviewMode::Hex
                               << QStringLiteral("Hex: 0 bytes") << QStringLiteral("entry.bin");
        // Cut at 20 bytes, the entry keeps its BMP signature and the 14-byte file header but loses
        // most of what describes the picture. It is therefore taken for a picture first and goes
        // to hex when decoding fails, with the reason in the information line.
        QTest::newRow("broken bmp")
            << bmp24(rings(40)).substr(0, 20) << PreviewMode::Hex
            << QStringLiteral("The picture cannot be decoded: ") << QStringLiteral("entry.bin");
        // A well-formed start of a WAV with a single empty chunk that is not the format one. The
        // length is given as the literal holds zero bytes.
        QTest::newRow("broken wav")
            << std::string("RIFF\4\0\0\0WAVEjunk\0\0\0\0", 20) << PreviewMode::Hex
            << QStringLiteral("The sound cannot be played: no format "
                              "chunk")
            << QStringLiteral("entry.bin");
        // A PNG cut short to its first 600 bytes.
        QTest::newRow("png cut short")
            << encoded(rings(200), "PNG").substr(0, 600) << PreviewMode::Hex
            << QStringLiteral("The picture cannot be decoded: ") << QStringLiteral("entry.bin");
        // The depth the file stores, not the one it is decoded to.
        QTest::newRow("4-bit bmp")
            << bmp4(sixteenColours(8)) << PreviewMode::Picture
            << QStringLiteral("Picture (BMP): 8 x 8, 4 bits") << QStringLiteral("entry.bin");
        // Bytes 0x01 0x23 are the four pixels 0, 1, 2 and 3 at 4 bits each, so one row is 2 bytes.
        QTest::newRow("4-bit grey png")
            << png(4, 2, 4, 0, pngRows(2, "\x01\x23")) << PreviewMode::Picture
            << QStringLiteral("Picture (PNG): 4 x 2, 4 bits") << QStringLiteral("entry.bin");
        // Three channels of 16 bits make the 48, and two such pixels make the 12 bytes of a row.
        QTest::newRow("48-bit png")
            << png(2, 2, 16, 2, pngRows(2, std::string(12, '\x40'))) << PreviewMode::Picture
            << QStringLiteral("Picture (PNG): 2 x 2, 48 bits") << QStringLiteral("entry.bin");
        // Colour type 6 is RGB with alpha: four channels of 8 bits make 32, and two pixels take 8
        // bytes.
        QTest::newRow("32-bit png")
            << png(2, 2, 8, 6, pngRows(2, std::string(8, '\x40'))) << PreviewMode::Picture
            << QStringLiteral("Picture (PNG): 2 x 2, 32 bits") << QStringLiteral("entry.bin");
        // Read whole, past what the pane reads to tell an entry's kind.
        QTest::newRow("png of 5 MB")
            << encoded(noise(1300), "PNG") << PreviewMode::Picture
            << QStringLiteral("Picture (PNG): 1300 x 1300, 24 bits") << QStringLiteral("entry.bin");
        // 2.5 MB that would decode to 400 MB: the decoded size is what refuses it.
        QTest::newRow("png bomb")
            << png(20000, 20000, 8, 0, zlibOfZeros(20000 * 20001)) << PreviewMode::Hex
            << QStringLiteral(
                   "The picture cannot be decoded: the PNG picture of 20000 x 20000 pixels takes "
                   "400000000 bytes, more than the 268435456 a preview decodes")
            << QStringLiteral("entry.bin");
        // The one row that depends on the entry's name: with nothing in the content to tell a TGA,
        // the extension has to.
        QTest::newRow("tga without a footer")
            << tga24(rings(6)) << PreviewMode::Picture
            << QStringLiteral("Picture (TGA): 6 x 6, 24 bits") << QStringLiteral("ship.tga");
        // 65535 x 4 x 65535 = 17179344900, more than 32 bits hold. The exact figure in the message
        // shows that the product is worked out without wrapping, and the refusal comes from the
        // header's claim, as only 1000 bytes follow it.
        QTest::newRow("pcx claiming 17 GB")
            << pcxHeaderClaiming(100, 65535, 4, 65535) + std::string(1000, '\x11')
            << PreviewMode::Hex
            << QStringLiteral("The picture cannot be decoded: the PCX header claims "
                              "17179344900 bytes of pixels, more than the 268435456 a preview "
                              "decodes")
            << QStringLiteral("entry.bin");
        // 54 bytes whose header claims 1.5 s.
        QTest::newRow("wav cut short")
            << wave8(8000, std::string(12000, '\x80')).substr(0, 54) << PreviewMode::Sound
            << QStringLiteral("Sound (WAV): 0:00.001, 8000 Hz") << QStringLiteral("entry.bin");
    }
    void showsEachKind() {
        QFETCH(std::string, content);
        QFETCH(PreviewMode, mode);
        QFETCH(QString, info);
        QFETCH(QString, name);
        // A new archive and pane for each row, so no mode or late decoding is carried over from
        // the row before.
        PreviewedArchive previewed(std::vector<StoredFile>{{name.toStdString(), content}});

        previewed.pane.showNode(previewed.entry(name.toStdString()));

        // Pictures are decoded on another thread, so this polls while events are handled. The mode
        // is compared only afterwards, because a picture that fails to decode changes it to hex on
        // the way.
        QTRY_VERIFY2(previewed.pane.infoText().startsWith(info),
                     qPrintable(previewed.pane.infoText()));
        QCOMPARE(previewed.pane.mode(), mode);
        // The mode alone doesn't prove that the page was switched too, above all when hex is what
        // a failed picture fell back to.
        if (mode == PreviewMode::Hex)
            QVERIFY(previewed.pane.hexView()->isVisible());
    }

    void textIsWindows1252InAFixedFont() {
        PreviewedArchive previewed(
            std::vector<StoredFile>{{"t", "Caf\xE9 \x80\x85\x99\r\nnext\r\n"}});
        previewed.pane.showNode(previewed.entry("t"));
        // 0x80, 0x85 and 0x99 are the euro sign, the ellipsis and the trade mark sign in
        // Windows-1252; Latin-1 would give control characters. Each CR LF pair becomes one line
        // break, so no empty lines come between.
        QCOMPARE(previewed.pane.textView()->toPlainText(), QStringLiteral(u"Café €…™\nnext\n"));
        QVERIFY(previewed.pane.textView()->isReadOnly());
        // Measured rather than asked of fontconfig: some monospace fonts, Noto Sans Mono among
        // them, carry no spacing property, so QFontInfo::fixedPitch() calls them proportional.
        const QFontMetrics metrics(previewed.pane.textView()->font());
        // The narrowest and the widest of common letters take the same width only in a monospaced
        // font.
        QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    }

    void longTextShowsItsFirstMebibyte() {
        std::string text;
        // Whole lines of 6 bytes are added until the limit is passed by at least 100, which stops
        // at 174780 lines or 1048680 bytes. The information line must give this full size next to
        // the part shown.
        while (text.size() < (1u << 20) + 100)
            text += "line\r\n";
        PreviewedArchive previewed(std::vector<StoredFile>{{"long", text}});
        previewed.pane.showNode(previewed.entry("long"));
        QCOMPARE(previewed.pane.infoText(),
                 QStringLiteral("Text: %1 bytes, the first 1048576 bytes shown").arg(text.size()));
        // 1048576 / 6 is 174762 whole lines with 4 bytes over. Those 4 are the "line" of the next
        // one, cut before its line end, and make the last block: 174763 in all.
        QCOMPARE(previewed.pane.textView()->blockCount(), (1 << 20) / 6 + 1);
    }

    void pictureIsShownAsDecoded() {
        PreviewedArchive previewed(std::vector<StoredFile>{{"p", pcx8(grey8(6))}});
        previewed.pane.showNode(previewed.entry("p"));
        QTRY_VERIFY(previewed.pane.pictureView()->isVisible());
        // Images of different formats never compare equal, so both are brought to RGB32 and only
        // the colours count.
        QCOMPARE(previewed.pane.pictureView()->picture().convertToFormat(QImage::Format_RGB32),
                 grey8(6).convertToFormat(QImage::Format_RGB32));
    }

    // A picture still decoding when the user moves on is never shown: not
    // after a text is selected, nor over another picture.
    void aPictureDecodedLateIsDropped() {
        // The large picture is there to keep the decoder busy for long enough that the next entry
        // is selected before its result can be handled.
        PreviewedArchive previewed(std::vector<StoredFile>{
            {"big.png", encoded(rings(1500), "PNG")}, {"t", "text"}, {"p", pcx8(grey8(6))}});
        previewed.pane.showNode(previewed.entry("big.png"));
        previewed.pane.showNode(previewed.entry("t"));
        // waitForDone blocks without running the event loop, so a result finished meanwhile is
        // still waiting in the queue. processEvents then delivers it. Without both steps the
        // checks could pass simply because the late picture had not arrived yet.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(previewed.pane.mode(), PreviewMode::Text);
        QCOMPARE(previewed.pane.infoText(), QStringLiteral("Text: 4 bytes"));

        // The second case is harder, as the page stays a picture page: a late result would fit it
        // and could replace the small picture unnoticed.
        previewed.pane.showNode(previewed.entry("big.png"));
        previewed.pane.showNode(previewed.entry("p"));
        QThreadPool::globalInstance()->waitForDone();
        QTRY_COMPARE(previewed.pane.infoText(), QStringLiteral("Picture (PCX): 6 x 6, 8 bits"));
        // One more round of events after the right line has appeared, so that a result of the
        // large picture still queued would show up in the size.
        QCoreApplication::processEvents();
        QCOMPARE(previewed.pane.pictureView()->picture().size(), QSize(6, 6));
    }

    void anEntryPastTheArchiveEndShowsTheErrorInThePane() {
        PreviewedArchive previewed(std::vector<StoredFile>{{"short", "abc"}});
        // A copy, taken while the first archive is loaded, because loading the second one replaces
        // the tree it comes from.
        TEntryLocation location = *previewed.archive.tree().location(previewed.entry("short"));
        // The same archive, its entry grown past the end of the file.
        std::string image = readFile(previewed.dir / "P.DAT");
        // The directory claims 1000 bytes at the old offset, but only the three content bytes,
        // found at offset 8 of the first file, are written there. Reading the entry must run past
        // the end of the file.
        writeFile(previewed.dir / "Q.DAT",
                  dataImage({{"short", location.Offset, 1000}}, {}, image.substr(8, 3)));
        // The pane lets go of its entry before the load, as the node belongs to the tree that is
        // about to be replaced.
        previewed.pane.clear();
        previewed.archive.LoadDataFile(previewed.dir / "Q.DAT");

        previewed.pane.showNode(previewed.entry("short"));

        // The failed read must end up as text in both the information line and the hex page, and
        // must not leave showNode as an exception, which would fail the test.
        QCOMPARE(previewed.pane.infoText(), QStringLiteral("Stream read error"));
        QCOMPARE(previewed.pane.mode(), PreviewMode::Hex);
        QCOMPARE(previewed.pane.hexView()->visibleText(), QStringLiteral("Stream read error"));
    }

    void aFolderShowsItsCount() {
        TempDir dir;
        // Folders come from the paths in a bundle's names, which is why this test doesn't use the
        // Data file helper. Both names share the folder "f", which is then the first child of the
        // root.
        writeFile(dir / "B.000", bundleWithFiles({{"\\f\\a", "1"}, {"\\f\\b", "2"}}));
        Archive archive;
        archive.LoadBundle(dir / "B.000");
        PreviewPane pane(archive);
        pane.show();
        pane.showNode(archive.tree().child(archive.tree().root(), 0));
        QCOMPARE(pane.infoText(), QStringLiteral("f: 2 element(s)"));
        QVERIFY(!pane.modeBox()->isEnabled());
    }

    void theUserCanShowAnyEntryAsAnotherKind() {
        PreviewedArchive previewed(std::vector<StoredFile>{{"t", "plain text"}});
        previewed.pane.showNode(previewed.entry("t"));
        previewed.pane.setMode(PreviewMode::Hex);
        // A hex line starts with two offsets, the one within the entry and the one within the
        // archive file: this entry begins at byte 8 of the file. The bytes 70 6C 61 69 are "plai".
        QVERIFY(previewed.pane.hexView()->visibleText().startsWith(
            QStringLiteral("00000000  00000008  70 6C 61 69")));
        // Asking for a picture of something that is none is allowed. It ends on the hex page with
        // the decoder's reason, the same way as for a broken picture.
        previewed.pane.setMode(PreviewMode::Picture);
        QTRY_COMPARE(previewed.pane.mode(), PreviewMode::Hex);
        QVERIFY(previewed.pane.infoText().startsWith(
            QStringLiteral("The picture cannot be decoded: ")));
    }

    void soundPlaysAndStopsWithoutTrouble() {
        PreviewedArchive previewed(
            std::vector<StoredFile>{{"s.wav", wave8(8000, std::string(2000, '\x40'))}});
        previewed.pane.showNode(previewed.entry("s.wav"));
        SoundPreview& sound = *previewed.pane.soundView();
        // 2000 one-byte samples at 8000 Hz are 0.25 s.
        QCOMPARE(sound.lengthText(), QStringLiteral("Length: 0:00.250"));
        // Whether a sound device is there or not, Play and Stop must hold.
        QTest::mouseClick(sound.playButton(), Qt::LeftButton);
        // Shorter than the 250 ms of the sound, so that Stop is pressed while it can still be
        // playing.
        QTest::qWait(100);
        QTest::mouseClick(sound.stopButton(), Qt::LeftButton);
        // A machine without a sound device must stay on the sound page: only a sound that can't be
        // decoded leads to hex.
        QCOMPARE(previewed.pane.mode(), PreviewMode::Sound);
        // The second round clears the pane without Stop. Nothing is compared after it; the test
        // holds if tearing down a sound just started doesn't crash or hang.
        previewed.pane.showNode(previewed.entry("s.wav"));
        QTest::mouseClick(sound.playButton(), Qt::LeftButton);
        previewed.pane.clear();
    }

    // Where the player reports anything (a sound server is running), a
    // sound it cannot decode is shown as hex with its reason.
    // Windows decodes only WAV, and only as it plays: any other kind stays on
    // the sound page and says why it cannot be played.
    void anUndecodableSoundFallsBackToHex() {
        // The four bytes "OggS" are enough to be taken for a sound, and what follows them is no
        // Ogg page. The pane therefore starts in sound mode and learns of the failure only when
        // the player reports it.
        PreviewedArchive previewed(std::vector<StoredFile>{{"s.ogg", "OggS not really Ogg"}});
        previewed.pane.showNode(previewed.entry("s.ogg"));
        QCOMPARE(previewed.pane.mode(), PreviewMode::Sound);
#ifdef Q_OS_WIN
        QCOMPARE(previewed.pane.soundView()->stateText(),
                 QStringLiteral("Cannot play: only WAV sounds can be played on Windows"));
        // QSKIP leaves the function here, so the fall back to hex below is not tested on Windows,
        // while the two checks above still count.
        QSKIP("Windows tells no undecodable sound from one it cannot play");
#endif
        QTRY_COMPARE_WITH_TIMEOUT(previewed.pane.mode(), PreviewMode::Hex, 3000);
        QVERIFY2(
            previewed.pane.infoText().startsWith(QStringLiteral("The sound cannot be played: ")),
            qPrintable(previewed.pane.infoText()));
    }

    // An 8-bit texture with its palette in another entry of the folder.
    void rawPictureFollowsItsFields() {
        // 256 colours of three bytes. Green stays within 0 to 63, and so does red for the indices
        // used here (at most 0x17), so the same palette can be read as 8-bit or as 6-bit VGA
        // levels.
        QByteArray palette(768, '\0');
        for (int i = 0; i < 256; ++i) {
            palette[3 * i] = static_cast<char>(i);
            palette[3 * i + 1] = static_cast<char>(63 - i % 64);
            palette[3 * i + 2] = static_cast<char>(7);
        }
        // The length is given because the first byte is zero. Together with "HEAD" the entry is 20
        // bytes long.
        const std::string pixels("\x00\x01\x02\x03\x04\x05\x06\x07"
                                 "\x10\x11\x12\x13\x14\x15\x16\x17",
                                 16);
        PreviewedArchive previewed(std::vector<StoredFile>{{"tex", "HEAD" + std::string(pixels)},
                                                           {"pal", palette.toStdString()}});
        previewed.pane.showNode(previewed.entry("tex"));
        previewed.pane.setMode(PreviewMode::RawPicture);
        RawPicturePreview& raw = *previewed.pane.rawPictureView();

        // Offset 4 skips "HEAD" and leaves 16 bytes; at width 4 and one byte a pixel the height
        // follows as 16 / 4 = 4. Pixel (1, 0) is byte 1, which is grey level 1 until a palette is
        // chosen.
        raw.offsetBox()->setValue(4);
        raw.widthBox()->setValue(4);
        QCOMPARE(raw.statusText(), QStringLiteral("4 x 4 pixels"));
        QCOMPARE(raw.picture()->picture().pixel(1, 0), qRgb(1, 1, 1));

        raw.paletteBox()->setCurrentText(QStringLiteral("pal"));
        // Colour 1 of the palette is red 1, green 63 - 1 = 62, blue 7, taken as it is stored.
        QCOMPARE(raw.picture()->picture().pixel(1, 0), qRgb(1, 62, 7));
        raw.vgaBox()->setChecked(true);
        // Pixel (0, 2) is byte 8 of the pixels, 0x10, so colour 16: (16, 47, 7). VGA levels of 6
        // bits are stretched as v * 4 + v / 16, which takes 63 to 255. Here that gives 65, 190 and
        // 28; for 7 the second part is 0 and is left out.
        QCOMPARE(raw.picture()->picture().pixel(0, 2), qRgb(16 * 4 + 1, 47 * 4 + 47 / 16, 7 * 4));

        // Picked by its text, so the test doesn't depend on where the format stands in the list.
        // At width 1 the 16 bytes make 16 / 3 = 5 whole rows and the last byte is left over. The
        // first pixel is 00 01 02 in the order blue, green, red, hence red 2.
        raw.formatBox()->setCurrentIndex(raw.formatBox()->findText(QStringLiteral("24-bit BGR")));
        raw.widthBox()->setValue(1);
        QCOMPARE(raw.statusText(), QStringLiteral("1 x 5 pixels"));
        QCOMPARE(raw.picture()->picture().pixel(0, 0), qRgb(2, 1, 0));
    }

    // An entry the size of a common picture is shown at that size, in the
    // format it fits; any other keeps the fields as they were.
    void rawPictureGuessesCommonSizes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("status");
        // The sizes are width x height x bytes a pixel: 320 x 200 x 1 = 64000, 640 x 480 x 1 =
        // 307200, 320 x 200 x 2 = 128000 and 256 x 256 x 3 = 196608.
        QTest::newRow("320 x 200, 8 bits")
            << 64000 << QStringLiteral("8-bit indexed") << QStringLiteral("320 x 200 pixels");
        QTest::newRow("640 x 480, 8 bits")
            << 307200 << QStringLiteral("8-bit indexed") << QStringLiteral("640 x 480 pixels");
        QTest::newRow("320 x 200, 16 bits")
            << 128000 << QStringLiteral("16-bit 565") << QStringLiteral("320 x 200 pixels");
        QTest::newRow("256 x 256, 24 bits")
            << 196608 << QStringLiteral("24-bit BGR") << QStringLiteral("256 x 256 pixels");
        // One byte more than 320 x 200 fits no common size, so the fields keep width 64 and 8
        // bits: 64001 / 64 gives 1000 whole rows, with one byte over.
        QTest::newRow("no common size")
            << 64001 << QStringLiteral("8-bit indexed") << QStringLiteral("64 x 1000 pixels");
    }
    void rawPictureGuessesCommonSizes() {
        QFETCH(int, size);
        QFETCH(QString, format);
        QFETCH(QString, status);
        // The same byte throughout, so only the length can lead to the guess.
        PreviewedArchive previewed(
            std::vector<StoredFile>{{"raw", std::string(static_cast<std::size_t>(size), '\x05')}});
        previewed.pane.showNode(previewed.entry("raw"));
        previewed.pane.setMode(PreviewMode::RawPicture);
        RawPicturePreview& raw = *previewed.pane.rawPictureView();
        QCOMPARE(raw.formatBox()->currentText(), format);
        QCOMPARE(raw.statusText(), status);
    }

    // The way the user chose to show one entry holds for the next ones it
    // suits, whatever their content tells; the others are shown as that tells.
    void theUsersChoiceHoldsWhileItSuits_data() {
        QTest::addColumn<std::optional<PreviewMode>>("choice");
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<QList<PreviewMode>>("shown");
        const QStringList all{"320x200", "640x480", "odd", "notes", "ship"};
        // What the content alone tells, to compare the other rows with: the three runs of control
        // bytes are hex, the notes a text, the BMP a picture.
        QTest::newRow("none") << std::optional<PreviewMode>() << all
                              << QList{PreviewMode::Hex, PreviewMode::Hex, PreviewMode::Hex,
                                       PreviewMode::Text, PreviewMode::Picture};
        // A raw picture suits what would otherwise be hex, even "odd" with its 1001 bytes, but
        // doesn't displace a text or a picture that the content tells.
        QTest::newRow("raw picture")
            << std::optional(PreviewMode::RawPicture) << all
            << QList{PreviewMode::RawPicture, PreviewMode::RawPicture, PreviewMode::RawPicture,
                     PreviewMode::Text, PreviewMode::Picture};
        // Kept over an entry it does not suit, for the next that it does.
        QTest::newRow("raw picture, past a text")
            << std::optional(PreviewMode::RawPicture) << QStringList{"notes", "320x200"}
            << QList{PreviewMode::Text, PreviewMode::RawPicture};
        // Hex suits any bytes, so here the choice wins over the text and the BMP too.
        QTest::newRow("hex") << std::optional(PreviewMode::Hex) << all
                             << QList{PreviewMode::Hex, PreviewMode::Hex, PreviewMode::Hex,
                                      PreviewMode::Hex, PreviewMode::Hex};
        // Text doesn't suit a run of control bytes, which is shown as hex, but the choice is still
        // in force for the notes.
        QTest::newRow("text") << std::optional(PreviewMode::Text) << QStringList{"320x200", "notes"}
                              << QList{PreviewMode::Hex, PreviewMode::Text};
    }
    void theUsersChoiceHoldsWhileItSuits() {
        QFETCH(std::optional<PreviewMode>, choice);
        QFETCH(QStringList, next);
        QFETCH(QList<PreviewMode>, shown);
        PreviewedArchive previewed(
            std::vector<StoredFile>{{"first", std::string(100, '\x03')},
                                    {"320x200", std::string(320 * 200, '\x05')},
                                    {"640x480", std::string(640 * 480, '\x06')},
                                    {"odd", std::string(1001, '\x07')},
                                    {"notes", "plain text"},
                                    {"ship", bmp24(rings(4))}});
        // The choice is made on an entry that is not in the `next` list, so each mode recorded
        // below comes from selecting another entry.
        previewed.pane.showNode(previewed.entry("first"));
        // QComboBox sends activated when a user picks an item, not when code sets the index, so
        // this stands for a click. The enumerator serves as the index, which relies on the box
        // listing the modes in the order of PreviewMode.
        if (choice)
            emit previewed.pane.modeBox()->activated(static_cast<int>(*choice));

        QList<PreviewMode> modes;
        for (const QString& name : next) {
            previewed.pane.showNode(previewed.entry(name.toStdString()));
            // A line ending in "..." means work is still going on. The mode is recorded after it,
            // since a picture may yet fall back to hex.
            QTRY_VERIFY(!previewed.pane.infoText().endsWith(QLatin1String("...")));
            modes << previewed.pane.mode();
        }
        QCOMPARE(modes, shown);
    }

    // The palette of a raw picture: a .pal of its own name, else one in its
    // folder, chosen at once, grey after them, then the folder's other files.
    void rawPictureTakesThePaletteBesideIt_data() {
        QTest::addColumn<std::vector<std::string>>("others");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QRgb>("colour");
        // TEX.PAL belongs to tex.raw although the case differs, and it comes before AAA.PAL, which
        // sorts ahead of it by name. level.bin holds palette bytes too but stands after Grey, as
        // its name doesn't say so.
        QTest::newRow("of its own name")
            << std::vector<std::string>{"AAA.PAL", "level.bin", "TEX.PAL"}
            << QStringList{"TEX.PAL", "AAA.PAL", "Grey", "level.bin"} << qRgb(3, 33, 99);
        QTest::newRow("of its folder")
            << std::vector<std::string>{"level.bin", "game.pal"}
            << QStringList{"game.pal", "Grey", "level.bin"} << qRgb(7, 77, 97);
        // Without a .pal file Grey comes first and is the one chosen, so index 1 shows as (1, 1,
        // 1). level.bin is offered but not taken unasked.
        QTest::newRow("none") << std::vector<std::string>{"level.bin"}
                              << QStringList{"Grey", "level.bin"} << qRgb(1, 1, 1);
    }
    void rawPictureTakesThePaletteBesideIt() {
        QFETCH(std::vector<std::string>, others);
        QFETCH(QStringList, offered);
        QFETCH(QRgb, colour);
        // Colour 1 of each file tells which is used.
        const auto palette = [](int red, int green, int blue) {
            // Colour 1 takes bytes 3 to 5, after the three of colour 0; the other colours stay
            // black.
            std::string colours(768, '\0');
            colours[3] = static_cast<char>(red);
            colours[4] = static_cast<char>(green);
            colours[5] = static_cast<char>(blue);
            return colours;
        };
        const std::map<std::string, std::string> colours{{"TEX.PAL", palette(3, 33, 99)},
                                                         {"AAA.PAL", palette(5, 55, 95)},
                                                         {"game.pal", palette(7, 77, 97)},
                                                         {"level.bin", palette(9, 99, 9)}};
        // Each pixel has index 1, so the first pixel alone tells which palette is in use.
        std::vector<StoredFile> files{{"tex.raw", std::string(64, '\x01')}};
        for (const std::string& name : others)
            files.push_back({name, colours.at(name)});
        PreviewedArchive previewed(files);
        previewed.pane.showNode(previewed.entry("tex.raw"));
        previewed.pane.setMode(PreviewMode::RawPicture);

        const QComboBox& box = *previewed.pane.rawPictureView()->paletteBox();
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        // The whole list is compared, so it also shows that the raw picture itself is not offered
        // as its own palette.
        QCOMPARE(items, offered);
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(previewed.pane.rawPictureView()->picture()->picture().pixel(0, 0), colour);
    }

    // Only the lines on screen are read: a 1 GiB entry of a sparse file
    // scrolls to its end at once.
    void hexViewScrollsAGibibyteEntry() {
        TempDir dir;
        writeFile(dir / "H.DAT", dataFileWithFiles({{"x", "x"}}));
        // Growing the file adds zeros that take no disk space where the file system supports
        // sparse files. The 64 extra bytes leave room for an entry that starts at 32 and is
        // exactly 1 GiB long.
        std::filesystem::resize_file(dir / "H.DAT", (1u << 30) + 64);
        Archive archive;
        archive.LoadDataFile(dir / "H.DAT");
        HexView view(archive);
        view.resize(600, 200);
        view.show();
        // The location is given by hand, as the directory in the file knows only the one-byte
        // entry "x".
        view.showEntry({32, 1u << 30});

        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());

        const QStringList lines = view.visibleText().split(QLatin1Char('\n'));
        // The last line of 16 bytes starts at 0x40000000 - 0x10 = 3FFFFFF0 in the entry, and 32
        // bytes (0x20) further in the file, at 40000010. Both columns must stay right at this
        // size.
        QVERIFY(lines.last().startsWith(QStringLiteral("3FFFFFF0  40000010  00 00")));
        QCOMPARE(view.accessibleDescription(), view.visibleText());
    }

    // What a screen reader (and the end-to-end suite, through AT-SPI) reads:
    // the information line, the text, the picture's size and the hex lines.
    void thePaneIsReadableThroughAccessibility() {
        PreviewedArchive previewed(
            std::vector<StoredFile>{{"p.bmp", bmp24(rings(12))}, {"t.txt", "hello"}});
        // The interface returned belongs to Qt's own cache, so it is not deleted here.
        const auto accessible = [](QObject* object, QAccessible::Text text) {
            return QAccessible::queryAccessibleInterface(object)->text(text);
        };
        // Takes the first label found in the pane, which has to be the information line; the check
        // of its accessible name below would notice another one.
        QLabel* info = previewed.pane.findChild<QLabel*>();
        previewed.pane.showNode(previewed.entry("p.bmp"));
        QCOMPARE(accessible(info, QAccessible::Name), QStringLiteral("Preview information"));
        QTRY_COMPARE(accessible(info, QAccessible::Description),
                     QStringLiteral("Picture (BMP): 12 x 12, 24 bits"));
        // The picture page has its own label, told from the information line by its accessible
        // name, which is why all labels are searched.
        QLabel* picture = nullptr;
        for (QLabel* label : previewed.pane.findChildren<QLabel*>())
            if (label->accessibleName() == QStringLiteral("Picture"))
                picture = label;
        QVERIFY(picture);
        QAccessibleInterface* image = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(image->imageInterface());
        QVERIFY(!image->imageInterface()->imageSize().isEmpty());
        QCOMPARE(accessible(picture, QAccessible::Description), QStringLiteral("12 x 12"));

        previewed.pane.showNode(previewed.entry("t.txt"));
        QAccessibleInterface* text =
            QAccessible::queryAccessibleInterface(previewed.pane.textView());
        QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Text"));
        QCOMPARE(text->textInterface()->text(0, 5), QStringLiteral("hello"));

        // Five bytes, then room for eleven more and the gap in the middle.
        previewed.pane.setMode(PreviewMode::Hex);
        QCOMPARE(accessible(previewed.pane.hexView(), QAccessible::Name), QStringLiteral("Hex"));
        // Eleven missing bytes of three characters each are 33, and the gap in the middle makes
        // 34. The two spaces before "hello" part the bytes from the text column. Only the end is
        // compared, so the offsets in front play no part.
        QVERIFY(accessible(previewed.pane.hexView(), QAccessible::Description)
                    .endsWith(QStringLiteral("68 65 6C 6C 6F") + QString(34, u' ') +
                              QStringLiteral("  hello")));
    }

    void windowShowsThePaneWithF3AndFollowsTheSelection() {
        TempDir dir;
        const auto path = archiveFile(
            dir.path(), "BUNDLE.000",
            bundleWithFiles({{"\\art\\a.bmp", bmp24(rings(8))}, {"\\art\\b.txt", "hello"}}));
        WindowFixture window;
        // Keyboard shortcuts work only in the active window, so without this and the wait the F3
        // below might do nothing.
        QApplication::setActiveWindow(&window.form);
        QVERIFY(QTest::qWaitForWindowActive(&window.form));
        PreviewPane& pane = *window.form.previewPane();
        QVERIFY(pane.isHidden());
        window.open(path, 1);
        // The folder is selected while the pane is still hidden, so the pane has to catch up with
        // the current selection when F3 shows it.
        window.selectNode({QStringLiteral("art")});

        QTest::keyClick(&window.form, Qt::Key_F3);
        QVERIFY(pane.isVisible());
        QCOMPARE(pane.infoText(), QStringLiteral("art: 2 element(s)"));
        // The menu item must follow the key, or its tick would say the opposite of what is on
        // screen.
        QVERIFY(window.form.findChild<QAction*>(QStringLiteral("miPreview1"))->isChecked());

        // Row 1 is b.txt and row 0 is a.bmp. The mode is compared without waiting, as it is set to
        // picture as soon as the entry is shown, before the decoding ends.
        window.clickRow(1);
        QCOMPARE(pane.mode(), PreviewMode::Text);
        window.clickRow(0);
        QCOMPARE(pane.mode(), PreviewMode::Picture);
        // Selects the file in the tree and not by its row, the second way by which the pane must
        // follow.
        window.selectNode({QStringLiteral("art"), QStringLiteral("b.txt")});
        QCOMPARE(pane.textView()->toPlainText(), QStringLiteral("hello"));

        QTest::keyClick(&window.form, Qt::Key_F3);
        QVERIFY(pane.isHidden());
    }

    void previewChangesNoExtractedByte() {
        TempDir dir;
        const std::string content = bmp24(rings(16));
        const auto path =
            archiveFile(dir.path(), "BUNDLE.000", bundleWithFiles({{"\\a.bmp", content}}));
        WindowFixture window;
        window.open(path, 1);
        window.selectNode();
        // Called directly and not by key, so this test doesn't need the window to be active.
        window.form.miPreview1Click();
        window.clickRow(0);
        // Reading the BMP as raw pixels is the mode furthest from its real format. If previewing
        // changed the selected entry or its bytes, the saved file would differ from the content.
        window.form.previewPane()->setMode(PreviewMode::RawPicture);
        // Set before the save is asked for, as it is the path given in place of a user's answer to
        // the save dialog.
        window.dialogs.saveAnswer = QString::fromStdString((dir / "out.bmp").string());

        window.form.miSaveAs1Click();

        QCOMPARE(readFile(dir / "out.bmp"), content);
    }
};

// The test class is defined in a .cpp file, so the code moc makes for its Q_OBJECT is included at
// the end, where the class is already complete.
TARNVIK_WINDOW_TEST_MAIN(PreviewPaneTest)

#include "PreviewPaneTest.moc"
