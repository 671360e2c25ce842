#pragma once

#include <QString>

class QPainter;
class QPoint;

namespace tarnvik::ui {

// The line below the program's name on the logo, in the user's language.
QString logoTagline();

// Draws it on the logo whose top-left corner is at `logoTopLeft`, in the
// logo's own style, and small enough to stay within the logo's band.
void drawLogoTagline(QPainter& painter, QPoint logoTopLeft);

} // namespace tarnvik::ui
