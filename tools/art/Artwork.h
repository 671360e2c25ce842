#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <array>

namespace tarnvik::art {

// The sizes the application icon is drawn at, in pixels: those of the hicolor
// theme's folders that desktops look in for menus, docks and window lists.
constexpr std::array<int, 7> ApplicationIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The names of the 16 x 16 entry pictures in resources/pictures/.
constexpr std::array<const char*, 3> PictureNames = {"archive", "folder", "file"};

// The application icon: the chest of the logo, on a tile in the logo's colours
// from 32 pixels up; alone below that, where a tile would swallow it.
QImage applicationIcon(int size);

// The picture beside the installer's welcome and finish pages, at the size
// NSIS's Modern UI shows it: the icon's sky, sea and chest, without the tile.
constexpr QSize InstallerPictureSize(164, 314);
QImage installerPicture();

// A picture for a screen of twice the pixel density: every pixel of the
// pixel-art original as a 2 x 2 block, so its edges stay as sharp as at 1x.
QImage doubledPicture(const QImage& picture);

// Where the art lives below the resources folder.
QString applicationIconPath(int size);
QString installerPicturePath();
QString picturePath(const char* name);
QString doubledPicturePath(const char* name);

} // namespace tarnvik::art
