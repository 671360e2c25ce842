#pragma once

#include <QString>

class QLabel;

// Text from outside (an archive's names, paths, the system's messages) shown
// as it is. Qt reads more into some texts: a label or a message box takes
// what looks like HTML for rich text, and loads the pictures it names; a
// tooltip does the same; a window title drops "[*]"; a button, or a label
// with a buddy, takes "&" for the mark of its shortcut key.
namespace tarnvik::ui {

// A label that never reads its text as rich text.
QLabel* newPlainLabel(const QString& text = QString());
// Rich text by design, for a tooltip, that shows `text` as it is, its spaces
// included.
QString toolTipText(const QString& text);
// A window title that shows `text` as it is.
QString titleText(const QString& text);
// `text` as part of a button's text, or of a label's that has a buddy.
QString literalAmpersands(const QString& text);

} // namespace tarnvik::ui
