/*
 * Fans each published frame out to the mailboxes of the subscribers whose filter admits its
 * source, and counts what was published and dropped. Both publish overloads take the mutex and end
 * in publishLocked, which updates the counters before it sends. A mailbox that still holds an
 * unread frame has it replaced, so a slow receiver loses frames instead of holding up the
 * publisher. The same mutex guards subscribers and statistics, so stats() copies one consistent
 * moment.
 */
#include "Director/FrameBus.h"

namespace tessaroy::director {

namespace {

bool frameBusAdmits(const FrameBus::SourceFilter& filter, const QString& sourceID)
{
    // An unset filter admits every source, while a set but empty one admits none.
    return !filter || filter->contains(sourceID);
}

bool frameBusPublishedWithin(const QDateTime& published, const QDateTime& now, double timeoutSeconds)
{
    // The limit is exclusive: with a timeout of 1.0, a frame 999 ms old counts and one 1000 ms old
    // does not.
    return double(published.msecsTo(now)) / 1000.0 < timeoutSeconds;
}

} // namespace

QStringList FrameBusStats::activeSources(const QDateTime& now) const
{
    QStringList sources;
    for (auto entry = lastFrameTimeBySource.cbegin(); entry != lastFrameTimeBySource.cend(); ++entry) {
        if (frameBusPublishedWithin(entry.value(), now, 1.0))
            sources.append(entry.key());
    }
    return sources;
}

FrameBus::FrameBus(const platform::WallClock& clock)
    : clock_(clock)
{
}

FrameBus::Subscription FrameBus::subscribe(SourceFilter sources)
{
    Subscription subscription {QUuid::createUuid(), std::make_shared<Mailbox>()};
    std::lock_guard lock(mutex_);
    subscribers_.insert(subscription.id, {std::move(sources), subscription.mailbox});
    return subscription;
}

void FrameBus::unsubscribe(const QUuid& id)
{
    std::shared_ptr<Mailbox> mailbox;
    {
        std::lock_guard lock(mutex_);
        const auto found = subscribers_.find(id);
        if (found == subscribers_.end())
            return;
        mailbox = found->mailbox;
        subscribers_.erase(found);
    }
    // The local pointer keeps the mailbox alive past the erase, so it can be finished after the
    // lock is released; by then no publish can find it.
    mailbox->finish();
}

void FrameBus::updateFilter(const QUuid& id, SourceFilter sources)
{
    std::lock_guard lock(mutex_);
    const auto found = subscribers_.find(id);
    if (found != subscribers_.end())
        found->filter = std::move(sources);
}

void FrameBus::publish(QString sourceID, platform::SharedPixelBuffer pixelBuffer,
    platform::MediaTime presentationTime, std::uint64_t hostTime)
{
    std::lock_guard lock(mutex_);
    // Must be read before sourceID is moved away. An unknown source yields 0, so its first frame
    // is number 1, the value publishLocked then brings the counter to.
    const std::uint64_t number = frameCounters_.value(sourceID) + 1;
    publishLocked({std::move(sourceID), std::move(pixelBuffer), presentationTime, hostTime, number});
}

void FrameBus::publish(const CVFrame& frame)
{
    std::lock_guard lock(mutex_);
    publishLocked(frame);
}

void FrameBus::publishLocked(const CVFrame& frame)
{
    ++frameCounters_[frame.sourceID];
    lastFrameTime_.insert(frame.sourceID, clock_.now());
    ++totalFramesPublished_;
    for (const Subscriber& subscriber : std::as_const(subscribers_)) {
        if (!frameBusAdmits(subscriber.filter, frame.sourceID))
            continue;
        // A send never runs the receiver inline, so it is short enough for the lock.
        if (subscriber.mailbox->send(frame) == Mailbox::Delivery::replacedUnread) {
            // Counted per mailbox, not per frame: one frame that replaces unread ones in three
            // mailboxes adds 3, so drops can exceed frames published.
            ++totalFramesDropped_;
            ++framesDropped_[frame.sourceID];
        }
    }
}

qsizetype FrameBus::subscriberCount() const
{
    std::lock_guard lock(mutex_);
    return subscribers_.size();
}

FrameBusStats FrameBus::stats() const
{
    std::lock_guard lock(mutex_);
    return {subscribers_.size(), totalFramesPublished_, totalFramesDropped_, frameCounters_, lastFrameTime_,
        framesDropped_};
}

std::uint64_t FrameBus::frameCount(const QString& sourceID) const
{
    std::lock_guard lock(mutex_);
    return frameCounters_.value(sourceID);
}

bool FrameBus::isSourceActive(const QString& sourceID, double timeoutSeconds) const
{
    std::lock_guard lock(mutex_);
    const auto found = lastFrameTime_.find(sourceID);
    return found != lastFrameTime_.end() && frameBusPublishedWithin(*found, clock_.now(), timeoutSeconds);
}

void FrameBus::resetStats()
{
    std::lock_guard lock(mutex_);
    // Subscribers stay, but numbering restarts at 1 and every source reads as inactive until its
    // next frame.
    frameCounters_.clear();
    lastFrameTime_.clear();
    totalFramesPublished_ = 0;
    totalFramesDropped_ = 0;
    framesDropped_.clear();
}

} // namespace tessaroy::director
