/*
 * Carries typed text into the bound value and changes of that value back into the field.
 */
#include "Views/Effects/OverlayTextField.h"

namespace tessaroy::views {

OverlayTextField::OverlayTextField(effects::OverlayEffect& overlay, platform::Published<QString>& text,
    const QString& placeholder, QWidget* parent)
    : QLineEdit(text.get(), parent)
{
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    connect(this, &QLineEdit::textEdited, this, [&overlay, &text](const QString& typed) {
        text = typed;
        overlay.markNeedsRedraw();
    });
    // The comparison skips the echo of the field's own edit, where setText would move the cursor
    // to the end.
    subscriptions_ += text.didChange.connect(this, [this](const QString& stored) {
        if (this->text() != stored)
            setText(stored);
    });
}

} // namespace tessaroy::views
