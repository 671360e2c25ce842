#include "KindAdvice.h"

#include "EntryText.h"

#include <QCoreApplication>
#include <QDir>

namespace tarnvik::ui {

// No full stop at the end: the error box adds it.
QString unknownKindText(const QString& path) {
    return QCoreApplication::translate(
               "KindAdvice",
               "Cannot tell the kind of archive %1 is from its name.\n"
               "The window opens BUNDLE.000, BUNDLE.001 and so on as Bundle archives "
               "and files ending in .dat as Data files. File > Open... reads any file "
               "with the filter you choose")
        .arg(shownText(QDir::toNativeSeparators(path)));
}

} // namespace tarnvik::ui
