#pragma once

#include "DialogScript.h"

#include <QString>

namespace tarnvik::ui::test {

// Reads the text of the message box shown and closes it with Enter.
DialogScript::Step readBox(QString& text);

} // namespace tarnvik::ui::test
