/*
 * Turns an exception into text for the user and shows text in a modal box. errorText builds on
 * messageText, which cuts the message at the path the error names so that only this part is shown
 * as a path; showErrorBox takes finished text and never sees the exception.
 */
#include "ErrorBox.h"

#include "EntryText.h"
#include "archive/ArchiveError.h"
#include "archive/Replacement.h"

#include <QMessageBox>

namespace tarnvik::ui {

QString applicationTitle() {
    return QStringLiteral("Tarnvik 1.0");
}

namespace {

// The error's message, a path on the disk in it with the system's
// separators: the library joins names with "/" on every system.
QString messageText(const std::exception& error) {
    NamedPath named;
    if (const auto* archiveError = dynamic_cast<const ArchiveError*>(&error))
        named = archiveError->namedPath();
    else if (const auto* replacementError = dynamic_cast<const ReplacementError*>(&error))
        named = replacementError->namedPath();
    const std::string_view message = error.what();
    // With no named path, or a range ending past the message, the message is shown whole; a substr
    // starting beyond the end would throw.
    if (named.size == 0 || named.at + named.size > message.size())
        return shownText(QString::fromUtf8(message));
    return shownText(QString::fromUtf8(message.substr(0, named.at))) +
           shownPath(QString::fromUtf8(message.substr(named.at, named.size))) +
           shownText(QString::fromUtf8(message.substr(named.at + named.size)));
}

} // namespace

QString errorText(const std::exception& error) {
    QString text = messageText(error) + QLatin1Char('.');
    if (const auto* archiveError = dynamic_cast<const ArchiveError*>(&error);
        archiveError && archiveError->reason())
        text += QLatin1Char('\n') +
                shownText(QString::fromStdString(archiveError->reason().message())) +
                QLatin1Char('.');
    return text;
}

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    // Left to detect the format itself, the box could take a file name that looks like HTML for
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tarnvik::ui
