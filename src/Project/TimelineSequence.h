// A stretch of a media file or a camera on the timeline. A plain value kept in the document's
// timeline on the main thread; nothing in the program interprets it, files keep it unchanged.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tessaroy::project {

struct TimelineSequence {
    TimelineSequence() = default;
    TimelineSequence(QString name, double startTime, double duration)
        : name(std::move(name))
        , startTime(startTime)
        , duration(duration)
    {
    }

    const QUuid& id() const { return m_id; }

    QString name;
    double startTime = 0;
    double duration = 0;
    std::optional<QUuid> mediaFileId;
    std::optional<QString> cameraDeviceId;

    bool operator==(const TimelineSequence&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("id", &TimelineSequence::m_id),
            jsonField("name", &TimelineSequence::name), jsonField("startTime", &TimelineSequence::startTime),
            jsonField("duration", &TimelineSequence::duration),
            jsonField("mediaFileId", &TimelineSequence::mediaFileId),
            jsonField("cameraDeviceId", &TimelineSequence::cameraDeviceId)};
    }

private:
    QUuid m_id = QUuid::createUuid();
};

} // namespace tessaroy::project
