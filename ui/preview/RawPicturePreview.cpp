/*
 * Draws an entry's bytes as pixels, with the boxes themselves holding the width, offset, format
 * and palette choice. showEntry stores the entry and its palettes, fits the boxes to them and
 * calls redraw; after that a change in a box calls redraw too. redraw reads the bytes from the
 * archive again each time, has rawPicture make the image, and shows either its size or the reason
 * there is none.
 */
#include "RawPicturePreview.h"

#include "EntryText.h"
#include "PicturePreview.h"
#include "PlainText.h"
#include "PreviewContent.h"
#include "archive/Archive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <exception>

namespace tarnvik::ui::preview {

namespace {

constexpr int DefaultWidth = 64;
constexpr int MaxWidth = 16384;
constexpr qsizetype PaletteBytes = 768;
// The palette box's data for grey; an entry's is its place in the list.
constexpr int GreyPalette = -1;

} // namespace

RawPicturePreview::RawPicturePreview(const Archive& archive, QWidget* parent)
    : QWidget(parent), archive_(archive), width_(new QSpinBox), offset_(new QSpinBox),
      format_(new QComboBox), palette_(new QComboBox), vga_(new QCheckBox(tr("&6-bit VGA"))),
      status_(newPlainLabel()), picture_(new PicturePreview) {
    width_->setRange(1, MaxWidth);
    width_->setValue(DefaultWidth);
    width_->setAccessibleName(tr("Width"));
    offset_->setAccessibleName(tr("Offset"));
    for (const auto& [caption, format] :
         {std::pair{QT_TR_NOOP("8-bit indexed"), RawPixelFormat::Indexed8},
          std::pair{QT_TR_NOOP("16-bit 565"), RawPixelFormat::Rgb565},
          std::pair{QT_TR_NOOP("16-bit 555"), RawPixelFormat::Rgb555},
          std::pair{QT_TR_NOOP("24-bit BGR"), RawPixelFormat::Bgr24},
          std::pair{QT_TR_NOOP("32-bit BGRA"), RawPixelFormat::Bgra32}})
        format_->addItem(tr(caption), static_cast<int>(format));
    format_->setAccessibleName(tr("Pixel format"));
    palette_->setAccessibleName(tr("Palette"));
    status_->setAccessibleName(tr("Raw picture size"));

    auto* fields = new QHBoxLayout;
    auto* left = new QFormLayout;
    left->addRow(tr("&Width:"), width_);
    left->addRow(tr("Off&set:"), offset_);
    auto* right = new QFormLayout;
    right->addRow(tr("F&ormat:"), format_);
    auto* paletteRow = new QHBoxLayout;
    paletteRow->addWidget(palette_, 1);
    paletteRow->addWidget(vga_);
    // QFormLayout gives a row that is a layout no buddy, unlike the rows above, so this label is
    // made by hand to let its shortcut reach the palette box.
    auto* paletteLabel = new QLabel(tr("P&alette:"));
    paletteLabel->setBuddy(palette_);
    right->addRow(paletteLabel, paletteRow);
    fields->addLayout(left);
    fields->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fields);
    layout->addWidget(status_);
    layout->addWidget(picture_, 1);

    // Connected last, so that filling the boxes above does not set off a redraw before there is an
    // entry.
    connect(width_, &QSpinBox::valueChanged, this, &RawPicturePreview::redraw);
    connect(offset_, &QSpinBox::valueChanged, this, &RawPicturePreview::redraw);
    connect(format_, &QComboBox::currentIndexChanged, this, &RawPicturePreview::redraw);
    connect(palette_, &QComboBox::currentIndexChanged, this, &RawPicturePreview::redraw);
    connect(vga_, &QCheckBox::toggled, this, &RawPicturePreview::redraw);
}

// An entry the size of a common picture is shown at that size; otherwise the
// fields keep their values from entry to entry, as textures of one folder
// tend to share a width and a format.
void RawPicturePreview::showEntry(const TEntryLocation& location,
                                  const QList<PaletteEntry>& palettes) {
    location_ = location;
    palettes_ = palettes;
    // The boxes stay silent until this function returns; otherwise the changes below would redraw
    // the new entry with half-set fields. The one redraw at the end stands in for them.
    const QSignalBlocker blockWidth(width_);
    const QSignalBlocker blockOffset(offset_);
    const QSignalBlocker blockFormat(format_);
    const QSignalBlocker blockPalette(palette_);
    // The new range also pulls back an offset kept from a longer entry: 5000 becomes 1000 when the
    // entry has 1000 bytes.
    offset_->setRange(0, static_cast<int>(std::min<std::uint32_t>(location.Size, INT_MAX)));
    // The format left from the last entry is tried first. With 8-bit indexed chosen, 64000 bytes
    // set the width to 320 and keep the format, while 128000 bytes give the same width but switch
    // to 16-bit 565.
    if (const auto guess = guessRawSize(location.Size, currentFormat())) {
        width_->setValue(guess->width);
        offset_->setValue(0);
        format_->setCurrentIndex(format_->findData(static_cast<int>(guess->format)));
    }
    palette_->clear();
    for (qsizetype i = 0; i < palettes.size(); ++i)
        palette_->addItem(palettes[i].name, static_cast<int>(i));
    // Grey goes before the first palette that is not a palette file, or last when there is none.
    // This shifts the rows after it but not their data: after two palette files Grey is row 2, and
    // the next palette is row 3 with data 2.
    const auto paletteFiles =
        std::find_if(palettes.begin(), palettes.end(),
                     [](const PaletteEntry& entry) { return !entry.paletteFile; });
    palette_->insertItem(static_cast<int>(paletteFiles - palettes.begin()), tr("Grey"),
                         GreyPalette);
    palette_->setCurrentIndex(0);
    redraw();
}

QString RawPicturePreview::statusText() const {
    return status_->text();
}

QList<QRgb> RawPicturePreview::currentPalette() {
    const int index = palette_->currentData().toInt();
    if (index == GreyPalette || index >= palettes_.size())
        return greyPalette();
    // An exception from this read is left to redraw, the only caller, which shows its message.
    QByteArray bytes(PaletteBytes, '\0');
    bytes.resize(static_cast<qsizetype>(
        archive_.readEntry(palettes_[index].location, 0, PaletteBytes, bytes.data())));
    return paletteFromBytes(bytes, vga_->isChecked());
}

RawPixelFormat RawPicturePreview::currentFormat() const {
    return static_cast<RawPixelFormat>(format_->currentData().toInt());
}

void RawPicturePreview::redraw() {
    const RawPixelFormat format = currentFormat();
    // The other formats carry their colours in the pixels, so the palette and its scaling have no
    // effect on them.
    palette_->setEnabled(format == RawPixelFormat::Indexed8);
    vga_->setEnabled(format == RawPixelFormat::Indexed8);
    try {
        const auto offset = static_cast<std::uint32_t>(offset_->value());
        // The inner min keeps the unsigned subtraction from wrapping. At an offset equal to the
        // entry's size the count is 0, and the status reports too few bytes.
        QByteArray bytes(static_cast<qsizetype>(std::min<std::uint64_t>(
                             PreviewReadLimit, location_.Size - std::min(location_.Size, offset))),
                         Qt::Uninitialized);
        bytes.resize(static_cast<qsizetype>(
            archive_.readEntry(location_, offset, bytes.size(), bytes.data())));
        const QImage image =
            rawPicture(bytes, width_->value(), format,
                       format == RawPixelFormat::Indexed8 ? currentPalette() : QList<QRgb>());
        picture_->showPicture(image);
        status_->setText(image.isNull()
                             ? tr("Too few bytes for one row of this width")
                             : tr("%1 x %2 pixels").arg(image.width()).arg(image.height()));
    } catch (const std::exception& error) {
        // The earlier picture is removed, so that it does not stand beside the error as if it
        // belonged to this entry.
        picture_->showPicture({});
        status_->setText(shownText(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace tarnvik::ui::preview
