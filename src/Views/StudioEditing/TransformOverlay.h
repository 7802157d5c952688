// The heads-up display of a running transform, drawn at the bottom centre of the widget it lies
// over: the mode with its symbol, a DISTANCE or SNAP badge, the number of selected objects, the
// axis constraint, the live values and two lines of key hints; nothing while no transform runs.
// It only reads the controller and lets every mouse event through. Main thread only; the
// controller outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>

namespace tessaroy::studio {
class TransformController;
}

namespace tessaroy::views {

class TransformOverlay final : public QWidget {
    Q_OBJECT
public:
    TransformOverlay(studio::TransformController& controller, std::function<int()> selectedCount,
        QWidget* parent = nullptr);

    // What the panel shows, line by line ("Move", "SNAP", "2 objects", "Constraint:", ...), empty
    // while no transform runs.
    QStringList lines() const;
    QColor frameColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    studio::TransformController& m_controller;
    std::function<int()> m_selectedCount;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
