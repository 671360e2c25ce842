#include "BackgroundWork.h"
#include "QtDialogProvider.h"
#include "UnitMain.h"
#include "WindowTestMain.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

using namespace tarnvik::ui;
using namespace std::chrono_literals;

namespace {

// What a progress dialog showed and did.
struct Seen {
    QString title;
    QSize whenShown;
    QSize later;
    bool enterCancelled = false;
    bool escapeCancelled = false;
};

// Looks at `dialog` as it shows, lets `update` move it on, then types Enter,
// at the dialog and at its focused Cancel button, and at last Escape.
Seen look(QProgressDialog& dialog, const std::function<void()>& update) {
    Seen seen;
    seen.title = dialog.windowTitle();
    seen.whenShown = dialog.size();
    update();
    seen.later = dialog.size();
    QTest::keyClick(&dialog, Qt::Key_Return);
    if (auto* cancel = dialog.findChild<QPushButton*>()) {
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QTest::keyClick(cancel, Qt::Key_Enter);
    }
    seen.enterCancelled = dialog.wasCanceled();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    seen.escapeCancelled = dialog.wasCanceled();
    return seen;
}

// Work on a worker thread that goes on until it is asked to stop or the
// test is done with it.
struct EndlessWork {
    void operator()(WorkProgress& progress) const {
        while (!progress.stopped() && !done)
            std::this_thread::sleep_for(5ms);
    }
    std::atomic<bool>& done;
};

QProgressDialog* shownProgress(const QWidget& parent) {
    for (auto* dialog : parent.findChildren<QProgressDialog*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class ProgressDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Every progress dialog of the window: titled as the window, as big
    // when it shows as it gets, and cancelled by Escape or a click only.
    void progressDialogsLookAlike_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Save As and Extract...") << "extraction";
        QTest::newRow("Replace...") << "writing";
        QTest::newRow("Compare With...") << "job";
        QTest::newRow("Replace from Folder...") << "run";
    }

    void progressDialogsLookAlike() {
        QFETCH(QString, kind);
        QtDialogProvider dialogs(0ms);
        TFormMain form(dialogs);
        form.show();
        form.FormClick();
        const QString label = QStringLiteral("Comparing with BUNDLE.000.orig...");
        std::atomic<bool> done = false;
        Seen seen;
        if (kind == QLatin1String("extraction")) {
            const auto progress = dialogs.beginProgress(&form, 10000, 1234567890);
            progress->advance({1, 10}, {1, 10});
            QProgressDialog* dialog = shownProgress(form);
            QVERIFY(dialog);
            seen = look(*dialog, [&] {
                QTest::qWait(110);
                progress->advance({9999, 1234567000}, {9999, 1234567000});
                QCOMPARE(dialog->labelText(),
                         QStringLiteral("Saved 9999 of 10000 files, 1234567000 of 1234567890 "
                                        "bytes"));
            });
        } else if (kind == QLatin1String("writing")) {
            const auto writing = dialogs.beginWriting(&form, QStringLiteral("/games/BUNDLE.000"));
            QTRY_VERIFY(shownProgress(form));
            seen = look(*shownProgress(form), [&] { writing->tick(); });
        } else if (kind == QLatin1String("job")) {
            BackgroundJob job(&form, label, EndlessWork{done}, [](std::exception_ptr) {});
            QTRY_VERIFY(shownProgress(form));
            seen = look(*shownProgress(form), [] {});
            done = true;
        } else {
            QTimer::singleShot(0, &form, [&] {
                const auto end = qScopeGuard([&] { done = true; });
                QTRY_VERIFY(shownProgress(form));
                seen = look(*shownProgress(form), [] {});
            });
            runInBackground(&form, label, EndlessWork{done});
        }

        QCOMPARE(seen.title, QStringLiteral("Tarnvik 1.0"));
        QCOMPARE(seen.later, seen.whenShown);
        QVERIFY(!seen.enterCancelled);
        QVERIFY(seen.escapeCancelled);
    }
};

TARNVIK_WINDOW_TEST_MAIN(ProgressDialogTest)

#include "ProgressDialogTest.moc"
