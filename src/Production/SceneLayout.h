// A saved copy of the program layer stack under a name. Holds its layers, with their ids, as a stack
// of its own, so later edits of the program stack leave it unchanged. A plain value; the project
// keeps it through the project bridge (LayerJson); main thread.
#pragma once

#include "Production/LayerStack.h"

#include <QDateTime>
#include <QString>
#include <QUuid>


namespace tessaroy::production {

struct SceneLayout {
    QUuid id = QUuid::createUuid();
    QString name;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();
    LayerStack layers;

    bool operator==(const SceneLayout&) const = default;
};

} // namespace tessaroy::production
