// A saved copy of the program layer stack under a name. Holds its layers by value, with their ids, so
// later edits of the stack leave it unchanged. A plain value; the project keeps it through the project
// bridge (LayerJson); main thread.
#pragma once

#include "Production/CompositedLayer.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <vector>

namespace tessaroy::production {

struct SceneLayout {
    QUuid id = QUuid::createUuid();
    QString name;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();
    std::vector<CompositedLayer> layers;

    bool operator==(const SceneLayout&) const = default;
};

} // namespace tessaroy::production
