// One virtual camera in the outliner: an eye that hides or shows the camera's node, the camera
// symbol, its name, which a click adds to or removes from the selection, and a red dot while the
// camera is active. The eye follows the node. Main thread only; the camera outlives the row.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include "Views/StudioEditing/OutlinerRow.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace tessaroy::studio {
class VirtualCamera;
}

namespace tessaroy::views {

class VirtualCameraRow final : public OutlinerRow {
    Q_OBJECT
public:
    VirtualCameraRow(std::shared_ptr<studio::VirtualCamera> camera, bool isSelected,
        std::function<void()> onSelect, QWidget* parent = nullptr);

    QUuid id() const override;
    void setSelected(bool selected) override;
    const std::shared_ptr<studio::VirtualCamera>& camera() const { return m_camera; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();

    std::shared_ptr<studio::VirtualCamera> m_camera;
    bool m_selected;
    QToolButton* m_eye;
    QPushButton* m_name;
    QLabel* m_activeDot;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
