// One picture-in-picture layer of a layer stack: where it sits on the canvas (centre and size as
// fractions of the canvas, origin top left, y down), its rotation about its centre, opacity, what it
// shows, its audio and its own chroma keyer. Found by `id`, never by position. A plain value with
// member-wise equality; created and edited on the main thread by its stack's owner.
#pragma once

#include "Production/LayerSource.h"
#include "Production/PiPChromaKeySettings.h"

#include <QString>
#include <QUuid>

#include <cstdint>

namespace tessaroy::production {

struct CompositedLayer {
    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };

    QUuid id = QUuid::createUuid();
    QString name;
    bool isEnabled = true;
    // Drawn in ascending order: the highest lies on top.
    std::int64_t zIndex = 0;
    Point centerNorm;
    Size sizeNorm;
    float rotationDegrees = 0;
    float opacity = 1;
    LayerSource source = LayerSource::title({});
    bool audioMuted = false;
    // Linear; 1 leaves the audio unchanged.
    float audioGain = 1.0f;
    bool audioSolo = false;
    // -1 left to +1 right.
    float audioPan = 0;
    PiPChromaKeySettings chromaKey;

    bool operator==(const CompositedLayer&) const = default;
};

} // namespace tessaroy::production
