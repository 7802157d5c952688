// A frame bus subscriber that hands frames on to its handler at most `targetFPS` times a second,
// whatever their source: a frame that comes less than one period after the last delivery began
// is dropped (a rate of 0 passes the first frame only). Subscribed from construction until
// `unsubscribe` or destruction. Lives on the thread that makes it, whose event loop runs the
// handler; the bus must outlive it.
#pragma once

#include "Director/FrameBus.h"
#include "Platform/Runtime/Task.h"

#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::director {

class ThrottledFrameSubscription {
public:
    using Handler = std::function<void(const CVFrame&)>;

    ThrottledFrameSubscription(FrameBus& frameBus, double targetFPS, FrameBus::SourceFilter sources,
        Handler handler, const platform::WallClock& clock);
    ~ThrottledFrameSubscription();
    ThrottledFrameSubscription(const ThrottledFrameSubscription&) = delete;
    ThrottledFrameSubscription& operator=(const ThrottledFrameSubscription&) = delete;

    // A second call does nothing.
    void unsubscribe();
    bool isSubscribed() const { return subscription_.has_value(); }

private:
    QCoro::Task<> receiveLoop(std::shared_ptr<FrameBus::Mailbox> mailbox);
    void maybeDeliver(const CVFrame& frame);

    FrameBus& frameBus_;
    const double minIntervalSeconds_;
    Handler handler_;
    const platform::WallClock& clock_;
    std::optional<FrameBus::Subscription> subscription_;
    std::optional<QDateTime> lastDeliveryTime_;
};

} // namespace tessaroy::director
