// The table every hotkey controller starts from: seven fixed rows, then Command-Option with the
// digits 1 to 9 for the first nine presets.
#pragma once

#include "Control/Hotkeys/HotkeyMapping.h"

#include <QList>

namespace tessaroy::control {

QList<HotkeyMapping> defaultHotkeys();

} // namespace tessaroy::control
