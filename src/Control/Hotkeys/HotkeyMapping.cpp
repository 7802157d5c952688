#include "Control/Hotkeys/HotkeyMapping.h"

#include <array>
#include <utility>

namespace tessaroy::control {

namespace {

// Virtual key codes of the keys the default table uses (and the arrows), with their X keysyms.
constexpr std::array<std::pair<int, quint32>, 19> keysyms {{
    {49, 0x0020}, // space
    {3, 0x0066}, // f
    {8, 0x0063}, // c
    {15, 0x0072}, // r
    {14, 0x0065}, // e
    {45, 0x006e}, // n
    {35, 0x0070}, // p
    {29, 0x0030}, // 0
    {124, 0xff53}, // Right
    {123, 0xff51}, // Left
    {18, 0x0031}, // 1
    {19, 0x0032}, // 2
    {20, 0x0033}, // 3
    {21, 0x0034}, // 4
    {23, 0x0035}, // 5
    {22, 0x0036}, // 6
    {26, 0x0037}, // 7
    {28, 0x0038}, // 8
    {25, 0x0039}, // 9
}};

// The one place such key codes are translated.
std::optional<quint32> keysymForKeyCode(int keyCode)
{
    for (const auto& [code, keysym] : keysyms) {
        if (code == keyCode)
            return keysym;
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyCombination> HotkeyMapping::combination() const
{
    constexpr ModifierFlags known
        = modifier::command | modifier::option | modifier::control | modifier::shift;
    const std::optional<quint32> keysym = keysymForKeyCode(keyCode);
    if (!keysym || (modifiers & ~known) != 0)
        return std::nullopt;
    quint16 x = 0;
    if (modifiers & modifier::command)
        x |= KeyCombination::control | KeyCombination::alt;
    if (modifiers & modifier::option)
        x |= KeyCombination::alt;
    if (modifiers & modifier::control)
        x |= KeyCombination::control;
    if (modifiers & modifier::shift)
        x |= KeyCombination::shift;
    return KeyCombination {*keysym, x};
}

} // namespace tessaroy::control
