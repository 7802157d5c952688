// The subject a following camera follows, as it was when following began: the centre and size of
// its box in the frame's normalised coordinates (origin bottom left, y up). A plain value.
#pragma once

#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>

namespace tessaroy::ptz {

struct FollowTarget {
    QUuid subjectID;
    QString sourceID;
    QPointF normalizedPosition;
    QSizeF boundingBoxSize;
    QDateTime timestamp;
};

} // namespace tessaroy::ptz
