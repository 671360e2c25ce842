/*
 * Asks Qt's accessibility interfaces for the roles, names and table cells of the main window's
 * controls and compares them with fixed English texts. Each test builds its own WindowFixture,
 * brings the window to the state it needs and then queries the widgets through accessible(), so
 * the tests share no state and can run in any order.
 */
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAccessible>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

// Qt keeps and owns the interface, so callers must not delete it. The result is null for an object
// that has none, and accessibleName() does not check for that.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString accessibleName(QObject* object) {
    return accessible(object)->text(QAccessible::Name);
}

} // namespace

// What a screen reader is told about the window's controls.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void viewsHaveNamesAndRoles() {
        WindowFixture window;
        const struct {
            const char* view;
            QWidget* widget;
            QAccessible::Role role;
            QString name;
        } views[] = {
            {"tree", window.form.treeView(), QAccessible::Tree, QStringLiteral("Archive tree")},
            {"details", window.form.reportView(), QAccessible::Table, QStringLiteral("Entries")},
            {"list", window.form.listStyleView(), QAccessible::List, QStringLiteral("Entries")},
        };
        // Details and list carry the same name, so the role is what tells them apart; the view's
        // label goes into the failure message to say which row failed.
        for (const auto& [view, widget, role, name] : views) {
            QCOMPARE(accessible(widget)->role(), role);
            QVERIFY2(accessibleName(widget) == name, view);
        }
    }

    // The tree's header is hidden; its one column still has a real name.
    void treeColumnIsNamed() {
        WindowFixture window;
        // Header cells come before the rows among the tree's children, so child 0 is the column
        // header even with no archive opened.
        QAccessibleInterface* header = accessible(window.form.treeView())->child(0);
        QVERIFY(header);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), QStringLiteral("Name"));
    }

    void detailsRowsExposeTheirThreeColumns() {
        TempDir dir;
        WindowFixture window;
        window.open(
            archiveFile(dir.path(), "X.DAT", dataImage({{"dir", 0, 0, 32}, {"a.bin", 1024, 10}})),
            2);
        // Called without a path, this shows the top level, where the folder takes row 0 and a.bin
        // row 1.
        window.selectNode();
        QAccessibleTableInterface* table = accessible(window.form.reportView())->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 3);
        QStringList header, row;
        for (int column = 0; column < 3; ++column) {
            header.push_back(table->columnDescription(column));
            row.push_back(table->cellAt(1, column)->text(QAccessible::Name));
        }
        QCOMPARE(header, (QStringList{"Name", "Size", "Offset"}));
        // The offset is shown as eight hexadecimal digits: 1024 is 0x400, hence 00000400.
        QCOMPARE(row, (QStringList{"a.bin", "10", "00000400"}));
    }

    void logoScreenIsNamedWhileShown() {
        WindowFixture window;
        window.form.miAbout1Click();
        QCOMPARE(accessibleName(window.form.clientArea()), QStringLiteral("Tarnvik 1.0 logo"));
        // The click dismisses the logo, and its name must go with it, or a screen reader would
        // still announce a picture no longer shown.
        window.form.FormClick();
        QVERIFY(accessibleName(window.form.clientArea()).isEmpty());
    }

    void everyMenuItemIsNamed() {
        WindowFixture window;
        for (QAction* menu : window.form.menuBar()->actions()) {
            QAccessibleInterface* items = accessible(menu->menu());
            for (int i = 0; i < items->childCount(); ++i) {
                QAccessibleInterface* item = items->child(i);
                // Separators are children of the menu too, but have no text to read out.
                if (item->role() != QAccessible::Separator)
                    QVERIFY2(!item->text(QAccessible::Name).isEmpty(), qPrintable(menu->text()));
            }
        }
    }
};

TARNVIK_WINDOW_TEST_MAIN(AccessibilityTest)

#include "AccessibilityTest.moc"
