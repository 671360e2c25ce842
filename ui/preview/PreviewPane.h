#pragma once

#include "PictureDecoder.h"
#include "PreviewContent.h"
#include "archive/EntryTree.h"

#include <QByteArray>
#include <QFuture>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace tarnvik {
class Archive;
}

namespace tarnvik::ui::preview {

class HexView;
class PicturePreview;
class RawPicturePreview;
class SoundPreview;

// The ways the pane shows an entry, in the order the "Show as" box lists them.
enum class PreviewMode { Hex, Text, Picture, Sound, RawPicture };

// Shows what the selected entry holds: a folder's count of entries, or a
// file as hex, text, picture, sound or raw picture, the kind chosen by its
// content and changeable by the user, whose choice holds for each later
// entry it suits (a folder of raw textures stays raw). It reads nothing while
// hidden; the node last given is shown when the pane appears. Errors are
// shown in the pane.
// Pictures are decoded on a pool thread, so that a large one holds up no key
// or click; a picture that arrives after the user moved on is dropped.
class PreviewPane : public QWidget {
    Q_OBJECT

public:
    explicit PreviewPane(const Archive& archive, QWidget* parent = nullptr);

    // `NoNode` shows nothing. The node must belong to the archive's tree.
    void showNode(NodeId node);
    // Forgets the node; called before the archive's tree is replaced.
    void clear();

    PreviewMode mode() const;
    // The user's choice: the entries after this one are shown so too, each
    // that it suits.
    void setMode(PreviewMode mode);
    QString infoText() const;

    QComboBox* modeBox() const { return mode_; }
    HexView* hexView() const { return hex_; }
    QPlainTextEdit* textView() const { return text_; }
    PicturePreview* pictureView() const { return picture_; }
    SoundPreview* soundView() const { return sound_; }
    RawPicturePreview* rawPictureView() const { return raw_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void showAs(PreviewMode mode);
    void showHex();
    void showText();
    void showPicture();
    void showDecoded(const DecodedPicture& decoded);
    void showSound();
    void showRawPicture();
    void fallBackToHex(const QString& reason);
    void setInfo(const QString& text);

    const Archive& archive_;
    NodeId node_ = NoNode;
    bool loaded_ = true;
    TEntryLocation location_;
    QString nameSuffix_;
    std::optional<PreviewMode> chosen_;
    QByteArray bytes_;
    // Counts what the pane was asked to show, so that a picture decoded for
    // an earlier request is not shown; a decode not yet started for one is
    // cancelled.
    int shown_ = 0;
    QFuture<DecodedPicture> decoding_;

    QComboBox* mode_;
    QLabel* info_;
    QStackedWidget* pages_;
    QWidget* blank_;
    HexView* hex_;
    QPlainTextEdit* text_;
    PicturePreview* picture_;
    SoundPreview* sound_;
    RawPicturePreview* raw_;
};

} // namespace tarnvik::ui::preview
