/*
 * Turns each appended line into a row whose colour is fixed from its text on arrival, then trims
 * the list and scrolls to the end.
 */
#include "Views/Diagnostics/DiagnosticsLogList.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/DarkScrollBar.h"
#include "Views/Style/TahoeDesign.h"

namespace tessaroy::views {

QColor DiagnosticsLogList::colorForLogLine(const QString& line)
{
    // Order matters: a line with both "✅" and "Error" is red. The words match case-sensitively, so
    // "WARNING" counts and "Warning" does not.
    if (line.contains(QStringLiteral("❌")) || line.contains(QLatin1String("Error")))
        return TahoeDesign::SystemColors::red;
    if (line.contains(QStringLiteral("⚠️")) || line.contains(QLatin1String("WARNING")))
        return TahoeDesign::SystemColors::orange;
    if (line.contains(QStringLiteral("✅")) || line.contains(QStringLiteral("🎉")))
        return TahoeDesign::SystemColors::green;
    if (line.contains(QStringLiteral("🧪")) || line.contains(QStringLiteral("📹")))
        return TahoeDesign::SystemColors::blue;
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
    item->setForeground(colorForLogLine(line));
    // One append adds one row, so removing one is enough: with a limit of 3, the fourth line
    // pushes out the first. takeItem gives up ownership, hence the delete.
    if (count() > m_limit)
        delete takeItem(0);
    scrollToBottom();
}

} // namespace tessaroy::views
