// What a hotkey does to the output mapping; equal when the same kind and, for a preset, the same index.
#pragma once

namespace tessaroy::control {

struct HotkeyAction {
    enum class Kind { applyPreset, togglePanel, fitToScreen, centerOutput, resetMapping, toggleEnabled, nextPreset, previousPreset };

    Kind kind = Kind::togglePanel;
    // Zero-based position in the presets; only for `applyPreset`.
    int presetIndex = 0;

    static constexpr HotkeyAction applyPreset(int index) { return {Kind::applyPreset, index}; }
    static constexpr HotkeyAction of(Kind kind) { return {kind, 0}; }

    friend bool operator==(const HotkeyAction&, const HotkeyAction&) = default;
};

} // namespace tessaroy::control
