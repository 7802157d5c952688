// One row of the hotkey table: a key as the table names it (the virtual key code of the original
// keyboard layout), the exact modifiers to hold, the action and its display text. Each row turns
// into one X key combination: Command becomes Ctrl+Alt, Option Alt, Control Ctrl, Shift Shift.
// The default rows hold Control, Option and Shift: Ctrl+Alt+Shift.
#pragma once

#include "Control/Hotkeys/HotkeyAction.h"
#include "Control/Hotkeys/KeyCombination.h"

#include <QString>

#include <optional>

namespace tessaroy::control {

using ModifierFlags = quint64;

namespace modifier {
inline constexpr ModifierFlags command = 0x100000;
inline constexpr ModifierFlags option = 0x80000;
inline constexpr ModifierFlags control = 0x40000;
inline constexpr ModifierFlags shift = 0x20000;
} // namespace modifier

struct HotkeyMapping {
    int keyCode = 0;
    ModifierFlags modifiers = 0;
    HotkeyAction action;
    QString description;

    // None for a key the keysym table does not know or modifiers beyond the four.
    std::optional<KeyCombination> combination() const;
    bool matches(KeyCombination press) const { return combination() == press; }
};

} // namespace tessaroy::control
