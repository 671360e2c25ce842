#pragma once

#include "archive/EntryTree.h"

#include <QAbstractScrollArea>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace tarnvik {
class Archive;
}

namespace tarnvik::ui::preview {

inline constexpr int HexBytesPerLine = 16;

// One line of the hex view: the offset in the entry and in the archive,
// the bytes in hexadecimal and as Windows-1252 text, "." for a control
// character or an unassigned byte.
QString hexLine(std::uint32_t entryOffset, std::uint64_t archiveOffset, QByteArrayView bytes);

// An entry's bytes, sixteen a line. Only the lines on screen are read, when
// they are painted, so an entry of any size scrolls at once; a read that
// fails shows its message in place of the lines.
class HexView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit HexView(const Archive& archive, QWidget* parent = nullptr);

    void showEntry(const TEntryLocation& location);
    void clear();

    // The lines on screen, as they are painted.
    QString visibleText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lineHeight() const;
    int visibleLines() const;
    void updateScrollRange();
    void updateAccessibleText();

    const Archive& archive_;
    TEntryLocation location_;
    bool hasEntry_ = false;
};

} // namespace tarnvik::ui::preview
