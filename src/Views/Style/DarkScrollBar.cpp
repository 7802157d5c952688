#include "Views/Style/DarkScrollBar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace tessaroy::views {

namespace {

QString styleSheet()
{
    // Flat fills only: the bar repaints on every scroll step, so it draws no gradients or shadows.
    return QStringLiteral(
        "QScrollBar { background: transparent; border: none; margin: 0; }"
        "QScrollBar:vertical { width: %1px; }"
        "QScrollBar:horizontal { height: %1px; }"
        "QScrollBar::handle { background: rgba(255, 255, 255, 64); border-radius: %2px; margin: 1px; }"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: rgba(255, 255, 255, 115); }"
        "QScrollBar::handle:vertical { min-height: 24px; }"
        "QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(DarkScrollBar::thickness)
        .arg(DarkScrollBar::thickness / 2 - 1);
}

} // namespace

void DarkScrollBar::applyTo(QAbstractScrollArea* area)
{
    const QString sheet = styleSheet();
    area->verticalScrollBar()->setStyleSheet(sheet);
    area->horizontalScrollBar()->setStyleSheet(sheet);
}

} // namespace tessaroy::views
