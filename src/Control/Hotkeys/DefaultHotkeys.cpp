/*
 * Builds the default table row by row, joining a key code, the shared modifiers and an action, and
 * then writes each description from the finished combination so that text and key cannot disagree.
 */
#include "Control/Hotkeys/DefaultHotkeys.h"

#include "Control/Hotkeys/KeyCombinationText.h"

#include <array>

namespace tessaroy::control {

namespace {

constexpr ModifierFlags ctrlAltShift = modifier::control | modifier::option | modifier::shift;

// The description is filled in second because it needs combination() of the finished mapping. That
// optional is dereferenced directly, so keyCode must be one for which it holds a value.
HotkeyMapping row(int keyCode, HotkeyAction action, const QString& what)
{
    HotkeyMapping mapping {keyCode, ctrlAltShift, action, {}};
    mapping.description
        = QStringLiteral("%1 - %2").arg(keySequenceText(qtKeyCombination(*mapping.combination())), what);
    return mapping;
}

} // namespace

QList<HotkeyMapping> defaultHotkeys()
{
    using Kind = HotkeyAction::Kind;
    // Not R for reset (GNOME's screen recording), not the arrows (GNOME and Xfce move windows
    // between workspaces with them), not Page Up/Down (Plasma reboots and halts with them).
    QList<HotkeyMapping> table {
        row(49, HotkeyAction::of(Kind::togglePanel), QStringLiteral("Toggle Output Mapping Panel")),
        row(3, HotkeyAction::of(Kind::fitToScreen), QStringLiteral("Fit to Screen")),
        row(8, HotkeyAction::of(Kind::centerOutput), QStringLiteral("Center Output")),
        row(29, HotkeyAction::of(Kind::resetMapping), QStringLiteral("Reset Mapping")),
        row(14, HotkeyAction::of(Kind::toggleEnabled), QStringLiteral("Toggle Output Mapping")),
        row(45, HotkeyAction::of(Kind::nextPreset), QStringLiteral("Next Preset")),
        row(35, HotkeyAction::of(Kind::previousPreset), QStringLiteral("Previous Preset")),
    };
    // Indexed by digit - 1, and the codes do not rise with the digits: 5 is 23 but 6 is 22, and 9
    // is 25. Preset indexes are zero-based, so digit 1 applies preset 0.
    constexpr std::array digitKeyCodes {18, 19, 20, 21, 23, 22, 26, 28, 25};
    for (int digit = 1; digit <= 9; ++digit)
        table.append(row(digitKeyCodes[digit - 1], HotkeyAction::applyPreset(digit - 1),
            QStringLiteral("Apply Preset %1").arg(digit)));
    return table;
}

} // namespace tessaroy::control
