/*
 * Stacks the viewport, two overlays, the status bar and the gizmo as sibling children without a
 * layout. The constructor adopts the two widgets passed in and fixes the stacking order; place()
 * then computes the geometry, once there and again on each resize.
 */
#include "Views/VirtualProduction/Workspace/WorkspaceViewportArea.h"

#include "Views/VirtualProduction/AlternateViewport/DropFeedbackOverlay.h"
#include "Views/VirtualProduction/AlternateViewport/InteractionDebugOverlay.h"
#include "Views/VirtualProduction/Workspace/AxisGizmo.h"
#include "Views/VirtualProduction/Workspace/WorkspaceStatusBar.h"

#include <QPalette>

namespace tessaroy::views {

WorkspaceViewportArea::WorkspaceViewportArea(QWidget* viewport, WorkspaceStatusBar* statusBar, QWidget* parent)
    : QWidget(parent)
    , m_viewport(viewport)
    , m_overlays {new DropFeedbackOverlay(this), new InteractionDebugOverlay(this)}
    , m_gizmo(new AxisGizmo(this))
    , m_statusBar(statusBar)
{
    setObjectName(QStringLiteral("workspaceViewportArea"));
    setAccessibleName(tr("Viewport Area"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // A newly adopted child lands on top of its siblings, so the viewport would cover the overlays
    // and the gizmo until it is lowered.
    m_viewport->setParent(this);
    m_statusBar->setParent(this);
    // Back to front: the stage, its overlays, the bar, the gizmo.
    m_viewport->lower();
    m_statusBar->raise();
    m_gizmo->raise();
    place();
}

WorkspaceViewportArea::~WorkspaceViewportArea() = default;

void WorkspaceViewportArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void WorkspaceViewportArea::place()
{
    m_viewport->setGeometry(rect());
    // Drag locations are the viewport's own, so the overlays cover it exactly.
    for (QWidget* overlay : m_overlays)
        overlay->setGeometry(rect());
    // In an area 800 wide, a gizmo 80 wide starts at 800 - 12 - 80 = 708.
    m_gizmo->move(width() - margin - m_gizmo->width(), margin);
    // Read only here, so a changed size hint takes effect at the next resize.
    const int barHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(margin, height() - margin - barHeight, std::max(0, width() - 2 * margin), barHeight);
}

} // namespace tessaroy::views
