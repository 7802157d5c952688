// One person, face or tracked object seen on one source: its box in normalised image coordinates
// (0 to 1 on both axes, origin at the bottom left, y up), the detector's confidence and its identity.
// Equal, and hashed alike, by `id` alone. A plain value; any thread.
#pragma once

#include "Platform/Time/WallClock.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace tessaroy::director {

struct Subject {
    QUuid id = QUuid::createUuid();
    QString label; // "Person", "Face" or "Tracked"
    QRectF boundingBox;
    float confidence = 0;
    QDateTime lastSeen;
    // The number of the frame of its source it was last seen in (counting from 1); 0: none.
    std::uint64_t frameNumber = 0;
    // The host time, in nanoseconds, of that frame: what the box is true of. 0: not known.
    std::uint64_t frameHostTime = 0;
    QPointF velocity;
    QString sourceID;
    bool isPrimary = false;
    std::optional<QUuid> trackingID;

    bool isFace() const { return label == QStringLiteral("Face"); }
    // The middle of the box; a negative width or height extends the box the other way.
    QPointF center() const;
    // The fraction of the frame the box covers; never negative.
    double area() const;
    // Less than `timeoutSeconds` has passed since `lastSeen`.
    bool isValid(double timeoutSeconds, const platform::WallClock& clock) const;

    bool operator==(const Subject& other) const { return id == other.id; }
};

inline size_t qHash(const Subject& subject, size_t seed = 0) noexcept
{
    return qHash(subject.id, seed);
}

} // namespace tessaroy::director
