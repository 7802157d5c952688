#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

DraggableResizableWindow::DraggableResizableWindow(QString title, Content content, QWidget* host, Room room)
    : QWidget(host, Qt::Tool)
    , m_title(std::move(title))
    , m_host(host)
    , m_room(std::move(room))
{
    setObjectName(QStringLiteral("floatingWindow"));
    setWindowTitle(m_title);
    setAccessibleName(m_title);
    setMinimumSize(minimumWindowSize.boundedTo(m_room ? m_room().size() : minimumWindowSize));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_contentView = content ? content() : nullptr;
    if (m_contentView)
        column->addWidget(m_contentView);
    resize(initialSize);
}

QRect DraggableResizableWindow::placement(const QRect& room, QSize wanted)
{
    const QRect inside = room.adjusted(roomMargin, roomMargin, -roomMargin, -roomMargin);
    return {inside.topLeft(), wanted.boundedTo(inside.size().expandedTo(QSize(0, 0)))};
}

void DraggableResizableWindow::setVisible(bool visible)
{
    // Closed is for good: only a new window shows again.
    if (m_isClosed && visible)
        return;
    if (visible && !m_isPlaced && m_host && m_room) {
        // The first place only: afterwards the window is where the operator put it.
        m_isPlaced = true;
        const QRect place = placement(m_room(), initialSize);
        setGeometry(QRect(m_host->mapToGlobal(place.topLeft()), place.size()));
    }
    QWidget::setVisible(visible);
}

void DraggableResizableWindow::closeEvent(QCloseEvent* event)
{
    m_isClosed = true;
    QWidget::closeEvent(event);
}

} // namespace tessaroy::views
