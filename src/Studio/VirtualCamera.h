// A camera of the virtual stage. Bus sources share the object itself, so a renamed camera shows its new
// name wherever it is on a bus. Owned (shared) by the studio manager; main thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QString>
#include <QUuid>
#include <QVector3D>

namespace tessaroy::studio {

class VirtualCamera final : public platform::ObservableObject {
public:
    explicit VirtualCamera(QString name, QVector3D position = {});

    const QUuid id = QUuid::createUuid();
    platform::Published<QString> name;
    platform::Published<QVector3D> position;
    // Euler angles in degrees.
    platform::Published<QVector3D> rotation {this, QVector3D()};
    platform::Published<bool> isActive {this, false};
    platform::Published<double> focalLength {this, 50.0};
    platform::Published<bool> isVisible {this, true};
};

} // namespace tessaroy::studio
