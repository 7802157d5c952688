// Laid over the workspace viewport, covering it: a small dark panel in its top right corner that
// shows which pointer interaction is under way (an asset drag, a modal transform, or plain camera
// control) and the last drag location in whole points. Knows only the interaction notifications
// (ViewportInteraction); a drag shows until it leaves or is dropped.
// Takes no pointer input. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tessaroy::views {

class InteractionDebugOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit InteractionDebugOverlay(QWidget* parent = nullptr);

    bool isDragging() const { return m_isDragging; }
    bool isTransforming() const { return m_isTransforming; }
    const std::optional<QPointF>& dragLocation() const { return m_dragLocation; }

private:
    struct StatusRow {
        QLabel* dot;
        QLabel* label;
    };

    StatusRow addStatusRow(QVBoxLayout& panel, const QString& objectName, const QString& text);
    void refresh();

    bool m_isDragging = false;
    bool m_isTransforming = false;
    std::optional<QPointF> m_dragLocation;
    StatusRow m_dragRow;
    StatusRow m_transformRow;
    StatusRow m_cameraRow;
    QLabel* m_locationLabel;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
