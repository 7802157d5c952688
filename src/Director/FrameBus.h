// The door through which frames enter the director. Each subscriber gets a mailbox with a
// newest-only slot per source, handed out in turn: a subscriber still busy with a frame finds only
// each source's newest one waiting, so no picture piles up behind a slow analysis and a fast source
// cannot starve a slow one. Every frame that replaced an unread one of its source counts as
// dropped, in total and per source. The bus numbers each source's frames and remembers when each
// source last published. It neither reads nor copies pixels. Any thread; one short lock guards its
// tables.
#pragma once

#include "Director/CVFrame.h"
#include "Director/FrameMailbox.h"
#include "Platform/Time/WallClock.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>

namespace tessaroy::director {

struct FrameBusStats {
    qsizetype subscriberCount = 0;
    std::uint64_t totalFramesPublished = 0;
    std::uint64_t totalFramesDropped = 0;
    QHash<QString, std::uint64_t> frameCountsBySource {};
    QHash<QString, QDateTime> lastFrameTimeBySource {};
    // Frames that replaced an unread one of their source in a subscriber's mailbox.
    QHash<QString, std::uint64_t> framesDroppedBySource {};

    // Sources whose last frame is less than 1 s old at `now`.
    QStringList activeSources(const QDateTime& now) const;
};

class FrameBus {
public:
    using Mailbox = FrameMailbox;
    // No filter: every source; a filter: only its sources (an empty one admits nothing).
    using SourceFilter = std::optional<QSet<QString>>;

    struct Subscription {
        QUuid id;
        std::shared_ptr<Mailbox> mailbox;
    };

    explicit FrameBus(const platform::WallClock& clock);
    FrameBus(const FrameBus&) = delete;
    FrameBus& operator=(const FrameBus&) = delete;

    Subscription subscribe(SourceFilter sources);
    // Finishes the subscription's mailbox; an unknown id is ignored.
    void unsubscribe(const QUuid& id);
    void updateFilter(const QUuid& id, SourceFilter sources);

    // Numbers the frame within its source (1, 2, ...) and publishes it.
    void publish(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
        platform::MediaTime presentationTime, std::uint64_t hostTime);
    // Counts the frame, keeping its number, and leaves it in every admitting subscriber's mailbox.
    void publish(const CVFrame& frame);

    qsizetype subscriberCount() const;
    FrameBusStats stats() const;
    std::uint64_t frameCount(const QString& sourceID) const;
    // The source's last frame was published less than `timeoutSeconds` ago.
    bool isSourceActive(const QString& sourceID, double timeoutSeconds) const;
    // Totals, counters and times back to nothing; subscriptions stay.
    void resetStats();

private:
    struct Subscriber {
        SourceFilter filter;
        std::shared_ptr<Mailbox> mailbox;
    };

    void publishLocked(const CVFrame& frame);

    const platform::WallClock& clock_;
    mutable std::mutex mutex_;
    QHash<QUuid, Subscriber> subscribers_;
    QHash<QString, std::uint64_t> frameCounters_;
    QHash<QString, QDateTime> lastFrameTime_;
    std::uint64_t totalFramesPublished_ = 0;
    std::uint64_t totalFramesDropped_ = 0;
    QHash<QString, std::uint64_t> framesDropped_;
};

} // namespace tessaroy::director
