#pragma once

#include <QString>

namespace tarnvik::ui {

// The folder the game was installed to, as its registry value "Install Path"
// says, or empty when the game left none. On Windows the value is read from
// the registry itself; elsewhere from the Wine prefix the game runs in
// ($WINEPREFIX, else ~/.wine).
QString gameInstallFolder();

// The game's folder as recorded in a Wine prefix: the registry value read
// from the prefix's system.reg, its "C:\..." path mapped through the
// prefix's dosdevices links. Empty when the value is absent or the folder
// does not exist.
QString wineInstallFolder(const QString& prefix);

} // namespace tarnvik::ui
