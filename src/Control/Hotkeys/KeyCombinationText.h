// The text a key combination is shown as, in the desktop's own key names ("Ctrl+Alt+Shift+F",
// "Ctrl+Backspace"). Every key shown anywhere, hotkey lists and palette hints alike, is drawn from
// keySequenceText, so they all read the same. Any thread.
#pragma once

#include "Control/Hotkeys/KeyCombination.h"

#include <QKeySequence>
#include <QString>

namespace tessaroy::control {

QString keySequenceText(const QKeySequence& keys);
// The Qt form of an X key combination; a keysym outside the table is Qt::Key_unknown.
QKeyCombination qtKeyCombination(KeyCombination combination);

} // namespace tessaroy::control
