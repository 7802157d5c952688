// A camera of the virtual stage: a node carrying the lens and a small visible body. Bus sources
// share the object itself, so a renamed camera shows its new name wherever it is on a bus. The
// lens follows `focalLength`, so the two are one value. Owned (shared) by the studio manager; main
// thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Scene/SceneNode.h"

#include <QString>
#include <QUuid>

namespace tessaroy::studio {

class VirtualCamera final : public platform::ObservableObject {
public:
    // A saved camera comes back under its `id`, which bus sources and effect chains name it by.
    explicit VirtualCamera(QString name, osg::Vec3d position = {}, QUuid id = QUuid::createUuid());

    const QUuid id;
    platform::Published<QString> name;
    platform::Published<osg::Vec3d> position;
    platform::Published<osg::Vec3d> rotation {this, osg::Vec3d()}; // Euler angles in radians
    platform::Published<bool> isActive {this, false};
    platform::Published<double> focalLength {this, 50.0}; // millimetres
    platform::Published<bool> isVisible {this, true};
    const platform::SceneNode node;

    void updateTransform();
    void updateFromNode();
    void activate() { isActive = true; }
    void deactivate() { isActive = false; }

private:
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::studio
