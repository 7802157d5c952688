// The text a key combination is shown as, in the desktop's own key names ("Ctrl+Alt+Shift+F"), so
// every list of hotkeys reads the same. Any thread.
#pragma once

#include "Control/Hotkeys/KeyCombination.h"

#include <QString>

namespace tessaroy::control {

QString keyCombinationText(KeyCombination combination);

} // namespace tessaroy::control
