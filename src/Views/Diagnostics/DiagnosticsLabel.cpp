#include "Views/Diagnostics/DiagnosticsLabel.h"

#include <QLabel>

namespace tessaroy::views {

QLabel* diagnosticsLabel(const QString& text, const QString& styleSheet)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    if (!styleSheet.isEmpty())
        label->setStyleSheet(styleSheet);
    return label;
}

QString diagnosticsColourStyle(const QString& colour)
{
    return QStringLiteral("color: %1;").arg(colour);
}

} // namespace tessaroy::views
