// Laid over the workspace viewport, covering it: while an asset is dragged over the viewport it
// tints it and draws a dashed outline along its edges, and it marks the last reported drag
// location. Knows only the drag notifications (ViewportInteraction); the drag's end, by leaving or
// by a drop, clears both. Takes no pointer input. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QPointF>
#include <QWidget>

#include <optional>

namespace tessaroy::views {

class DropFeedbackOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit DropFeedbackOverlay(QWidget* parent = nullptr);

    bool isDraggingOver() const { return m_isDraggingOver; }
    const std::optional<QPointF>& dropLocation() const { return m_dropLocation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isDraggingOver = false;
    std::optional<QPointF> m_dropLocation;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
