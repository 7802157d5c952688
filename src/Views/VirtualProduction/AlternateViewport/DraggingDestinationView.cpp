/*
 * Takes asset drags on behalf of the viewport and passes pointer input through to it. Mouse,
 * wheel, leave and context-menu events are rebuilt, with positions in the viewport's coordinates,
 * and sent on at once. A drag stays here instead: an accepted entry turns the tint on, moves go to
 * ViewportInteraction, and leaving or dropping turns the tint off. A drop then runs through
 * drop(), which checks the id and the floor before the viewport adds the set piece.
 */
#include "Views/VirtualProduction/AlternateViewport/DraggingDestinationView.h"

#include "Views/VirtualProduction/AlternateViewport/Enhanced3DViewport.h"
#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"
#include "Views/VirtualProduction/ScreenColors.h"
#include "Views/VirtualProduction/Viewport/ViewportPicking.h"

#include "Studio/StudioConsoleText.h"

#include "Platform/Log/Console.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tessaroy::views {

namespace {

constexpr float draggingDestinationTintOpacity = 0.1f;

} // namespace

DraggingDestinationView::DraggingDestinationView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("viewportDropTarget"));
    setAccessibleName(tr("Viewport Drop Target"));
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    // Moves without a button go on too: Shift with the pointer moving pans the viewport.
    setMouseTracking(true);
}

void DraggingDestinationView::setViewport(Enhanced3DViewport* viewport) { m_viewport = viewport; }

void DraggingDestinationView::paintEvent(QPaintEvent*)
{
    if (!m_isDragActive)
        return;
    QColor tint = ScreenColors::blue;
    tint.setAlphaF(draggingDestinationTintOpacity);
    QPainter(this).fillRect(rect(), tint);
}

// Goes through global coordinates, so the two widgets need not share a parent or an origin: with
// the layer's origin at global (100, 50) and the viewport's at (80, 50), (10, 10) becomes (110,
// 60) and then (30, 10). Dereferences m_viewport, so callers check it first.
QPointF DraggingDestinationView::inViewport(QPointF point) const
{
    return m_viewport->mapFromGlobal(mapToGlobal(point));
}

void DraggingDestinationView::forwardMouse(QMouseEvent& event)
{
    if (!m_viewport)
        return;
    // The received position is local to this layer, so a copy is built with that one value mapped.
    // sendEvent delivers before it returns, so the copy can live on the stack.
    QMouseEvent forwarded(event.type(), inViewport(event.position()), event.scenePosition(), event.globalPosition(),
        event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
    QCoreApplication::sendEvent(m_viewport, &forwarded);
}

void DraggingDestinationView::mousePressEvent(QMouseEvent* event) { forwardMouse(*event); }
void DraggingDestinationView::mouseMoveEvent(QMouseEvent* event) { forwardMouse(*event); }
void DraggingDestinationView::mouseReleaseEvent(QMouseEvent* event) { forwardMouse(*event); }

void DraggingDestinationView::leaveEvent(QEvent*)
{
    if (!m_viewport)
        return;
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(m_viewport, &left);
}

void DraggingDestinationView::wheelEvent(QWheelEvent* event)
{
    if (!m_viewport)
        return;
    // Both deltas, the phase and the inverted flag are kept, so the viewport measures the same
    // scroll as from a direct event.
    QWheelEvent forwarded(inViewport(event->position()), event->globalPosition(), event->pixelDelta(),
        event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted());
    QCoreApplication::sendEvent(m_viewport, &forwarded);
}

void DraggingDestinationView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_viewport)
        return;
    // The local position is rounded to whole pixels; the global one, where the viewport opens its
    // menu, stays as it came.
    QContextMenuEvent forwarded(event->reason(), inViewport(event->pos()).toPoint(), event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(m_viewport, &forwarded);
}

void DraggingDestinationView::setDragActive(bool active)
{
    m_isDragActive = active;
    update();
}

void DraggingDestinationView::dragEnterEvent(QDragEnterEvent* event)
{
    if (ViewportInteraction::takeDragEntering(*event))
        setDragActive(true);
}

void DraggingDestinationView::dragMoveEvent(QDragMoveEvent* event) { ViewportInteraction::followDragMoving(*event); }

void DraggingDestinationView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDragActive(false);
    ViewportInteraction::announceDragLeaving(*event);
}

void DraggingDestinationView::dropEvent(QDropEvent* event)
{
    // Qt sends a drop in place of a leave, so the tint and the exit notice are dealt with here,
    // before drop() can fail.
    setDragActive(false);
    ViewportInteraction::postDragExited();
    const QMimeData* data = event->mimeData();
    // Data without text is passed as a null string, which is how drop() tells it from a text that
    // names no set piece.
    if (!drop(data->hasText() ? data->text() : QString(), event->position())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

bool DraggingDestinationView::drop(const QString& text, QPointF point)
{
    if (text.isNull() || !m_viewport) {
        platform::console("❌ Drop failed: Missing data or views");
        return false;
    }
    const auto* piece = setPieceWithID(text);
    if (!piece) {
        platform::console(QStringLiteral("❌ Drop failed: SetPiece not found for ID: ") + text);
        return false;
    }
    platform::console(QStringLiteral("🎯 Drop location in view: (%1, %2)")
                          .arg(studio::managerDecimalText(point.x()), studio::managerDecimalText(point.y())));
    const QPointF there = inViewport(point);
    const auto at = m_viewport->dropPoint(there);
    if (!at) {
        platform::console("❌ Drop failed: No floor under the pointer");
        return false;
    }
    platform::console(QStringLiteral("🌍 World position: ") + studio::consoleVectorText(*at));
    // Works the floor point out again from the same viewport position, so the piece lands at the
    // point already logged.
    m_viewport->dropSetPiece(text, there);
    platform::console(QStringLiteral("✅ Successfully dropped ") + piece->name + QStringLiteral(" at ")
        + studio::consoleVectorText(*at));
    return true;
}

} // namespace tessaroy::views
