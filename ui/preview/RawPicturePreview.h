#pragma once

#include "PaletteEntries.h"
#include "RawPicture.h"
#include "archive/EntryTree.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace tarnvik {
class Archive;
}

namespace tarnvik::ui::preview {

class PicturePreview;

// Any entry's bytes drawn as pixels of the width, offset, pixel format and
// palette the user sets; the picture follows every change of the fields.
// The palettes offered are `palettes` in their order, grey after the palette
// files among them; the first is chosen.
class RawPicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit RawPicturePreview(const Archive& archive, QWidget* parent = nullptr);

    void showEntry(const TEntryLocation& location, const QList<PaletteEntry>& palettes);

    QSpinBox* widthBox() const { return width_; }
    QSpinBox* offsetBox() const { return offset_; }
    QComboBox* formatBox() const { return format_; }
    QComboBox* paletteBox() const { return palette_; }
    QCheckBox* vgaBox() const { return vga_; }
    PicturePreview* picture() const { return picture_; }
    QString statusText() const;

private:
    void redraw();
    RawPixelFormat currentFormat() const;
    QList<QRgb> currentPalette();

    const Archive& archive_;
    TEntryLocation location_;
    QList<PaletteEntry> palettes_;
    QSpinBox* width_;
    QSpinBox* offset_;
    QComboBox* format_;
    QComboBox* palette_;
    QCheckBox* vga_;
    QLabel* status_;
    PicturePreview* picture_;
};

} // namespace tarnvik::ui::preview
