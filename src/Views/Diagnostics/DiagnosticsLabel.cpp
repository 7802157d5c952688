/*
 * Builds labels without a parent, styled by a style sheet or by a font and palette role; the
 * layout or widget that takes a label becomes its owner.
 */
#include "Views/Diagnostics/DiagnosticsLabel.h"

#include <QLabel>

namespace tessaroy::views {

QLabel* diagnosticsLabel(const QString& text, const QString& styleSheet)
{
    auto* label = new QLabel(text);
    if (!styleSheet.isEmpty())
        label->setStyleSheet(styleSheet);
    return label;
}

QLabel* diagnosticsLabel(const QString& text, const DiagnosticsTextStyle& style)
{
    auto* label = new QLabel(text);
    QFont font = platform::font(style.role);
    font.setWeight(style.weight);
    label->setFont(font);
    if (style.secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// QColor::name() leaves alpha out: pure red at any opacity gives "color: #ff0000;".
QString diagnosticsColourStyle(const QColor& colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

} // namespace tessaroy::views
