// One tile of the "Virtual" tab: a virtual camera's name over "Focal: 50mm", following both. A click
// makes it the studio's selected camera and loads it where a click on any camera goes (preview, or
// program under the gaming template); dragged onto PREVIEW or PROGRAM it goes on that bus; its
// context menu loads it to either. Owned by the tab; main thread only; the production outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QMimeData>
#include <QPushButton>

#include <memory>

namespace tessaroy::production {
class UnifiedProductionManager;
}
namespace tessaroy::studio {
class VirtualCamera;
}

namespace tessaroy::views {

class VirtualCameraButton final : public QPushButton {
    Q_OBJECT
public:
    VirtualCameraButton(std::shared_ptr<studio::VirtualCamera> camera,
        production::UnifiedProductionManager& production, QWidget* parent = nullptr);

    // What a drag of the tile carries.
    std::unique_ptr<QMimeData> dragData() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showLabel();
    void showMenu(const QPoint& at);

    const std::shared_ptr<studio::VirtualCamera> m_camera;
    production::UnifiedProductionManager& m_production;
    QPoint m_pressPoint;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
