/*
 * Requests set a flag and queue one zero-delay timer; rebuild() clears the flag, has the subclass
 * fill a fresh column and swaps it in for the old content.
 */
#include "Views/VirtualProduction/RebuildingPanel.h"

#include <QTimer>
#include <QVBoxLayout>

namespace tessaroy::views {

RebuildingPanel::RebuildingPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void RebuildingPanel::requestRebuild()
{
    if (m_pending)
        return;
    m_pending = true;
    // A direct rebuild() in the meantime clears the flag, and the timer then does nothing.
    QTimer::singleShot(0, this, [this] {
        if (m_pending)
            rebuild();
    });
}

void RebuildingPanel::rebuild()
{
    // Cleared before build(), so a change arriving during the build queues another.
    m_pending = false;
    m_buildSubscriptions.clear();
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    build(*column);
    layout()->addWidget(content);
    // The old content goes later: a click being handled may sit in it.
    if (m_content) {
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
}

} // namespace tessaroy::views
