#include "CompareCommand.h"
#include "DialogScript.h"
#include "DialogSteps.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "MaxBundle.h"
#include "PropertiesDialog.h"
#include "QtDialogProvider.h"
#include "UnitMain.h"
#include "WindowTestMain.h"
#include "archive/EntryHash.h"
#include "archive/Sha256.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

QString qPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// One file of each kind of change, and one the same, between here and there.
const std::vector<StoredFile> Here{{"\\same.txt", "same"},
                                   {"\\gone.txt", "only here"},
                                   {"\\data\\changed.txt", "old bytes"},
                                   {"\\data\\old\\moved.bin", "moved bytes"}};
const std::vector<StoredFile> There{{"\\same.txt", "same"},
                                    {"\\data\\changed.txt", "new bytes!"},
                                    {"\\data\\added.txt", "only there"},
                                    {"\\fresh\\deep\\x.txt", "new folder"},
                                    {"\\moved\\moved.bin", "moved bytes"}};

std::string sha256Of(const std::string& bytes) {
    Sha256Digest digest;
    digest.update(bytes.data(), bytes.size());
    return toHex(digest.finish());
}

// Chooses `path` in Qt's own open dialog as the user does: the filter by
// the keyboard in its list, from the top, the file name typed, then Enter.
DialogScript::Step chooseWithFilter(const QString& path, int filterPosition = 1) {
    return [=](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        QVERIFY2(dialog, widget.metaObject()->className());
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(types && name);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Home);
        for (int i = 1; i < filterPosition; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// The main window on the real dialogs with `archive` open; menu items are
// chosen by the keyboard, as the user would: the menu opened, then the
// item's letter.
struct Window {
    explicit Window(const fs::path& archive) {
        form.show();
        form.FormClick();
        form.openArchiveFile(qPath(archive));
        selectFolder({});
    }
    void chooseItem(const char* menuName, Qt::Key letter) {
        auto* menu = form.menuBar()->findChild<QMenu*>(QLatin1String(menuName));
        QVERIFY(menu);
        menu->popup(form.mapToGlobal(QPoint(0, 0)));
        QTest::keyClick(menu, letter);
    }
    void compareWith(const fs::path& other, int filterPosition = 1) {
        DialogScript script;
        script.then(chooseWithFilter(qPath(other), filterPosition));
        chooseItem("miFile1", Qt::Key_W);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
    }
    CompareCommand& command() { return *form.findChild<CompareCommand*>(); }
    void waitForComparison() { QTRY_VERIFY_WITH_TIMEOUT(!command().running(), 60000); }
    QString counts() const {
        const auto* label = form.findChild<QLabel*>(QStringLiteral("ComparisonCounts"));
        return label ? label->text() : QString();
    }
    // Each row as "name: change".
    QStringList changes() const {
        QStringList rows;
        const EntryListModel& list = *form.listModel();
        const int column = list.changeColumn();
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.index(row, EntryListModel::NameColumn).data().toString() + ": " +
                        (column < 0 ? QString() : list.index(row, column).data().toString());
        return rows;
    }
    QModelIndex treeNode(const QStringList& names) const {
        QModelIndex node = form.treeModel()->rootIndex();
        for (const QString& name : names) {
            const QAbstractItemModel& tree = *form.treeModel();
            QModelIndex child;
            for (int row = 0; row < tree.rowCount(node); ++row)
                if (tree.index(row, 0, node).data().toString() == name)
                    child = tree.index(row, 0, node);
            node = child;
        }
        return node;
    }
    void selectFolder(const QStringList& names) {
        const QModelIndex node = treeNode(names);
        QVERIFY2(node.isValid(), qPrintable(names.join('/')));
        form.treeView()->setCurrentIndex(node);
    }

    TempDir dir;
    QtDialogProvider dialogs;
    TFormMain form{dialogs};
};

struct Archives {
    Archives() {
        writeFile(here, bundleWithFiles(Here));
        fs::create_directories(there.parent_path());
        writeFile(there, bundleWithFiles(There));
    }
    TempDir dir;
    fs::path here = dir / "BUNDLE.000";
    fs::path there = dir / "OTHER" / "BUNDLE.000";
};

} // namespace

class CompareTest : public QObject {
    Q_OBJECT

private slots:
    void eachChangeIsShownInWordsAndColour() {
        Archives archives;
        Window window(archives.here);
        window.compareWith(archives.there);
        window.waitForComparison();

        QCOMPARE(window.changes(),
                 (QStringList{"same.txt: ", "gone.txt: only in this archive", "data: holds changes",
                              "fresh/deep/x.txt: only in the other archive"}));
        QCOMPARE(window.counts(),
                 QStringLiteral("Changed: 1, only here: 1, only in BUNDLE.000: 2, moved: 1"));
        const EntryListModel& list = *window.form.listModel();
        QCOMPARE(list.headerData(list.changeColumn(), Qt::Horizontal).toString(), "Change");
        QVERIFY(list.index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!list.index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(list.index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
                 "only in this archive");
        // A file only the other archive holds is shown, never chosen.
        QVERIFY(!(list.flags(list.index(3, 0)) & Qt::ItemIsSelectable));
        QCOMPARE(list.index(3, EntryListModel::SizeColumn).data().toString(), "10");

        window.selectFolder({"data"});
        QCOMPARE(window.changes(), (QStringList{"changed.txt: changed", "old: holds changes",
                                                "added.txt: only in the other archive"}));
        window.selectFolder({"data", "old"});
        QCOMPARE(window.changes(), (QStringList{"moved.bin: moved to moved/moved.bin"}));

        // The tree marks the folders that hold changes, in bold and in words.
        const QModelIndex data = window.treeNode({"data"});
        QVERIFY(data.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(data.data(Qt::AccessibleDescriptionRole).toString(), "holds changes");
    }

    void eitherKindIsComparedWithTheOther() {
        TempDir dir;
        writeFile(dir / "BUNDLE.000", bundleWithFiles({{"\\a.txt", "one"}, {"\\b.txt", "two"}}));
        writeFile(dir / "X.DAT", dataFileWithFiles({{"a.txt", "one"}, {"b.txt", "2"}}));
        Window window(dir / "BUNDLE.000");
        window.compareWith(dir / "X.DAT", 2);
        window.waitForComparison();
        QCOMPARE(window.changes(), (QStringList{"a.txt: ", "b.txt: changed"}));
        QCOMPARE(window.counts(),
                 QStringLiteral("Changed: 1, only here: 0, only in X.DAT: 0, moved: 0"));
    }

    // The open dialog of File > Open, its filter at the open archive's kind.
    void theDialogStartsAtTheOpenArchivesKind() {
        TempDir dir;
        writeFile(dir / "X.DAT", dataFileWithFiles({{"a.txt", "one"}}));
        Window window(dir / "X.DAT");
        QStringList filters;
        QString shown;
        DialogScript script;
        script.then([&](QWidget& widget) {
            auto* types = widget.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            for (int i = 0; i < types->count(); ++i)
                filters << types->itemText(i);
            shown = types->currentText();
            QTest::keyClick(&widget, Qt::Key_Escape);
        });
        window.chooseItem("miFile1", Qt::Key_W);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        QCOMPARE(filters,
                 (QStringList{"Bundle file (Bundle.00?)", "Data file (*.dat)", "Any file (*.*)"}));
        QCOMPARE(shown, QStringLiteral("Data file (*.dat)"));
        QVERIFY(!window.command().running());
    }

    void onlyChangesHidesTheRest() {
        Archives archives;
        Window window(archives.here);
        auto* onlyChanges = window.form.findChild<QAction*>(QStringLiteral("miOnlyChanges1"));
        QVERIFY(onlyChanges && !onlyChanges->isEnabled());
        window.compareWith(archives.there);
        window.waitForComparison();
        QVERIFY(onlyChanges->isEnabled());

        window.chooseItem("miView1", Qt::Key_C);
        QVERIFY(onlyChanges->isChecked());
        QCOMPARE(window.changes(),
                 (QStringList{"gone.txt: only in this archive", "data: holds changes",
                              "fresh/deep/x.txt: only in the other archive"}));
        window.chooseItem("miView1", Qt::Key_C);
        QVERIFY(!onlyChanges->isChecked());
        QCOMPARE(window.changes().size(), 4);
    }

    void propertiesOfAChangedEntryShowBothHashes() {
        Archives archives;
        Window window(archives.here);
        window.compareWith(archives.there);
        window.waitForComparison();
        window.selectFolder({"data"});
        const auto row = static_cast<int>(window.changes().indexOf("changed.txt: changed"));
        QVERIFY(row >= 0);

        const std::unique_ptr<QMenu> menu =
            window.form.listRowMenu(window.form.listModel()->index(row, 0));
        QVERIFY(menu);
        const auto items = menu->actions();
        const auto properties = std::find_if(items.begin(), items.end(), [](QAction* item) {
            return item->text().startsWith(QStringLiteral("P"));
        });
        QVERIFY(properties != items.end());
        (*properties)->trigger();
        auto* dialog = window.form.findChild<PropertiesDialog*>();
        QVERIFY(dialog);
        const auto field = [&](const char* name) {
            const auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
            return edit ? edit->text() : QStringLiteral("<none>");
        };
        QCOMPARE(field("SHA-256 here"), QString::fromStdString(sha256Of("old bytes")));
        QCOMPARE(field("SHA-256 in the other archive"),
                 QString::fromStdString(sha256Of("new bytes!")));
        // The two, and no third to compute that would say the first again.
        QStringList hashes;
        for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->accessibleName().startsWith(QLatin1String("SHA-256")))
                hashes << edit->accessibleName();
        QCOMPARE(hashes, (QStringList{"SHA-256 here", "SHA-256 in the other archive"}));
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("ComputeButton"))->isVisible());
        dialog->close();
    }

    void anArchiveComparedWithItselfHasNoChanges() {
        Archives archives;
        Window window(archives.here);
        window.compareWith(archives.here);
        window.waitForComparison();
        QCOMPARE(window.counts(), QStringLiteral("No changes from BUNDLE.000"));
        QCOMPARE(window.changes(), (QStringList{"same.txt: ", "gone.txt: ", "data: "}));
    }

    void aFileThatIsNoArchiveIsAMessageAndChangesNothing() {
        Archives archives;
        writeFile(archives.dir / "NOT.000", "this is not a Bundle at all");
        Window window(archives.here);
        const QStringList before = window.changes();
        QString message;
        bool progressGone = false;
        DialogScript script;
        script.then(chooseWithFilter(qPath(archives.dir / "NOT.000"))).then([&](QWidget& box) {
            // Left hidden, it would show itself over the message.
            progressGone =
                !window.form.findChild<QProgressDialog*>(QStringLiteral("BackgroundProgress"));
            readBox(message)(box);
        });
        window.chooseItem("miFile1", Qt::Key_W);
        QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 10000);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        QVERIFY2(message.startsWith("Cannot compare with "), qPrintable(message));
        QVERIFY(progressGone);
        QVERIFY2(message.contains("NOT.000"), qPrintable(message));
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.changes(), before);
        QCOMPARE(window.counts(), QString());
    }

    // Records the directory did not give would all read as only in the
    // other archive: no comparison, and a message.
    void aDirectoryThatEndsEarlyIsAMessage_data() {
        QTest::addColumn<bool>("hereEndsEarly");
        QTest::newRow("this archive") << true;
        QTest::newRow("the other archive") << false;
    }
    void aDirectoryThatEndsEarlyIsAMessage() {
        QFETCH(bool, hereEndsEarly);
        TempDir dir;
        const std::vector<BundleRecord> records{{"\\a.bin", 1, 1}, {"\\b.bin", 2, 2}};
        const std::string endsEarly = bundleImage(records, 0, std::uint16_t{5});
        writeFile(dir / "BUNDLE.000", hereEndsEarly ? endsEarly : bundleImage(records));
        fs::create_directories(dir / "OTHER");
        writeFile(dir / "OTHER" / "BUNDLE.000", hereEndsEarly ? bundleImage(records) : endsEarly);
        QString warning;
        DialogScript opening;
        if (hereEndsEarly)
            opening.then(readBox(warning));
        Window window(dir / "BUNDLE.000");
        QVERIFY2(opening.faults().isEmpty(), qPrintable(opening.faults().join('\n')));

        QString message;
        DialogScript script;
        script.then(chooseWithFilter(qPath(dir / "OTHER" / "BUNDLE.000"))).then(readBox(message));
        window.chooseItem("miFile1", Qt::Key_W);
        QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 10000);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        QVERIFY2(message.contains("ends early: only 2 of 5 records"), qPrintable(message));
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.counts(), QString());
    }

    // The largest Bundle against itself with one file changed: the window
    // answers while the comparison runs, and Cancel stops it with nothing
    // shown; run again, it finds the one change.
    void theLargestArchiveStaysResponsiveAndCancelStopsIt() {
        TempDir dir;
        std::vector<StoredFile> files = bench::maxBundleFiles();
        writeFile(dir / "BUNDLE.000", bundleWithFiles(files));
        files.back().content += "!";
        writeFile(dir / "OTHER.000", bundleWithFiles(files));
        Window window(dir / "BUNDLE.000");

        // Cancel at once, while the other archive is still being read.
        window.compareWith(dir / "OTHER.000");
        QVERIFY(window.command().running());
        auto* progress =
            window.form.findChild<QProgressDialog*>(QStringLiteral("BackgroundProgress"));
        QVERIFY(progress);
        QVERIFY(!progress->isModal());
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        window.waitForComparison();
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.counts(), QString());

        // Meanwhile the window goes on answering: events are handled and
        // the tree can be walked.
        window.compareWith(dir / "OTHER.000");
        int ticksWhileRunning = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (window.command().running())
                ++ticksWhileRunning;
        });
        ticker.start(0);
        const QModelIndex root = window.treeNode({});
        window.selectFolder({root.model()->index(0, 0, root).data().toString()});
        window.waitForComparison();
        QVERIFY(ticksWhileRunning > 0);
        QCOMPARE(window.counts(),
                 QStringLiteral("Changed: 1, only here: 0, only in OTHER.000: 0, moved: 0"));
    }

    // Opening another archive ends the comparison, under way or shown; so
    // does closing the window.
    void openingAnotherArchiveOrClosingEndsIt() {
        TempDir dir;
        const std::vector<StoredFile> files = bench::maxBundleFiles();
        writeFile(dir / "BUNDLE.000", bundleWithFiles(files));
        Archives archives;
        Window window(dir / "BUNDLE.000");
        window.compareWith(archives.there);
        QVERIFY(window.command().running());
        window.form.openArchiveFile(qPath(archives.here));
        QVERIFY(!window.command().running());
        QTest::qWait(50);
        QCOMPARE(window.form.listModel()->changeColumn(), -1);

        window.compareWith(archives.there);
        window.waitForComparison();
        QVERIFY(window.form.listModel()->changeColumn() >= 0);
        window.form.openArchiveFile(qPath(archives.there));
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.counts(), QString());
        QCOMPARE(window.form.treeModel()->rootIndex().data(Qt::FontRole), QVariant());

        window.form.openArchiveFile(qPath(dir / "BUNDLE.000"));
        window.compareWith(archives.here);
        QVERIFY(window.command().running());
        window.form.close();
        QVERIFY(!window.command().running());
    }
};

TARNVIK_WINDOW_TEST_MAIN(CompareTest)

#include "CompareTest.moc"
