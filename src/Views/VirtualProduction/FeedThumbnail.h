// A live tile of a camera feed: its newest preview picture, following the feed by itself, or a
// placeholder ("Loading..." while live, "No Preview" otherwise). Main thread only.
#pragma once

#include "Devices/CameraFeed.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QLabel>

#include <memory>

namespace tessaroy::views {

class FeedThumbnail final : public QLabel {
public:
    FeedThumbnail(std::shared_ptr<devices::CameraFeed> feed, QSize size, QWidget* parent = nullptr);

private:
    void refresh();

    std::shared_ptr<devices::CameraFeed> m_feed;
    QSize m_size;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
