/*
 * Shows the selected archive entry in one of several pages: hex, text, picture, sound or raw
 * picture. showNode and clear set the node, and load reads the start of its entry, tells its kind
 * and passes a mode to showAs, which runs the page's own method. Those methods work from
 * location_, bytes_ and nameSuffix_ as load left them, so a change of mode needs no new read by
 * load. Pictures are decoded on a pool thread, and the counter shown_ tells whether a finished
 * decode is still wanted. A page that cannot show the entry falls back to hex with the reason.
 */
#include "PreviewPane.h"

#include "EntryText.h"
#include "HexView.h"
#include "PaletteEntries.h"
#include "PicturePreview.h"
#include "PlainText.h"
#include "RawPicturePreview.h"
#include "SoundPreview.h"
#include "archive/Archive.h"
#include "archive/ArchiveFile.h"
#include "archive/ReadEntry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <memory>

namespace tarnvik::ui::preview {

namespace {

// The mode an entry gets when no choice of the user's applies. No kind leads to RawPicture, which
// is reached only by choosing it.
PreviewMode modeOf(PreviewKind kind) {
    switch (kind) {
    case PreviewKind::Text:
        return PreviewMode::Text;
    case PreviewKind::Picture:
        return PreviewMode::Picture;
    case PreviewKind::Sound:
        return PreviewMode::Sound;
    case PreviewKind::Hex:
        break;
    }
    return PreviewMode::Hex;
}

// Whether the user's way of showing one entry suits the next, of `kind`: a
// raw picture suits bytes of no known kind, and hex any bytes.
bool suits(PreviewMode mode, PreviewKind kind) {
    // After Text was chosen, a picture does not suit and is shown as a picture; after Hex,
    // everything stays in hex.
    return mode == PreviewMode::Hex ||
           (mode == PreviewMode::RawPicture ? kind == PreviewKind::Hex : mode == modeOf(kind));
}

QString bytesText(std::uint32_t size) {
    return size == 1 ? QCoreApplication::translate("tarnvik::ui::preview::PreviewPane", "1 byte")
                     : QCoreApplication::translate("tarnvik::ui::preview::PreviewPane", "%1 bytes")
                           .arg(size);
}

// What a preview of `read` bytes of an entry of `size` bytes leaves out.
QString shownPart(std::uint32_t size, qsizetype read) {
    return read < qsizetype{size} ? QCoreApplication::translate("tarnvik::ui::preview::PreviewPane",
                                                                ", the first %1 shown")
                                        .arg(bytesText(static_cast<std::uint32_t>(read)))
                                  : QString();
}

// Only the last dot counts: "a.b.tga" gives "tga". A name without a dot, or one ending in it,
// gives an empty suffix, which means there is no format to try by name.
QString nameSuffix(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The whole of a picture that the first bytes read do not hold, up to
// PictureReadLimit, through the file that the caller keeps open.
QByteArray wholePicture(const ArchiveFile& file, const TEntryLocation& location,
                        const QByteArray& start) {
    // Left uninitialized because the copy and the loop below fill all of it. The start always
    // fits, as load reads no more than the entry's size or PreviewReadLimit, which is below
    // PictureReadLimit.
    QByteArray bytes(static_cast<qsizetype>(std::min<std::size_t>(location.Size, PictureReadLimit)),
                     Qt::Uninitialized);
    std::copy(start.begin(), start.end(), bytes.begin());
    // A read may bring less than was asked for, so each one goes on where the last stopped, until
    // the buffer is full.
    for (qsizetype done = start.size(); done < bytes.size();)
        done += static_cast<qsizetype>(ReadEntry(file, location, static_cast<std::uint32_t>(done),
                                                 static_cast<std::size_t>(bytes.size() - done),
                                                 bytes.data() + done));
    return bytes;
}

// Runs on a pool thread, reading what the pane has not: a failure of any
// kind becomes the reason shown.
DecodedPicture decodeOffThread(const std::shared_ptr<const ArchiveFile>& file,
                               const TEntryLocation& location, const QByteArray& start,
                               const QString& suffix) {
    try {
        // An entry that load has already read in full, one of up to 4 MiB, is decoded from those
        // bytes without touching the file again.
        return decodePicture(
            start.size() < qsizetype{location.Size} ? wholePicture(*file, location, start) : start,
            suffix);
    } catch (const std::exception& error) {
        // An exception that left this function would be kept in the future and thrown again by
        // result() in the pane's own thread.
        DecodedPicture failed;
        failed.error = QString::fromLocal8Bit(error.what());
        return failed;
    }
}

// Why a picture cut short by the preview's read limit ends early.
QString readPart(std::uint32_t size, qsizetype read) {
    return read < qsizetype{size} ? QCoreApplication::translate("tarnvik::ui::preview::PreviewPane",
                                                                " (the preview reads the first %1)")
                                        .arg(bytesText(static_cast<std::uint32_t>(read)))
                                  : QString();
}

} // namespace

PreviewPane::PreviewPane(const Archive& archive, QWidget* parent)
    : QWidget(parent), archive_(archive), mode_(new QComboBox), info_(newPlainLabel()),
      pages_(new QStackedWidget), blank_(new QWidget), hex_(new HexView(archive)),
      text_(new QPlainTextEdit), picture_(new PicturePreview), sound_(new SoundPreview),
      raw_(new RawPicturePreview(archive)) {
    setObjectName(QStringLiteral("PreviewPane"));
    setAccessibleName(tr("Preview"));
    // The captions stand in the order of PreviewMode's values, because the box's index is cast to
    // a mode and back. Moving one here without the enumeration would open the wrong page.
    for (const char* caption : {QT_TR_NOOP("Hex"), QT_TR_NOOP("Text"), QT_TR_NOOP("Picture"),
                                QT_TR_NOOP("Sound"), QT_TR_NOOP("Raw picture")})
        mode_->addItem(tr(caption));
    mode_->setAccessibleName(tr("Show as"));
    info_->setAccessibleName(tr("Preview information"));
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setAccessibleName(tr("Text"));
    for (QWidget* page : {blank_, static_cast<QWidget*>(hex_), static_cast<QWidget*>(text_),
                          static_cast<QWidget*>(picture_), static_cast<QWidget*>(sound_),
                          static_cast<QWidget*>(raw_)})
        pages_->addWidget(page);

    auto* bar = new QHBoxLayout;
    bar->addWidget(mode_);
    bar->addWidget(info_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(pages_, 1);

    // The signal is activated, not currentIndexChanged: it comes only from the user's own choice.
    // The setCurrentIndex in showAs thus does not come back through setMode and pass for a choice.
    connect(mode_, &QComboBox::activated, this,
            [this](int index) { setMode(static_cast<PreviewMode>(index)); });
    // The player may report a failure well after showSound has returned, so this is the second way
    // from sound to hex.
    connect(sound_, &SoundPreview::failed, this, [this](const QString& reason) {
        fallBackToHex(tr("The sound cannot be played: %1").arg(shownText(reason)));
    });
    // Comes last, since it runs load, which uses the widgets built above.
    clear();
}

// A hidden pane only notes the node. Going through many entries with the pane closed reads
// nothing, and showEvent loads the last one when the pane appears.
void PreviewPane::showNode(NodeId node) {
    node_ = node;
    loaded_ = false;
    if (isVisible())
        load();
}

// Loads even while hidden: without a node nothing is read, and the old entry's bytes, sound and
// running decode are let go at once.
void PreviewPane::clear() {
    node_ = NoNode;
    loaded_ = false;
    load();
}

void PreviewPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the pane again without a new node keeps the page and does not read the entry twice.
    if (!loaded_)
        load();
}

PreviewMode PreviewPane::mode() const {
    return static_cast<PreviewMode>(mode_->currentIndex());
}

// Only this sets chosen_, which load consults for later entries. Modes picked by load or by a
// fallback go straight to showAs and leave the user's choice as it was.
void PreviewPane::setMode(PreviewMode mode) {
    chosen_ = mode;
    showAs(mode);
}

QString PreviewPane::infoText() const {
    return info_->text();
}

// The accessible description repeats the text because the label's accessible name is fixed.
void PreviewPane::setInfo(const QString& text) {
    info_->setText(text);
    info_->setAccessibleDescription(text);
}

// Reads at most PreviewReadLimit bytes of a file: what the kind is decided
// on, and what the text, picture and sound are made of.
void PreviewPane::load() {
    loaded_ = true;
    // The new number makes the result of an earlier decode stale. Cancelling alone is not enough,
    // as a task started by QtConcurrent::run cannot be stopped once it runs.
    ++shown_;
    decoding_.cancel();
    sound_->clear();
    bytes_.clear();
    hex_->clear();
    // The box stays disabled and the page blank through the early returns below; it is enabled
    // only once location_ belongs to the current node.
    mode_->setEnabled(false);
    pages_->setCurrentWidget(blank_);
    const EntryTree& tree = archive_.tree();
    // The bound is checked as well as NoNode, so that a node number beyond the tree counts as
    // nothing selected.
    if (node_ == NoNode || node_ >= tree.size()) {
        setInfo(tr("Nothing selected"));
        return;
    }
    const TEntryLocation* location = tree.location(node_);
    if (!location) {
        setInfo(tr("%1: %2 element(s)")
                    .arg(shownName(tree.text(node_)), QString::number(tree.childCount(node_))));
        return;
    }
    if (!archive_.unchangedOnDisk()) {
        setInfo(tr("%1 has changed on disk since it was opened; nothing was read. File > Reload "
                   "reads it again.")
                    .arg(QFileInfo(QString::fromStdString(archive_.file()->path())).fileName()));
        return;
    }
    // Kept in members because the show methods use them again at each change of mode, long after
    // this call.
    location_ = *location;
    nameSuffix_ = nameSuffix(displayName(tree.text(node_)));
    mode_->setEnabled(true);
    try {
        bytes_.resize(
            static_cast<qsizetype>(std::min<std::size_t>(location_.Size, PreviewReadLimit)));
        archive_.readEntry(location_, 0, static_cast<std::size_t>(bytes_.size()), bytes_.data());
    } catch (const std::exception& error) {
        // The partly filled buffer must not be shown as text or sound. The error is set after
        // showAs, since showHex writes its own information line.
        bytes_.clear();
        showAs(PreviewMode::Hex);
        setInfo(shownText(QString::fromLocal8Bit(error.what())));
        return;
    }
    const PreviewKind kind = contentKind(bytes_, nameSuffix_);
    // A choice that does not suit is passed over, not forgotten: with Text chosen, a picture opens
    // as a picture and the next text entry as text again.
    showAs(chosen_ && suits(*chosen_, kind) ? *chosen_ : modeOf(kind));
}

// Each change of mode counts as a new request too, so a picture still decoding cannot replace the
// page the user has moved on to. A sound is cleared even when the new mode is again Sound.
void PreviewPane::showAs(PreviewMode mode) {
    ++shown_;
    decoding_.cancel();
    mode_->setCurrentIndex(static_cast<int>(mode));
    sound_->clear();
    switch (mode) {
    case PreviewMode::Hex:
        return showHex();
    case PreviewMode::Text:
        return showText();
    case PreviewMode::Picture:
        return showPicture();
    case PreviewMode::Sound:
        return showSound();
    case PreviewMode::RawPicture:
        return showRawPicture();
    }
}

// The hex page gets the location and not bytes_, so it is not bound to the part load has read and
// works even after that read failed.
void PreviewPane::showHex() {
    hex_->showEntry(location_);
    pages_->setCurrentWidget(hex_);
    setInfo(tr("Hex: %1").arg(bytesText(location_.Size)));
}

void PreviewPane::showText() {
    // Text is cut shorter than the bytes read: an entry of 3 MiB is all in bytes_, but 1048576
    // bytes are shown, and the line says so.
    const QByteArrayView shown =
        QByteArrayView(bytes_).first(std::min(bytes_.size(), TextPreviewLimit));
    text_->setPlainText(textFromWindows1252(shown));
    pages_->setCurrentWidget(text_);
    setInfo(tr("Text: %1").arg(bytesText(location_.Size)) +
            shownPart(location_.Size, shown.size()));
}

// The pane waits blank until the picture is decoded. A picture is read
// whole, beyond what the pane reads of other entries: what a decoded
// picture may take is the limit.
void PreviewPane::showPicture() {
    pages_->setCurrentWidget(blank_);
    setInfo(tr("Decoding the picture..."));
    // The task gets its own copies of the arguments and a share of the file, so the pane can load
    // another entry or clear bytes_ while it runs.
    decoding_ =
        QtConcurrent::run(decodeOffThread, archive_.sharedFile(), location_, bytes_, nameSuffix_);
    auto* watcher = new QFutureWatcher<DecodedPicture>(this);
    // The request number is captured by value, connected before setFuture so that a quick finish
    // is not missed. If this is request 7 and another entry has since raised shown_ to 9, the
    // result is dropped. A cancelled future finishes too but may hold no result, hence the second
    // test. The watcher deletes itself either way.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request = shown_] {
        watcher->deleteLater();
        if (request == shown_ && !watcher->isCanceled())
            showDecoded(watcher->result());
    });
    watcher->setFuture(decoding_);
}

void PreviewPane::showDecoded(const DecodedPicture& decoded) {
    // readPart adds its remark only for an entry larger than PictureReadLimit, where the cut made
    // by wholePicture may be why the data ends early.
    if (decoded.image.isNull())
        return fallBackToHex(tr("The picture cannot be decoded: %1").arg(shownText(decoded.error)) +
                             readPart(location_.Size, static_cast<qsizetype>(std::min<std::size_t>(
                                                          location_.Size, PictureReadLimit))));
    picture_->showPicture(decoded.image);
    pages_->setCurrentWidget(picture_);
    setInfo(tr("Picture (%1): %2 x %3, %4 bits")
                .arg(decoded.format, QString::number(decoded.image.width()),
                     QString::number(decoded.image.height()), QString::number(decoded.depth)));
}

void PreviewPane::showSound() {
    // Needed because the user can choose Sound for any entry, not only for those contentKind calls
    // a sound.
    if (!isSound(bytes_))
        return fallBackToHex(tr("The sound cannot be played: not a sound format"));
    QString info = tr("Sound");
    // Stays -1 for Ogg, FLAC and ID3 files, whose length is not read here.
    std::int64_t durationMs = -1;
    if (bytes_.startsWith("RIFF")) {
        // The entry's full size goes along, so the duration covers all of the sound even when
        // bytes_ holds only its first 4 MiB, which is the part handed to the player.
        const auto read = readWaveInfo(bytes_, location_.Size);
        if (const QString* error = std::get_if<QString>(&read))
            return fallBackToHex(tr("The sound cannot be played: %1").arg(shownText(*error)));
        const WaveInfo& wave = std::get<WaveInfo>(read);
        durationMs = wave.durationMs;
        info = tr("Sound (WAV): %1, %2 Hz, %3 bits, %4 channel(s)")
                   .arg(durationText(durationMs))
                   .arg(wave.sampleRate)
                   .arg(wave.bitsPerSample)
                   .arg(wave.channels);
    }
    sound_->showSound(bytes_, durationMs);
    pages_->setCurrentWidget(sound_);
    setInfo(info + shownPart(location_.Size, bytes_.size()));
}

void PreviewPane::showRawPicture() {
    // The palette entries are looked up from the node's place in the tree, so node_ must still be
    // the one location_ was taken from.
    raw_->showEntry(location_, paletteEntries(archive_.tree(), node_));
    pages_->setCurrentWidget(raw_);
    setInfo(tr("Raw picture: %1").arg(bytesText(location_.Size)));
}

// The order matters: showHex writes its own line, which the reason then replaces. showAs also
// clears the sound and drops a running decode.
void PreviewPane::fallBackToHex(const QString& reason) {
    showAs(PreviewMode::Hex);
    setInfo(reason);
}

} // namespace tarnvik::ui::preview
