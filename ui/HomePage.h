#pragma once

#include <QString>

namespace tarnvik::ui {

// The address Help > Home Page opens.
QString homePageAddressOfProgram();

} // namespace tarnvik::ui
