#include "Control/Hotkeys/KeyCombinationText.h"

#include <array>
#include <utility>

namespace tessaroy::control {

namespace {

// X keysyms beyond Latin-1 that the tables use, with their Qt keys.
constexpr std::array<std::pair<quint32, Qt::Key>, 4> functionKeys {{
    {0xff51, Qt::Key_Left},
    {0xff52, Qt::Key_Up},
    {0xff53, Qt::Key_Right},
    {0xff54, Qt::Key_Down},
}};

Qt::Key qtKey(quint32 keysym)
{
    // Printable Latin-1 keysyms are their own characters; Qt names letters by their capitals.
    if (keysym >= 0x20 && keysym <= 0x7e)
        return Qt::Key(QChar(char16_t(keysym)).toUpper().unicode());
    for (const auto& [symbol, key] : functionKeys) {
        if (symbol == keysym)
            return key;
    }
    return Qt::Key_unknown;
}

} // namespace

QString keySequenceText(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

QKeyCombination qtKeyCombination(KeyCombination combination)
{
    Qt::KeyboardModifiers modifiers;
    if (combination.modifiers & KeyCombination::control)
        modifiers |= Qt::ControlModifier;
    if (combination.modifiers & KeyCombination::alt)
        modifiers |= Qt::AltModifier;
    if (combination.modifiers & KeyCombination::shift)
        modifiers |= Qt::ShiftModifier;
    return QKeyCombination(modifiers, qtKey(combination.keysym));
}

} // namespace tessaroy::control
