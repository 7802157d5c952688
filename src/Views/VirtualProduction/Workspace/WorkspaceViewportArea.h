// The centre of the studio workspace: the stage's viewport filling it under its drop and
// interaction overlays, the axis gizmo in the top-right corner and the status bar along the
// bottom, each 12 points in from the edges. Pointer input away from the gizmo and the bar reaches
// the viewport. Main thread only.
#pragma once

#include <QWidget>

#include <array>

namespace tessaroy::views {

class AxisGizmo;
class WorkspaceStatusBar;

class WorkspaceViewportArea final : public QWidget {
    Q_OBJECT
public:
    static constexpr int margin = 12;

    // Takes the viewport and the bar as its children.
    WorkspaceViewportArea(QWidget* viewport, WorkspaceStatusBar* statusBar, QWidget* parent = nullptr);
    ~WorkspaceViewportArea() override;

    QWidget* viewport() const { return m_viewport; }
    AxisGizmo* axisGizmo() const { return m_gizmo; }
    WorkspaceStatusBar* statusBar() const { return m_statusBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* m_viewport;
    std::array<QWidget*, 2> m_overlays;
    AxisGizmo* m_gizmo;
    WorkspaceStatusBar* m_statusBar;
};

} // namespace tessaroy::views
