/*
 * Draws the grip and turns a left-button drag into signals: the press stores a point, moves are
 * measured against it, and the release clears it.
 */
#include "Views/Multiview/MultiviewDragHandle.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

namespace tessaroy::views {

MultiviewDragHandle::MultiviewDragHandle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("multiviewDragHandle"));
    setAccessibleName(tr("Resize Multiview"));
    setFixedHeight(10);
    setCursor(Qt::SizeVerCursor);
}

void MultiviewDragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The secondary colour at 0.4, over the drawer's dark glass.
    painter.setBrush(QColor(255, 255, 255, 61));
    const QRectF grip(width() / 2.0 - 30, height() / 2.0 - 2, 60, 4);
    painter.drawRoundedRect(grip, 2, 2);
}

void MultiviewDragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Global coordinates, because the handle itself moves while the drawer is being sized, which
    // would shift local ones under a still pointer.
    pressedAt_ = event->globalPosition();
    dragging_ = false;
    event->accept();
}

void MultiviewDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_)
        return;
    const QPointF at = event->globalPosition();
    if (!dragging_) {
        if (QLineF(*pressedAt_, at).length() < minimumDistance)
            return;
        dragging_ = true;
        Q_EMIT dragBegan();
    }
    // The whole way from the press, threshold included: pressed at y 500 and now at 490 gives -10.
    Q_EMIT dragged(at.y() - pressedAt_->y());
}

void MultiviewDragHandle::mouseReleaseEvent(QMouseEvent*)
{
    pressedAt_.reset();
    dragging_ = false;
}

} // namespace tessaroy::views
