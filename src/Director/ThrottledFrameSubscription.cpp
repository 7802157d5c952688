#include "Director/ThrottledFrameSubscription.h"

#include <limits>

namespace tessaroy::director {

ThrottledFrameSubscription::ThrottledFrameSubscription(FrameBus& frameBus, double targetFPS,
    FrameBus::SourceFilter sources, Handler handler, const platform::WallClock& clock)
    : frameBus_(frameBus)
    , minIntervalSeconds_(targetFPS > 0 ? 1 / targetFPS : std::numeric_limits<double>::infinity())
    , handler_(std::move(handler))
    , clock_(clock)
    , subscription_(frameBus.subscribe(std::move(sources)))
{
    // Ends when the mailbox is finished; the task is not awaited.
    receiveLoop(subscription_->mailbox);
}

ThrottledFrameSubscription::~ThrottledFrameSubscription()
{
    unsubscribe();
}

void ThrottledFrameSubscription::unsubscribe()
{
    if (!subscription_)
        return;
    frameBus_.unsubscribe(subscription_->id);
    subscription_.reset();
}

QCoro::Task<> ThrottledFrameSubscription::receiveLoop(std::shared_ptr<FrameBus::Mailbox> mailbox)
{
    // A finished mailbox ends the loop before `this` is touched, also when a frame was already on
    // its way.
    while (true) {
        const auto frame = co_await mailbox->receive();
        if (!frame || mailbox->isFinished())
            co_return;
        maybeDeliver(*frame);
    }
}

void ThrottledFrameSubscription::maybeDeliver(const CVFrame& frame)
{
    const QDateTime now = clock_.now();
    if (lastDeliveryTime_ && double(lastDeliveryTime_->msecsTo(now)) / 1000.0 < minIntervalSeconds_)
        return;
    // Counted from when a delivery begins.
    lastDeliveryTime_ = now;
    handler_(frame);
}

} // namespace tessaroy::director
