#include "Views/Diagnostics/DiagnosticsLogList.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/DarkScrollBar.h"

namespace tessaroy::views {

QColor DiagnosticsLogList::colorForLine(const QString& line)
{
    if (line.contains(QStringLiteral("❌")) || line.contains(QLatin1String("Error")))
        return Qt::red;
    if (line.contains(QStringLiteral("⚠️")) || line.contains(QLatin1String("WARNING")))
        return QColor(255, 165, 0);
    if (line.contains(QStringLiteral("✅")) || line.contains(QStringLiteral("🎉")))
        return Qt::green;
    if (line.contains(QStringLiteral("🧪")) || line.contains(QStringLiteral("📹")))
        return QColor(80, 140, 255);
    return Qt::white;
}

DiagnosticsLogList::DiagnosticsLogList(int limit, const QString& accessibleName, QWidget* parent)
    : QListWidget(parent)
    , m_limit(limit)
{
    setAccessibleName(accessibleName);
    setMaximumHeight(400);
    setFont(platform::monospacedFont(platform::FontRole::caption));
    setStyleSheet(QStringLiteral("QListWidget { background: rgba(0,0,0,230); border-radius: 8px; }"));
    DarkScrollBar::applyTo(this);
}

void DiagnosticsLogList::append(const QString& line)
{
    auto* item = new QListWidgetItem(line, this);
    item->setForeground(colorForLine(line));
    if (count() > m_limit)
        delete takeItem(0);
    scrollToBottom();
}

} // namespace tessaroy::views
