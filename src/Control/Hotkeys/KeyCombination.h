// A key and the modifiers held with it as the X server knows them: a keysym and the Shift, Control
// and Alt (Mod1) bits. Lock bits are never part of it.
#pragma once

#include <QtGlobal>

namespace tessaroy::control {

struct KeyCombination {
    static constexpr quint16 shift = 0x0001;
    static constexpr quint16 control = 0x0004;
    static constexpr quint16 alt = 0x0008;
    static constexpr quint16 modifierMask = shift | control | alt;

    quint32 keysym = 0;
    quint16 modifiers = 0;

    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

} // namespace tessaroy::control
