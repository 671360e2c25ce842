/*
 * Runs the main window on Qt's own file dialogs and message boxes, answers them with key presses
 * and clicks, and checks what they showed, the tree read and the files written. A test queues
 * steps on a DialogScript and then calls a menu handler, which returns once its dialogs are
 * answered; so the steps must be queued first, and what they noted is read afterwards. Failures
 * inside the steps are collected in faults(), which the tests compare with an empty list.
 * RealWindow and SaveWindow set the scene, and main gives the process a home folder of its own
 * before Qt starts.
 */
#include "DialogScript.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "QtDialogProvider.h"
#include "QtPath.h"
#include "UnitMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/FolderEntries.h"
#include "fixture/TempDir.h"
#include "fixture/TreeListing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Lines = std::vector<std::string>;
using Files = FolderEntries;

// In the order of the filter list. Positions count from 1 and this list from 0, so position 2 is
// OpenFilterTexts[1].
const QStringList OpenFilterTexts = {"Bundle file (Bundle.00?)", "Data file (*.dat)",
                                     "Any file (*.*)"};

// A folder with a file of three bytes and a file of two beside it. In the tree listings they stand
// at 66090 and 66093, the second right after the first.
std::string smallBundle() {
    return bundleWithFiles({{"\\data\\a.bin", "abc"}, {"\\top.bin", "xy"}});
}

// One file of four bytes, listed as "f 4@8": its contents begin at offset 8.
std::string smallDataFile() {
    return dataFileWithFiles({{"f", "four"}});
}

// What the open dialog showed, and what was chosen in it.
struct OpenDialogSeen {
    // The texts of the filter list from top to bottom.
    QStringList filters;
    // The filter shown before the step touches the list, which tells what the window remembered
    // from the dialog before.
    QString filterAtStart;
};

// Chooses `path` in an open or save dialog of Qt's own as the user does:
// the filter by the keyboard in its list, from the top (0 leaves the one
// shown), the file name typed, then Enter.
DialogScript::Step chooseFile(const QString& path, int filterPosition = 0,
                              OpenDialogSeen* seen = nullptr) {
    // The step runs after chooseFile has returned, so path and position are captured by value.
    // `seen` is copied as a pointer and has to outlive the step.
    return [=](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        // A failed check in a step leaves the step alone, not the test function, which goes on
        // after the handler returns.
        QVERIFY2(dialog, widget.metaObject()->className());
        // These are object names inside Qt's own widget dialog. A native dialog has no such
        // children, which is why main turns native dialogs off.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(types && name);
        // Noted before any key is typed, as the keys below change the current filter.
        if (seen) {
            for (int i = 0; i < types->count(); ++i)
                seen->filters.push_back(types->itemText(i));
            seen->filterAtStart = types->currentText();
        }
        // Home goes to the first filter, then one Down less than the position leads to the one
        // wanted: position 3 takes two. Starting from the top makes the result independent of the
        // filter shown at first.
        if (filterPosition > 0) {
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Home);
            for (int i = 1; i < filterPosition; ++i)
                QTest::keyClick(types, Qt::Key_Down);
        }
        // The name goes in after the filter is chosen, and Enter typed in its field accepts the
        // dialog with both.
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// Makes no check of the widget's type, so it serves for file and folder dialogs alike.
DialogScript::Step cancel() {
    return [](QWidget& widget) { QTest::keyClick(&widget, Qt::Key_Escape); };
}

// The text has to match with its ampersand, as in "&Skip". Null means that the box has no such
// button, which answerBox reports with the name it looked for.
QAbstractButton* buttonNamed(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// A message box's title, icon and text, and a click on one of its buttons.
struct BoxSeen {
    // The fields are in the order in which answerBox fills them by aggregate assignment, so a new
    // field has to be added there at the same place.
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    // Stays empty when the box has no default button.
    QString defaultButton;
};

// `button` is read in three ways: a single character is typed as a key, "Escape" and "Return"
// press those keys, and any other text names the button to click. Like chooseFile, it keeps a copy
// of its arguments, and `seen` must live until the step has run.
DialogScript::Step answerBox(const QString& button, BoxSeen* seen = nullptr,
                             std::function<void()> meanwhile = {}) {
    return [=](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        QVERIFY2(box, widget.metaObject()->className());
        // The box is read first, since it may be gone once it is answered.
        if (seen)
            *seen = {box->windowTitle(), box->icon(), box->text(),
                     box->defaultButton() ? box->defaultButton()->text() : QString()};
        // Runs while the box is still open, so that a test can measure it, look at the window
        // behind it or let time pass.
        if (meanwhile)
            meanwhile();
        // A letter alone is the key that chooses a button by its mnemonic.
        if (button.size() == 1) {
            QTest::keyClick(box, button.front().toLatin1());
            return;
        }
        if (button == QLatin1String("Escape") || button == QLatin1String("Return")) {
            // Return takes the default button, so a test that answers with it also depends on
            // which button is the default.
            QTest::keyClick(box,
                            button == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        // Found by its text and clicked with the mouse, so a button that is missing fails the step
        // instead of leaving the box with a wrong answer.
        QAbstractButton* target = buttonNamed(*box, button);
        QVERIFY2(target, qPrintable(button));
        QTest::mouseClick(target, Qt::LeftButton);
    };
}

// The main window on the real dialogs, past its logo screen.
struct RealWindow {
    // The delay is how long work goes on before its progress shows: with 0ms it shows at once, and
    // the default of one second keeps it out of the quick tests. The click on the form takes the
    // window past the logo screen.
    explicit RealWindow(std::chrono::milliseconds progressDelay = 1s) : dialogs(progressDelay) {
        form.show();
        form.FormClick();
    }
    // One line for each node, indented by depth: a folder ends in a slash, a file is followed by
    // size@offset, as in "  g 5@8".
    Lines tree() const { return treeListing(form.archive().tree()); }
    // Selects these rows of the root's list.
    void selectRows(const QList<int>& rows) {
        // Making the root current fills the list with its rows, so it has to come before they are
        // selected.
        form.treeView()->selectionModel()->setCurrentIndex(form.treeModel()->rootIndex(),
                                                           QItemSelectionModel::ClearAndSelect);
        // Each row is added to the selection without clearing it, so that several can be selected
        // together.
        for (const int row : rows)
            form.listSelection()->select(form.listModel()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Declared before the form, which takes a reference to it: it is built first and destroyed
    // last.
    QtDialogProvider dialogs;
    TFormMain form{dialogs};
};

// A window with a Data file of three files open, and an output folder.
struct SaveWindow : RealWindow {
    // The members below are ready when this body runs, so the archive can be written at once. It
    // is opened as a user would, with filter 2 for a Data file. The three files hold 4, 1 and 2
    // bytes, the 7 bytes the progress test counts.
    explicit SaveWindow(std::chrono::milliseconds progressDelay = 1s) : RealWindow(progressDelay) {
        const fs::path file = archiveDir / "X.DAT";
        writeFile(file, dataFileWithFiles({{"a.bin", "AAAA"}, {"b.bin", "B"}, {"c.bin", "CC"}}));
        DialogScript script;
        script.then(chooseFile(qPath(file), 2));
        form.miOpen1Click();
        // The output folder starts empty and apart from the archive, so a listing of it has just
        // what the test and the window wrote.
        fs::create_directory(out);
        selectRows({0, 1, 2});
    }

    // `out` is derived from `outer`, so `outer` has to stay declared before it.
    TempDir archiveDir;
    TempDir outer;
    fs::path out = outer / "out";
};

// Notes every progress dialog that shows.
class ProgressWatcher : public QObject {
public:
    // A filter on the application object sees the events of the objects in the main thread, so
    // dialogs are caught without knowing who creates them.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    ProgressWatcher(const ProgressWatcher&) = delete;
    ProgressWatcher& operator=(const ProgressWatcher&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Counts show events, so a dialog shown again counts again; the test that uses this
        // expects none.
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
            ++shown;
        // False lets the event go on to its receiver, so that watching changes nothing.
        return false;
    }

    int shown = 0;
};

} // namespace

// The window on Qt's own file dialogs and message boxes, driven as the user
// drives them.
class QtDialogsTest : public QObject {
    Q_OBJECT

public:
    // Needs the home folder made by main, so the object is built there and not by one of Qt's test
    // main macros.
    explicit QtDialogsTest(QString home) : home_(std::move(home)) {}

private slots:
    // With its patterns hidden Qt's own dialog reports an entry's
    // description; other dialogs report the whole entry.
    void filterPosition_data() {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<int>("position");
        QTest::newRow("Bundle, whole") << "Bundle file (Bundle.00?) (BUNDLE.00?)" << 1;
        QTest::newRow("Bundle, description") << "Bundle file (Bundle.00?)" << 1;
        QTest::newRow("Data file, whole") << "Data file (*.dat) (*.DAT)" << 2;
        QTest::newRow("Data file, description") << "Data file (*.dat)" << 2;
        QTest::newRow("Any file, whole") << "Any file (*.*) (*)" << 3;
        QTest::newRow("Any file, description") << "Any file (*.*)" << 3;
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("another filter") << "Images (*.png)" << 0;
        QTest::newRow("a pattern alone") << "*.DAT" << 0;
    }

    void filterPosition() {
        QFETCH(QString, reported);
        QFETCH(int, position);
        RealWindow window;
        // Qualified because the test slot of the same name hides the function here. No position
        // found is turned into 0, a number no filter has, as positions start at 1.
        QCOMPARE(tarnvik::ui::filterPosition(window.form.openDialogSettings().filter, reported)
                     .value_or(0),
                 position);
    }

    void openDialogFilterDecidesReader_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("bundleBytes");
        QTest::addColumn<Lines>("tree");
        // The file name, the bytes and the filter vary separately in these rows: the filter alone
        // picks the reader, so a Data file called BUNDLE.000 is read as a Data file with filter 2.
        QTest::newRow("Bundle file")
            << 1 << "BUNDLE.000" << true
            << Lines{"BUNDLE.000/", "  data/", "    a.bin 3@66090", "  top.bin 2@66093"};
        QTest::newRow("Data file") << 2 << "X.DAT" << false << Lines{"X.DAT/", "  f 4@8"};
        QTest::newRow("Data file named like a Bundle")
            << 2 << "BUNDLE.000" << false << Lines{"BUNDLE.000/", "  f 4@8"};
        // Any file has no reader, so the tree of a fresh window stays empty.
        QTest::newRow("Any file") << 3 << "X.DAT" << false << Lines{};
    }

    void openDialogFilterDecidesReader() {
        QFETCH(int, filter);
        QFETCH(QString, fileName);
        QFETCH(bool, bundleBytes);
        QFETCH(Lines, tree);
        TempDir dir;
        const fs::path file = dir / fileName.toStdString();
        writeFile(file, bundleBytes ? smallBundle() : smallDataFile());
        RealWindow window;
        // Clicked before a file is opened, so that the check at the end, that no logo screen is
        // shown, covers a window coming from About.
        window.form.miAbout1Click();
        OpenDialogSeen seen;
        DialogScript script;
        script.then(chooseFile(qPath(file), filter, &seen));
        window.form.miOpen1Click();

        // Checked first, because a step that failed would explain any difference found below.
        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(seen.filters, OpenFilterTexts);
        QCOMPARE(seen.filterAtStart, OpenFilterTexts[0]);
        QCOMPARE(window.tree(), tree);
        // The settings keep the position counted from 1, the same number that chooseFile was
        // given.
        QCOMPARE(window.form.openDialogSettings().filterIndex, filter);
        QVERIFY(!window.form.logoScreenShown());
    }

    // The next File > Open... starts on the filter last left selected, and
    // choosing a file without touching it runs that filter's reader again.
    void openDialogRemembersTheFilter() {
        TempDir dir;
        writeFile(dir / "X.DAT", smallDataFile());
        writeFile(dir / "Y.DAT", dataFileWithFiles({{"g", "five!"}}));
        RealWindow window;
        OpenDialogSeen first;
        OpenDialogSeen second;
        OpenDialogSeen third;
        OpenDialogSeen fourth;
        DialogScript script;
        // Four dialogs in a row: Data file is chosen, then left as it is, then changed to Any
        // file, and the last dialog is cancelled.
        script.then(chooseFile(qPath(dir / "X.DAT"), 2, &first))
            .then(chooseFile(qPath(dir / "Y.DAT"), 0, &second))
            .then(chooseFile(qPath(dir / "X.DAT"), 3, &third))
            .then(cancel());
        window.form.miOpen1Click();
        window.form.miOpen1Click();
        // Y.DAT was chosen without touching the filter, so it is read as a Data file because of
        // the dialog before it.
        QCOMPARE(window.tree(), (Lines{"Y.DAT/", "  g 5@8"}));
        // Any file reads nothing: the Data file shown stays, its root expanded.
        window.form.treeView()->collapse(window.form.treeModel()->rootIndex());
        window.form.miOpen1Click();
        QCOMPARE(window.tree(), (Lines{"Y.DAT/", "  g 5@8"}));
        // The root was collapsed just before this dialog, so it is the dialog's choice of Any file
        // that expanded it again, although nothing was read.
        QVERIFY(window.form.treeView()->isExpanded(window.form.treeModel()->rootIndex()));
        window.form.miOpen1Click();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(first.filterAtStart, OpenFilterTexts[0]);
        QCOMPARE(second.filterAtStart, OpenFilterTexts[1]);
        // The third dialog still starts on Data file; its own choice of Any file shows up
        // afterwards in filterIndex.
        QCOMPARE(third.filterAtStart, OpenFilterTexts[1]);
        // A cancelled dialog changes nothing.
        QCOMPARE(window.form.openDialogSettings().filterIndex, 3);
        QCOMPARE(window.tree(), (Lines{"Y.DAT/", "  g 5@8"}));
    }

    // The save dialog proposes the first row's name and asks before
    // replacing the file confirmed; further rows that exist ask our question.
    void saveDialogAndReplaceQuestion_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        // `b` and `c` are what b.bin and c.bin hold at the end: "B" and "CC" come from the
        // archive, "old b" and "old c" were there before. One answer of the "all" kind settles
        // both files, so those rows have no second question.
        QTest::newRow("replace, then skip") << QStringList{"&Replace", "&Skip"} << "B"
                                            << "old c";
        QTest::newRow("replace all") << QStringList{"Replace &All"} << "B"
                                     << "CC";
        QTest::newRow("skip, then replace") << QStringList{"&Skip", "&Replace"} << "old b"
                                            << "CC";
        QTest::newRow("skip all, by its key") << QStringList{"K"} << "old b"
                                              << "old c";
        QTest::newRow("replace, then skip all") << QStringList{"&Replace", "K"} << "B"
                                                << "old c";
        // Cancel stops at the first question and leaves both files alone, but first.dat has been
        // written by then and stays, as the last check of the test expects.
        QTest::newRow("cancel") << QStringList{"Cancel"} << "old b"
                                << "old c";
        QTest::newRow("escape cancels") << QStringList{"Escape"} << "old b"
                                        << "old c";
    }

    void saveDialogAndReplaceQuestion() {
        QFETCH(QStringList, answers);
        QFETCH(QString, b);
        QFETCH(QString, c);
        SaveWindow window;
        writeFile(window.out / "first.dat", "old first");
        writeFile(window.out / "b.bin", "old b");
        writeFile(window.out / "c.bin", "old c");
        QString proposed;
        BoxSeen overwrite;
        BoxSeen question;
        DialogScript script;
        // The first step reads the proposed name and then calls the step made by chooseFile
        // directly on the same dialog, as a dialog gets one step from the script.
        script
            .then([&](QWidget& dialog) {
                proposed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                chooseFile(qPath(window.out / "first.dat"))(dialog);
            })
            .then(answerBox(QStringLiteral("&Yes"), &overwrite));
        // One box is expected for each answer. The first question alone is noted, being the one
        // about b.bin.
        for (qsizetype i = 0; i < answers.size(); ++i)
            script.then(answerBox(answers[i], i == 0 ? &question : nullptr));
        window.form.miSaveAs1Click();

        QCOMPARE(script.faults().join(QLatin1Char('\n')), QString());
        QCOMPARE(proposed, QStringLiteral("a.bin"));
        // This box and its wording are Qt's, so just the file name is looked for. The question
        // after it is the window's own and is compared in full.
        QVERIFY2(overwrite.text.contains(QLatin1String("first.dat")), qPrintable(overwrite.text));
        QCOMPARE(question.title, QStringLiteral("Tarnvik 1.0"));
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.text, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                    .arg(shownPath(window.out / "b.bin")));
        // With Skip as the default, a bare Return keeps the file that is there.
        QCOMPARE(question.defaultButton, QStringLiteral("&Skip"));
        // The name typed goes to the first row alone: first.dat gets the bytes of a.bin, and the
        // other rows are saved under their own names beside it.
        QCOMPARE(
            entriesIn(window.out),
            (Files{{"first.dat", "AAAA"}, {"b.bin", b.toStdString()}, {"c.bin", c.toStdString()}}));
    }

    void cancelledSaveDialogWritesNothing() {
        SaveWindow window;
        DialogScript script;
        script.then(cancel());
        window.form.miSaveAs1Click();
        QCOMPARE(script.faults(), QStringList());
        // The folder was empty before, so even an empty file created too early would show here.
        QCOMPARE(entriesIn(window.out), Files{});
    }

    // The box for an archive changed on disk: Reload, the default, reads it
    // again; Escape cancels. Nothing is saved either way.
    void changedArchiveBox_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("reloaded");
        // Return is typed rather than the button clicked, which also proves that Reload is the
        // default.
        QTest::newRow("Reload") << "Return" << true;
        QTest::newRow("Cancel") << "Escape" << false;
    }

    void changedArchiveBox() {
#ifdef _WIN32
        QSKIP("Windows keeps others from writing, renaming or removing an open archive");
#endif
        QFETCH(QString, answer);
        QFETCH(bool, reloaded);
        SaveWindow window;
        const fs::path archive = window.archiveDir / "X.DAT";
        // The new archive has the same names and sizes and differs in the bytes of a.bin alone, so
        // the change cannot be noticed by the length of the file. Renaming it over the old name
        // puts another file in its place in one step.
        writeFile(archive.string() + ".new",
                  dataFileWithFiles({{"a.bin", "BBBB"}, {"b.bin", "B"}, {"c.bin", "CC"}}));
        fs::rename(archive.string() + ".new", archive);
        BoxSeen seen;
        DialogScript script;
        // The script has the warning alone and no save dialog: the change has to be noticed before
        // a name is asked for.
        script.then(answerBox(answer, &seen));
        window.form.miSaveAs1Click();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.text,
                 QStringLiteral("%1 has changed on disk since it was opened; nothing was read.")
                     .arg(qPath(archive)));
        QCOMPARE(seen.defaultButton, QStringLiteral("&Reload"));
        // Reload reads the new file, so archive and disk agree again; after Cancel the window
        // still has the old one and the two differ. The reload may finish after the handler
        // returns, hence the wait.
        QTRY_COMPARE(window.form.archive().unchangedOnDisk(), reloaded);
        QCOMPARE(entriesIn(window.out), Files{});
    }

    void messageBoxes_data() {
        QTest::addColumn<bool>("incomplete");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::newRow("error") << false << int(QMessageBox::Critical)
                               << "Cannot open file %1.\nNot a regular file.";
        // Here the archive opens with what could be read, so the box is a warning and not an
        // error. The image below has two records but a count of 5, which gives the numbers in the
        // text.
        QTest::newRow("warning") << true << int(QMessageBox::Warning)
                                 << "The directory of %1 ends early: only 2 of 5 records could "
                                    "be read.";
    }

    void messageBoxes() {
        QFETCH(bool, incomplete);
        QFETCH(int, icon);
        QFETCH(QString, text);
        TempDir dir;
        const fs::path file = dir / "BUNDLE.000";
        // A pipe is there to choose but no archive to open.
        if (incomplete)
            writeFile(file,
                      bundleImage({{"\\a.bin", 1, 1}, {"\\b.bin", 2, 2}}, 0, std::uint16_t{5}));
        else
#ifdef _WIN32
            QSKIP("Windows has no fifos");
#else
            // This single statement is the body of the else above, as is the skip on Windows, so a
            // second one would run for both rows.
            QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
#endif
        RealWindow window;
        BoxSeen seen;
        DialogScript script;
        script.then(chooseFile(qPath(file), 1)).then(answerBox(QStringLiteral("Return"), &seen));
        window.form.miOpen1Click();
        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(seen.title, QStringLiteral("Tarnvik 1.0"));
        // Compared as a number because the data column holds an int.
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.text, text.arg(QDir::toNativeSeparators(qPath(file))));
    }

    // A message taller than two thirds of the screen, as the summary of an
    // extraction where many files were renamed or failed, scrolls within that
    // height; the box keeps its whole text and its button on the screen.
    void tallMessagesScrollWithinTwoThirdsOfTheScreen_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a few lines") << 3 << false;
        QTest::newRow("more than fit") << 300 << true;
    }

    void tallMessagesScrollWithinTwoThirdsOfTheScreen() {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("/home/user/out/level%1/part.bin: No space left on device")
                        .arg(i);
        RealWindow window;
        BoxSeen seen;
        int height = 0;
        // Stays at -1 if the step never gets to measure; a box without a scroll area gives 0.
        int scrollRange = -1;
        DialogScript script;
        script.then(answerBox(QStringLiteral("Return"), &seen, [&] {
            // Size and scroll range are taken while the box is open, as they cannot be read after
            // it is answered.
            const auto boxes = window.form.findChildren<QMessageBox*>();
            QCOMPARE(boxes.size(), 1);
            height = boxes.front()->geometry().height();
            const auto* area = boxes.front()->findChild<QScrollArea*>();
            scrollRange = area ? area->verticalScrollBar()->maximum() : 0;
        }));
        // Called on the provider directly, as no archive is needed to get a long message. It
        // returns when the box has been answered.
        window.dialogs.showInformation(&window.form, text.join(QLatin1Char('\n')));

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(seen.text, text.join(QLatin1Char('\n')));
        QCOMPARE(seen.icon, QMessageBox::Information);
        // For an available height of 900 the box may be 600 high at most. The height is shown if
        // the check fails.
        QVERIFY2(height <= window.form.screen()->availableGeometry().height() * 2 / 3,
                 qPrintable(QString::number(height)));
        // A scroll bar whose maximum is above 0 has something to scroll to, so a scroll area that
        // fits its text counts as not scrolling.
        QCOMPARE(scrollRange > 0, scrolls);
    }

    // Shown at once here: the progress sits centred on the window, wholly on
    // the screen, counts only the files written, and the list keeps painting
    // while the question is up.
    void progressSitsOnTheWindowAndCountsWrittenFiles() {
        // Without a delay the progress is already up when the second question is asked, where the
        // step looks at it.
        SaveWindow window(0ms);
        writeFile(window.out / "b.bin", "old b");
        writeFile(window.out / "c.bin", "old c");
        QString label;
        QRect progressFrame;
        QRect progressArea;
        bool listPaints = false;
        DialogScript script;
        // first.dat does not exist yet, so Qt asks nothing and the two boxes are the questions
        // about b.bin and c.bin.
        script.then(chooseFile(qPath(window.out / "first.dat")))
            .then(answerBox(QStringLiteral("&Skip")))
            .then(answerBox(QStringLiteral("&Replace"), nullptr, [&] {
                // Looked up while the question about c.bin is open; when the save is over the
                // progress is gone, as the last check wants.
                const auto progress = window.form.findChildren<QProgressDialog*>();
                QCOMPARE(progress.size(), 1);
                QVERIFY(progress.front()->isVisible());
                label = progress.front()->labelText();
                // The frame, with title bar and borders, has to fit on the screen, while the inner
                // area is what gets centred on the window's own.
                progressFrame = progress.front()->frameGeometry();
                progressArea = progress.front()->geometry();
                listPaints = window.form.reportView()->updatesEnabled() &&
                             window.form.treeView()->updatesEnabled();
            }));
        window.form.miSaveAs1Click();

        QCOMPARE(script.faults(), QStringList());
        // At the question about c.bin just a.bin is written, 1 file and 4 bytes. The skipped b.bin
        // is not counted, but the totals still include it: 3 files and 4 + 1 + 2 = 7 bytes.
        QCOMPARE(label, QStringLiteral("Saved 1 of 3 files, 4 of 7 bytes"));
        // One pixel is allowed for rounding, as odd and even sizes have no exact common centre.
        QVERIFY((progressArea.center() - window.form.geometry().center()).manhattanLength() <= 1);
        QVERIFY(window.form.screen()->availableGeometry().contains(progressFrame));
        QVERIFY(listPaints);
        QCOMPARE(entriesIn(window.out),
                 (Files{{"first.dat", "AAAA"}, {"b.bin", "old b"}, {"c.bin", "CC"}}));
        QVERIFY(window.form.findChildren<QProgressDialog*>().isEmpty());
    }

    // The bar weighs files and bytes alike, so that it moves through
    // thousands of small files after one big one; between repaints at least
    // 100 ms pass, however many files are written meanwhile.
    void progressCountsFilesAndBytesAndRepaintsAtMostEvery100ms() {
        RealWindow window(0ms);
        const std::unique_ptr<ExtractionProgress> progress =
            window.dialogs.beginProgress(&window.form, 100, 1000);
        // The first pair moves the bar and the second makes the label, as the last call here
        // shows. The bar is the mean of both shares: (1/100 + 990/1000) / 2 = 0.5.
        progress->advance({1, 990}, {1, 990});
        const auto dialogs = window.form.findChildren<QProgressDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QProgressDialog& dialog = *dialogs.front();
        QVERIFY(dialog.isVisible());
        // Scaled to thousandths, so the check does not depend on the maximum the bar uses.
        QCOMPARE(dialog.value() * 1000 / dialog.maximum(), 500);
        QCOMPARE(dialog.labelText(), QStringLiteral("Saved 1 of 100 files, 990 of 1000 bytes"));
        progress->advance({50, 995}, {50, 995});
        // The new counts would give (0.5 + 0.995) / 2, or 747 thousandths, but they come too soon
        // after the last repaint, so the bar stays at 500.
        QCOMPARE(dialog.value() * 1000 / dialog.maximum(), 500);
        QTest::qWait(110);
        progress->advance({60, 996}, {59, 995});
        // After the wait the bar follows the first pair: (0.60 + 0.996) / 2 = 0.798. The second
        // pair would give 792, and it is the one the label shows.
        QCOMPARE(dialog.value() * 1000 / dialog.maximum(), 798);
        QCOMPARE(dialog.labelText(), QStringLiteral("Saved 59 of 100 files, 995 of 1000 bytes"));
    }

    // A question answered slowly is the user's time, not the extraction's:
    // the few files written take far less than the delay.
    void timeOnQuestionsDoesNotShowTheProgress() {
        // The question stays open for 600 ms, twice the delay, so the progress would show if that
        // time were counted.
        SaveWindow window(300ms);
        writeFile(window.out / "b.bin", "old b");
        ProgressWatcher watcher;
        DialogScript script;
        // Only b.bin exists already, so there is one question, and c.bin is written without
        // asking.
        script.then(chooseFile(qPath(window.out / "first.dat")))
            .then(answerBox(QStringLiteral("&Replace"), nullptr, [] { QTest::qWait(600); }));
        window.form.miSaveAs1Click();
        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(entriesIn(window.out),
                 (Files{{"first.dat", "AAAA"}, {"b.bin", "B"}, {"c.bin", "CC"}}));
        QCOMPARE(watcher.shown, 0);
    }

    // File > Extract... asks for a folder in Qt's own folder dialog, and
    // tells what it did in one information box.
    void extractIntoTheFolderChosen() {
        TempDir dir;
        writeFile(dir / "BUNDLE.000", smallBundle());
        const fs::path out = dir / "out";
        fs::create_directory(out);
        RealWindow window;
        DialogScript open;
        open.then(chooseFile(qPath(dir / "BUNDLE.000"), 1));
        window.form.miOpen1Click();
        QCOMPARE(open.faults(), QStringList());
        // With the root current, Extract takes the whole archive.
        window.form.treeView()->setCurrentIndex(window.form.treeModel()->rootIndex());

        QString title;
        // Starts as another mode than the one expected, so the comparison below cannot pass unless
        // the step has set it.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        BoxSeen summary;
        DialogScript script;
        script
            .then([&](QWidget& widget) {
                auto* dialog = qobject_cast<QFileDialog*>(&widget);
                QVERIFY2(dialog, widget.metaObject()->className());
                title = dialog->windowTitle();
                mode = dialog->fileMode();
                // The folder dialog has the same name field, so the folder is typed like a file;
                // the filter is left alone.
                chooseFile(qPath(out))(widget);
            })
            .then(answerBox(QStringLiteral("Return"), &summary));
        window.form.miExtract1Click();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(title, QStringLiteral("Extract to folder"));
        QCOMPARE(mode, QFileDialog::Directory);
        QCOMPARE(summary.icon, QMessageBox::Information);
        QCOMPARE(summary.title, QStringLiteral("Tarnvik 1.0"));
        QCOMPARE(
            summary.text,
            QStringLiteral("Extracted to %1:\n2 files written, 0 renamed, 0 skipped, 0 failed.")
                .arg(shownPath(out)));
        // The listing does not go into folders and marks them "<folder>", so a.bin is read
        // separately below.
        QCOMPARE(entriesIn(out), (Files{{"data", "<folder>"}, {"top.bin", "xy"}}));
        QCOMPARE(readFile(out / "data" / "a.bin"), std::string("abc"));
    }

    void cancelledFolderDialogWritesNothing() {
        TempDir dir;
        writeFile(dir / "BUNDLE.000", smallBundle());
        RealWindow window;
        DialogScript open;
        open.then(chooseFile(qPath(dir / "BUNDLE.000"), 1));
        window.form.miOpen1Click();
        // Taken after the archive is opened, so that the comparison covers the cancelled
        // extraction alone.
        const Files before = entriesIn(dir.path());
        DialogScript script;
        script.then(cancel());
        window.form.miExtract1Click();
        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(entriesIn(dir.path()), before);
    }

    // The dialogs ran in every test above, under a home folder of this
    // process's own: none of them left anything in the user's settings.
    void dialogsKeepNoStateOnDisk() {
        // Qt Test runs the slots in the order of their declaration, so this one has to stay the
        // last to cover the others.
        TempDir dir;
        writeFile(dir / "X.DAT", smallDataFile());
        {
            // The window lives in a block of its own, so anything it or its dialogs save on
            // destruction is on disk before the folders are looked at.
            RealWindow window;
            DialogScript script;
            script.then(chooseFile(qPath(dir / "X.DAT"), 2));
            window.form.miOpen1Click();
            QCOMPARE(script.faults(), QStringList());
        }
        const QDir home(home_);
        // Hidden entries are listed too, so a settings file whose name starts with a dot would be
        // found.
        QCOMPARE(QDir(home.filePath(QStringLiteral("config")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // A component that ignored XDG_CONFIG_HOME would write below HOME here.
        QVERIFY(!home.exists(QStringLiteral(".config")));
    }

private:
    // The path of the temporary home; the folder itself is owned by main and outlives the tests.
    QString home_;
};

// The dialogs run with a home folder and a settings folder of their own,
// which the last test looks into.
int main(int argc, char** argv) {
    // Declared before the application, so it is removed after the application has been destroyed
    // and can no longer write into it.
    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkdir(QStringLiteral("config")))
        return 1;
    // Set before the application is created, so that neither it nor the dialogs can look up the
    // user's real folders first.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    // Makes Qt use its widget dialogs, whose child widgets the steps search for by name.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    // Fixes the default locale, so that what Qt formats with it does not vary with the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QtDialogsTest test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "QtDialogsTest.moc"
