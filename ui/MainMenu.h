#pragma once

class QAction;
class QActionGroup;
class QMenu;

namespace tarnvik::ui {

class DialogProvider;
class TFormMain;

// The tags of View's style items.
enum ViewStyle { ListStyle = 1, ReportStyle = 2 };

// The items of the menu bar the window enables, checks or adds to as its
// state changes.
struct MainMenu {
    QMenu* file = nullptr;
    // The separator above File > Exit.
    QAction* fileEnd = nullptr;
    QMenu* view = nullptr;
    QAction* reload = nullptr;
    QAction* saveAs = nullptr;
    QAction* extract = nullptr;
    QAction* replace = nullptr;
    QAction* replaceFromFolder = nullptr;
    QAction* preview = nullptr;
    QAction* find = nullptr;
    QActionGroup* viewStyles = nullptr;
};

// Fills the window's menu bar, each item connected to the window's handler.
MainMenu createMainMenu(TFormMain& window, DialogProvider& dialogs);

} // namespace tarnvik::ui
