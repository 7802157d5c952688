// The table every hotkey controller starts from: seven fixed rows, then the digits 1 to 9 for the
// first nine presets, all with Ctrl+Alt+Shift. The combinations stay clear of the workspace, window
// and session keys of GNOME, KDE Plasma and Xfce (docs/Hotkeys.md lists what was checked). Each
// row's text is drawn from its combination.
#pragma once

#include "Control/Hotkeys/HotkeyMapping.h"

#include <QList>

namespace tessaroy::control {

QList<HotkeyMapping> defaultHotkeys();

} // namespace tessaroy::control
