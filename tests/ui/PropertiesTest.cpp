/*
 * Opens the Properties dialog through the context menus of list rows and tree nodes, then checks
 * its fields, its SHA-256 and how a hash under way copes with Cancel, a closed window or a
 * shortened file. A test writes an archive into the shared folder, opens it in a WindowFixture,
 * triggers the menu item and finds the dialog's parts by object name. A hash delivers its progress
 * and result while events are processed, so they are awaited with the QTRY macros, whereas what
 * must hold at once is checked with plain QVERIFY and QCOMPARE. One sparse archive of 4 GiB keeps
 * a hash running long enough to be interrupted.
 */
#include "EntryListModel.h"
#include "PropertiesDialog.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

// Known answers of SHA-256 (FIPS 180-2 and the empty message).
const QString AbcHash =
    QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
const QString EmptyHash =
    QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

// What bigBundle adds to an entry's end to get the length of its archive: an entry recorded at
// offset 0 has its bytes from 24 on.
constexpr std::uint32_t BundleDataBias = 24;

// Compares the whole text, so the mnemonic's ampersand belongs in `text`. Null means the menu has
// no such item; onlyFilesHaveProperties relies on that, while the other callers use the result
// unchecked and need the item to be there.
QAction* menuAction(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

// `name` is the object name of the line edit. It has to exist, as the pointer found is used
// without a check.
QString field(const PropertiesDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name)->text();
}

// The message beside the hash: empty after a hash that succeeded, otherwise the reason why there
// is none.
QString note(const PropertiesDialog& dialog) {
    return dialog.findChild<QLabel*>("HashNote")->text();
}

// Searches by object name, so the caption of a button may change without touching the tests.
QPushButton* button(const PropertiesDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(name);
}

// Properties... from the context menu of a top-level list row.
QPointer<PropertiesDialog> propertiesOfRow(WindowFixture& window, const QString& name) {
    // With no path given the root is selected, which puts the top-level rows in the list before
    // the name is looked up there. The name must be among them, since a failed search gives row -1
    // and no valid index.
    window.selectNode();
    const auto row = window.listColumn(EntryListModel::NameColumn).indexOf(name);
    const std::unique_ptr<QMenu> menu =
        window.form.listRowMenu(window.form.listModel()->index(static_cast<int>(row), 0));
    // The dialog is already there when trigger() returns. It is looked up under the form, not the
    // menu, so it outlives the menu deleted at the end of this function. The first dialog found is
    // returned, which is why a test has one open at a time.
    menuAction(*menu, QStringLiteral("P&roperties..."))->trigger();
    return window.form.findChild<PropertiesDialog*>();
}

} // namespace

// The tests share one temporary folder that lasts as long as this object, and each makes its own
// window. Archives of the same name are written again by the next test, so none may count on what
// an earlier one left there.
class PropertiesTest : public QObject {
    Q_OBJECT

    TempDir folder;

    // One entry of 4 GiB - 1 over a sparse archive: hashing it takes long
    // enough to be caught under way.
    std::filesystem::path bigBundle() {
        // The record claims 4294967295 bytes at offset 0 while the image itself is written without
        // them; the resize below supplies them.
        const auto path =
            archiveFile(folder.path(), "BIG.000", bundleImage({{"\\big.bin", UINT32_MAX, 0}}));
        // The file ends exactly with the entry: 24 + 4294967295 = 4294967319 bytes. The sum has to
        // be done in 64 bits, as in 32 it would wrap round to 23. The added bytes read as zeros
        // and, on a file system with sparse files, take no space.
        std::filesystem::resize_file(path, BundleDataBias + std::uint64_t{UINT32_MAX});
        return path;
    }

private slots:
    // The fields as the archive records them, and the hash as sha256sum
    // would print it, from a list row and from a file node of the tree.
    void showsTheEntryAndItsHash_data() {
        QTest::addColumn<bool>("fromTree");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("hash");
        // abc.txt's bytes follow the directory of two records at 65586.
        QTest::newRow("list row") << false << "abc.txt"
                                  << "sub/abc.txt"
                                  << "3"
                                  << "0001022A" << AbcHash;
        QTest::newRow("tree node") << true << "abc.txt"
                                   << "sub/abc.txt"
                                   << "3"
                                   << "0001022A" << AbcHash;
        // 0001022D is three past 0001022A, because the empty entry comes after the three bytes of
        // abc.txt. It has an offset and a valid hash although there is nothing to read.
        QTest::newRow("empty entry") << true << "empty.bin"
                                     << "empty.bin"
                                     << "0"
                                     << "0001022D" << EmptyHash;
    }

    void showsTheEntryAndItsHash() {
        QFETCH(bool, fromTree);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, size);
        QFETCH(QString, offset);
        QFETCH(QString, hash);
        const auto bundle =
            archiveFile(folder.path(), "BUNDLE.000",
                        bundleWithFiles({{"\\sub\\abc.txt", "abc"}, {"\\empty.bin", ""}}));
        WindowFixture window;
        window.open(bundle, 1);
        // Selects the folder that holds the entry, so that the list has its row: "sub/abc.txt" has
        // one slash and gives {"sub"}, "empty.bin" has none and gives the empty path of the root.
        window.selectNode(path.split('/').mid(0, path.count('/')));
        // The tree path of the file itself, with the file name as its last part.
        const QModelIndex node = window.nodeIndex(path.split('/'));
        const std::unique_ptr<QMenu> menu =
            fromTree
                ? window.form.treeNodeMenu(node)
                : window.form.listRowMenu(window.form.listModel()->index(
                      static_cast<int>(window.listColumn(EntryListModel::NameColumn).indexOf(name)),
                      0));
        menuAction(*menu, QStringLiteral("P&roperties..."))->trigger();
        // A QPointer turns null when the dialog is destroyed, which the end of this test waits
        // for.
        const QPointer<PropertiesDialog> dialog = window.form.findChild<PropertiesDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Properties - ") + name);

        const QStringList names{"Path", "Size", "Offset", "SHA-256"};
        for (const QString& fieldName : names) {
            auto* edit = dialog->findChild<QLineEdit*>(fieldName);
            QVERIFY(edit->isReadOnly());
            // The accessible name is what a screen reader speaks for the field, so it has to match
            // the object name used to find it.
            QCOMPARE(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name),
                     fieldName);
        }
        QCOMPARE(field(*dialog, "Path"), path);
        QCOMPARE(field(*dialog, "Size"), size);
        QCOMPARE(field(*dialog, "Offset"), offset);
        // No hash is worked out until the button is clicked, so opening the dialog costs no
        // reading of the entry.
        QCOMPARE(field(*dialog, "SHA-256"), QString());

        QTest::mouseClick(button(*dialog, "ComputeButton"), Qt::LeftButton);
        QTRY_COMPARE(field(*dialog, "SHA-256"), hash);
        QCOMPARE(note(*dialog), QString());
        // A finished hash leaves nothing more to compute, unlike a cancelled one, after which the
        // button is enabled again.
        QVERIFY(!button(*dialog, "ComputeButton")->isEnabled());
        QVERIFY(!dialog->findChild<QProgressBar*>()->isVisible());

        dialog->close();
        // Closing also deletes the dialog, but the deletion may need a turn of the event loop,
        // hence the wait.
        QTRY_VERIFY(!dialog);
    }

    // Folders and the root have no bytes of their own to describe.
    void onlyFilesHaveProperties() {
        const auto bundle =
            archiveFile(folder.path(), "BUNDLE.000", bundleWithFiles({{"\\sub\\abc.txt", "abc"}}));
        WindowFixture window;
        window.open(bundle, 1);
        // The empty path is the root and {"sub"} the folder.
        for (const QStringList& node : {QStringList{}, QStringList{"sub"}}) {
            const std::unique_ptr<QMenu> menu = window.form.treeNodeMenu(window.nodeIndex(node));
            QVERIFY(!menuAction(*menu, QStringLiteral("P&roperties...")));
        }
        // At the root the list has the folder sub as its row 0, the archive's one file being
        // inside it, so this is the menu of a folder row.
        window.selectNode();
        const std::unique_ptr<QMenu> menu =
            window.form.listRowMenu(window.form.listModel()->index(0, 0));
        QVERIFY(!menuAction(*menu, QStringLiteral("P&roperties...")));
    }

    // A Data file's entry, whose offset counts from the start of the file.
    void showsADataFileEntry() {
        const auto data =
            archiveFile(folder.path(), "GAME.DAT", dataFileWithFiles({{"abc.txt", "abc"}}));
        WindowFixture window;
        // The second argument picks the kind of archive: 2 for this Data file, 1 for the Bundles
        // elsewhere.
        window.open(data, 2);
        const QPointer<PropertiesDialog> dialog = propertiesOfRow(window, "abc.txt");
        QCOMPARE(field(*dialog, "Path"), QStringLiteral("abc.txt"));
        QCOMPARE(field(*dialog, "Offset"), QStringLiteral("00000008"));
        QTest::mouseClick(button(*dialog, "ComputeButton"), Qt::LeftButton);
        QTRY_COMPARE(field(*dialog, "SHA-256"), AbcHash);
    }

    // The hash of a big entry runs while the window stays usable, shows its
    // progress, and stops on Cancel with no hash shown.
    void cancelStopsTheHash() {
        WindowFixture window;
        window.open(bigBundle(), 1);
        const QPointer<PropertiesDialog> dialog = propertiesOfRow(window, "big.bin");
        // The largest size 32 bits can hold must appear unsigned; read as a signed number it would
        // be -1.
        QCOMPARE(field(*dialog, "Size"), QStringLiteral("4294967295"));
        QTest::mouseClick(button(*dialog, "ComputeButton"), Qt::LeftButton);
        auto* progress = dialog->findChild<QProgressBar*>();
        // Checked without waiting: the bar and the Cancel button have to show as soon as the click
        // is handled.
        QVERIFY(progress->isVisible());
        QVERIFY(button(*dialog, "CancelButton")->isVisible());
        // Waits until some bytes are hashed, so that Cancel meets a hash under way and not one
        // about to start.
        QTRY_VERIFY(progress->value() > 0);

        QTest::mouseClick(button(*dialog, "CancelButton"), Qt::LeftButton);
        // The Compute button takes its place again once the hash has stopped, which may come some
        // events after the click.
        QTRY_VERIFY(button(*dialog, "ComputeButton")->isVisible());
        QVERIFY(button(*dialog, "ComputeButton")->isEnabled());
        QVERIFY(!progress->isVisible());
        QCOMPARE(note(*dialog), QStringLiteral("Cancelled."));
        QCOMPARE(field(*dialog, "SHA-256"), QString());
    }

    // Whatever goes while a hash runs, the hash reads only the archive it
    // was started on, and nothing reads what is gone.
    void hashUnderWaySurvives_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("dialog closed") << "dialog";
        QTest::newRow("window closed") << "window";
        QTest::newRow("another archive opened") << "archive";
    }

    void hashUnderWaySurvives() {
        QFETCH(QString, what);
        const auto other =
            archiveFile(folder.path(), "BUNDLE.000", bundleWithFiles({{"\\abc.txt", "abc"}}));
        // Held by pointer so that the "window" case can destroy the window in the middle of the
        // test.
        auto window = std::make_unique<WindowFixture>();
        window->open(bigBundle(), 1);
        const QPointer<PropertiesDialog> dialog = propertiesOfRow(*window, "big.bin");
        QTest::mouseClick(button(*dialog, "ComputeButton"), Qt::LeftButton);
        auto* progress = dialog->findChild<QProgressBar*>();
        QTRY_VERIFY(progress->value() > 0);

        if (what == "dialog") {
            dialog->close();
            QTRY_VERIFY(!dialog);
        } else if (what == "window") {
            // Closing the window closes its archive at once, though the hash started on it has not
            // been told to stop by the test.
            window->form.close();
            QVERIFY(!window->form.archive().isOpen());
            window.reset();
            // The dialog belongs to the form and goes with it, so no wait is needed here.
            QVERIFY(!dialog);
        } else {
            window->open(other, 1);
            // The root and abc.txt: the window now shows the other archive.
            QCOMPARE(window->form.archive().tree().size(), 2u);
            // The bar must move on after the switch, which shows that the hash goes on with the
            // big entry; the other archive has just three bytes to offer.
            const int before = progress->value();
            QTRY_VERIFY(progress->value() > before);
            QCOMPARE(field(*dialog, "SHA-256"), QString());
            dialog->close();
            QTRY_VERIFY(!dialog);
        }
    }

    // An entry whose bytes the archive does not hold gets a message where
    // the hash would be: known at once when the archive is too short, found
    // by the hash when the archive was cut short after it was opened.
    void entryPastTheEndHasNoHash_data() {
        QTest::addColumn<bool>("cutAfterOpening");
        QTest::newRow("past the end") << false;
        QTest::newRow("archive cut short after opening") << true;
    }

    void entryPastTheEndHasNoHash() {
        QFETCH(bool, cutAfterOpening);
        const std::string image = bundleWithFiles({{"\\abc.txt", "abc"}});
        // The contents come last in the image, so dropping its final byte leaves "ab" of the three
        // bytes recorded.
        const auto bundle =
            archiveFile(folder.path(), "BUNDLE.000",
                        cutAfterOpening ? image : image.substr(0, image.size() - 1));
        WindowFixture window;
        window.open(bundle, 1);
        const QPointer<PropertiesDialog> dialog = propertiesOfRow(window, "abc.txt");
        if (cutAfterOpening) {
            // The length was still right when the archive was opened, so the button is enabled and
            // the loss comes to light only while hashing.
            std::filesystem::resize_file(bundle, image.size() - 1);
            QTest::mouseClick(button(*dialog, "ComputeButton"), Qt::LeftButton);
            QTRY_VERIFY(!note(*dialog).isEmpty());
        } else {
            // Here the dialog compares the record with the archive's length by itself: the note is
            // set and the button disabled without a click.
            QVERIFY(!button(*dialog, "ComputeButton")->isEnabled());
        }
        QCOMPARE(note(*dialog),
                 QStringLiteral("The entry runs past the end of the archive, so it has no hash."));
        QCOMPARE(field(*dialog, "SHA-256"), QString());
        // The size remains the recorded one, not the two bytes that are left.
        QCOMPARE(field(*dialog, "Size"), QStringLiteral("3"));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
TARNVIK_WINDOW_TEST_MAIN(PropertiesTest)
#include "PropertiesTest.moc"
