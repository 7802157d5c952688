// The inspector of a stage camera chosen alone: its name and its focal length in millimetres
// (within the stage's StudioBounds), which the camera's lens and every picture of it follow at
// once. Moving and turning it is the transform tools' work. It follows the camera's own changes.
// Main thread only; the camera is shared with the stage.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <memory>

class QDoubleSpinBox;
class QLabel;

namespace tessaroy::studio {
class VirtualCamera;
}

namespace tessaroy::views {

class VirtualCameraPropertiesView final : public QWidget {
    Q_OBJECT
public:
    explicit VirtualCameraPropertiesView(std::shared_ptr<studio::VirtualCamera> camera, QWidget* parent = nullptr);

    const std::shared_ptr<studio::VirtualCamera>& camera() const { return m_camera; }

private:
    std::shared_ptr<studio::VirtualCamera> m_camera;
    QLabel* m_name;
    QDoubleSpinBox* m_focalLength;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
