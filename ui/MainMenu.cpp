/*
 * Builds the window's File, Edit, View and Help menus and returns pointers to the items whose
 * state changes later. Each menu has its own builder, which creates items through one helper and
 * connects them to handlers of the window; the builders that have such items also record them in
 * the shared MainMenu. The View items carry an integer tag that says which style or order was
 * picked, while most other items go straight to a handler of their own. Items that start disabled
 * stay so until the window enables them through the returned struct.
 */
#include "MainMenu.h"

#include "EntryListModel.h"
#include "ReplaceFromFolder.h"
#include "UnitMain.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <tuple>

namespace tarnvik::ui {

namespace {

// The object name is the same in every language, so an item can be looked up by it whatever its
// translated caption. The menu owns the action returned.
QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption, int tag = 0,
                     const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    // A tag of 0 stores no data. Reading it back with data().toInt() still gives 0, because an
    // invalid QVariant converts to 0, so a caller may pass an enum value that happens to be 0.
    if (tag)
        item->setData(tag);
    item->setShortcut(shortcut);
    return item;
}

void addFileMenu(TFormMain& window, DialogProvider& dialogs, MainMenu& menu) {
    QMenu* file = window.menuBar()->addMenu(QCoreApplication::translate("MainMenu", "&File"));
    menu.file = file;
    file->setObjectName(QStringLiteral("miFile1"));
    QAction* open =
        addMenuItem(file, "miOpen1", QCoreApplication::translate("MainMenu", "&Open..."));
    open->setShortcuts(QKeySequence::Open);
    QObject::connect(open, &QAction::triggered, &window, &TFormMain::miOpen1Click);
    menu.reload = addMenuItem(file, "miReload1", QCoreApplication::translate("MainMenu", "Re&load"),
                              0, Qt::Key_F5);
    // A disabled action ignores its shortcut too, so F5 does nothing until the window enables the
    // item.
    menu.reload->setEnabled(false);
    QObject::connect(menu.reload, &QAction::triggered, &window, &TFormMain::miReload1Click);
    addMenuItem(file, "miSave1", QCoreApplication::translate("MainMenu", "&Save"))
        ->setEnabled(false);
    // The helper sets Ctrl+S first because the setShortcuts call below replaces the whole list:
    // the sequence is read back and put in front of the platform's keys. Being first, it is the
    // one the menu displays, and it remains alone where the platform has no Save As key.
    menu.saveAs =
        addMenuItem(file, "miSaveAs1", QCoreApplication::translate("MainMenu", "Save &As..."), 0,
                    Qt::CTRL | Qt::Key_S);
    // Ctrl+S as ever, and the platform's own Save As keys besides.
    menu.saveAs->setShortcuts(QList{menu.saveAs->shortcut()} +
                              QKeySequence::keyBindings(QKeySequence::SaveAs));
    menu.saveAs->setEnabled(false);
    QObject::connect(menu.saveAs, &QAction::triggered, &window, &TFormMain::miSaveAs1Click);
    menu.extract =
        addMenuItem(file, "miExtract1", QCoreApplication::translate("MainMenu", "&Extract..."));
    menu.extract->setEnabled(false);
    QObject::connect(menu.extract, &QAction::triggered, &window, &TFormMain::miExtract1Click);
    file->addSeparator()->setObjectName(QStringLiteral("miN5"));
    menu.replace =
        addMenuItem(file, "miReplace1", QCoreApplication::translate("MainMenu", "&Replace..."));
    menu.replace->setEnabled(false);
    QObject::connect(menu.replace, &QAction::triggered, &window, &TFormMain::miReplace1Click);
    menu.replaceFromFolder = (new ReplaceFromFolder(window, dialogs, *file))->action();
    // Kept so that an item can be inserted before this separator and still stand above Exit.
    menu.fileEnd = file->addSeparator();
    menu.fileEnd->setObjectName(QStringLiteral("miN1"));
    QAction* exit = addMenuItem(file, "miExit1", QCoreApplication::translate("MainMenu", "E&xit"));
    // Windows has no key to quit by, only Alt+F4 to close: Ctrl+Q there.
    exit->setShortcuts(QKeySequence::Quit);
    if (exit->shortcuts().isEmpty())
        exit->setShortcut(Qt::CTRL | Qt::Key_Q);
    QObject::connect(exit, &QAction::triggered, &window, &TFormMain::miExit1Click);
}

void addEditMenu(TFormMain& window, MainMenu& menu) {
    QMenu* edit = window.menuBar()->addMenu(QCoreApplication::translate("MainMenu", "&Edit"));
    edit->setObjectName(QStringLiteral("miEdit1"));
    menu.find = addMenuItem(edit, "miFind1", QCoreApplication::translate("MainMenu", "&Find..."));
    menu.find->setShortcuts(QKeySequence::Find);
    QObject::connect(menu.find, &QAction::triggered, &window, &TFormMain::miFind1Click);
}

void addViewMenu(TFormMain& window, MainMenu& menu) {
    QMenu* view = window.menuBar()->addMenu(QCoreApplication::translate("MainMenu", "&View"));
    menu.view = view;
    view->setObjectName(QStringLiteral("miView1"));
    // The window owns the group. Being exclusive, it unchecks one style when the other is checked.
    menu.viewStyles = new QActionGroup(&window);
    menu.viewStyles->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // QT_TRANSLATE_NOOP only marks the captions for the translation tools; the lookup happens in
    // the loop, through translate().
    for (auto [name, caption, tag] :
         {std::tuple{"miList1", QT_TRANSLATE_NOOP("MainMenu", "&List"), int{ListStyle}},
          std::tuple{"miDetails1", QT_TRANSLATE_NOOP("MainMenu", "&Details"), int{ReportStyle}}}) {
        QAction* item =
            addMenuItem(view, name, QCoreApplication::translate("MainMenu", caption), tag);
        item->setCheckable(true);
        // Details starts checked. setChecked emits toggled but not triggered, so miViewStyleClick
        // does not run while the menu is being built.
        item->setChecked(tag == ReportStyle);
        menu.viewStyles->addAction(item);
        // The item is captured by value, since the loop variable is gone by the time the user
        // clicks. With the window as context, the connection ends when the window is destroyed.
        QObject::connect(item, &QAction::triggered, &window,
                         [&window, item] { window.miViewStyleClick(item); });
    }
    view->addSeparator()->setObjectName(QStringLiteral("miN2"));
    for (auto [name, caption, order] :
         {std::tuple{"mibyName1", QT_TRANSLATE_NOOP("MainMenu", "by &Name"),
                     EntrySortOrder::ByName},
          std::tuple{"mibySize1", QT_TRANSLATE_NOOP("MainMenu", "by &Size"),
                     EntrySortOrder::BySize},
          std::tuple{"mibyOffset1", QT_TRANSLATE_NOOP("MainMenu", "by &Offset"),
                     EntrySortOrder::ByOffset}}) {
        // The order travels as the item's tag and comes back as an int in the lambda below, so one
        // handler serves all three items.
        QAction* item = addMenuItem(view, name, QCoreApplication::translate("MainMenu", caption),
                                    static_cast<int>(order));
        QObject::connect(item, &QAction::triggered, &window,
                         [&window, item] { window.miSortByClick(item->data().toInt()); });
    }
    view->addSeparator()->setObjectName(QStringLiteral("miN4"));
    menu.preview = addMenuItem(view, "miPreview1",
                               QCoreApplication::translate("MainMenu", "&Preview"), 0, Qt::Key_F3);
    // Qt flips the check mark before it emits triggered, so the handler already finds the new
    // state in the item.
    menu.preview->setCheckable(true);
    QObject::connect(menu.preview, &QAction::triggered, &window, &TFormMain::miPreview1Click);
}

void addHelpMenu(TFormMain& window) {
    QMenu* help = window.menuBar()->addMenu(QCoreApplication::translate("MainMenu", "&Help"));
    help->setObjectName(QStringLiteral("miHelp1"));
    QObject::connect(
        addMenuItem(help, "miHomePage1", QCoreApplication::translate("MainMenu", "Home &Page")),
        &QAction::triggered, &window, &TFormMain::miHomePage1Click);
    help->addSeparator()->setObjectName(QStringLiteral("miN3"));
    QObject::connect(
        addMenuItem(help, "miAbout1", QCoreApplication::translate("MainMenu", "&About...")),
        &QAction::triggered, &window, &TFormMain::miAbout1Click);
}

} // namespace

// The order of the calls is the order of the menus in the bar. The struct owns nothing: its
// pointers hold only as long as the menus and the window do.
MainMenu createMainMenu(TFormMain& window, DialogProvider& dialogs) {
    MainMenu menu;
    addFileMenu(window, dialogs, menu);
    addEditMenu(window, menu);
    addViewMenu(window, menu);
    addHelpMenu(window);
    return menu;
}

} // namespace tarnvik::ui
