#include "Control/Hotkeys/DefaultHotkeys.h"

#include <array>

namespace tessaroy::control {

QList<HotkeyMapping> defaultHotkeys()
{
    using Kind = HotkeyAction::Kind;
    constexpr ModifierFlags commandOption = modifier::command | modifier::option;
    QList<HotkeyMapping> table {
        {49, modifier::command | modifier::shift, HotkeyAction::of(Kind::togglePanel),
            QStringLiteral("⌘⇧Space - Toggle Output Mapping Panel")},
        {3, commandOption, HotkeyAction::of(Kind::fitToScreen), QStringLiteral("⌘⌥F - Fit to Screen")},
        {8, commandOption, HotkeyAction::of(Kind::centerOutput), QStringLiteral("⌘⌥C - Center Output")},
        {15, commandOption, HotkeyAction::of(Kind::resetMapping), QStringLiteral("⌘⌥R - Reset Mapping")},
        {14, commandOption, HotkeyAction::of(Kind::toggleEnabled), QStringLiteral("⌘⌥E - Toggle Output Mapping")},
        {124, commandOption, HotkeyAction::of(Kind::nextPreset), QStringLiteral("⌘⌥→ - Next Preset")},
        {123, commandOption, HotkeyAction::of(Kind::previousPreset), QStringLiteral("⌘⌥← - Previous Preset")},
    };
    constexpr std::array digitKeyCodes {18, 19, 20, 21, 23, 22, 26, 28, 25};
    for (int digit = 1; digit <= 9; ++digit) {
        table.append({digitKeyCodes[digit - 1], commandOption, HotkeyAction::applyPreset(digit - 1),
            QStringLiteral("⌘⌥%1 - Apply Preset %1").arg(digit)});
    }
    return table;
}

} // namespace tessaroy::control
