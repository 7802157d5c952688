/*
 * Posts notifications and records who hears them, on which thread and whether at all. Posts from
 * the main thread reach matching observers before post() returns, while those from a worker are
 * forwarded and need the main event loop to run. The tests therefore spin that loop before they
 * judge a forwarded post.
 */
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QThread>

#include <chrono>
#include <thread>
#include <vector>

using namespace tessaroy::platform;
using namespace std::chrono_literals;

TEST(NotificationCenterTest, DeliversByNameAndObject)
{
    NotificationCenter center;
    // Observers are matched by the object's address, not its value: both ints are 0 and still
    // count as different senders.
    const int display = 0;
    const int otherDisplay = 0;
    std::vector<QString> heard;
    auto any = center.addObserver(NotificationNames::outputMappingDidChange,
        [&](const Notification& n) { heard.push_back("any:" + n.userInfo.value("id").toString()); });
    auto one = center.addObserver(
        NotificationNames::outputMappingDidChange,
        [&](const Notification& n) { heard.push_back("one:" + n.userInfo.value("id").toString()); },
        &display);
    auto other = center.addObserver(
        NotificationNames::toggleLeftPanel, [&](const Notification&) { heard.push_back("left"); });

    center.post(NotificationNames::outputMappingDidChange, &display, {{"id", "a"}});
    center.post(NotificationNames::outputMappingDidChange, &otherDisplay, {{"id", "b"}});
    // Without an object only the observer that asked for no particular one hears the post, so
    // "one" stays silent for "c".
    center.post(NotificationNames::outputMappingDidChange, nullptr, {{"id", "c"}});
    one.cancel();
    center.post(NotificationNames::outputMappingDidChange, &display, {{"id", "d"}});

    EXPECT_EQ(heard, (std::vector<QString> {"any:a", "one:a", "any:b", "any:c", "any:d"}));
}

TEST(NotificationCenterTest, PostFromAnotherThreadIsDeliveredOnTheMainThread)
{
    NotificationCenter center;
    QThread* deliveredOn = nullptr;
    QVariantMap received;
    auto observer
        = center.addObserver(NotificationNames::ledWallCameraFeedDisconnected, [&](const Notification& n) {
              deliveredOn = QThread::currentThread();
              received = n.userInfo;
          });

    bool postReturnedBeforeDelivery = false;
    std::thread worker([&] {
        center.post(NotificationNames::ledWallCameraFeedDisconnected, nullptr, {{"wall", 2}});
        // The main thread is stuck in join() and runs no events, so deliveredOn must still be null
        // here. A post that waited for its delivery would never return.
        postReturnedBeforeDelivery = deliveredOn == nullptr;
    });
    worker.join();

    EXPECT_TRUE(postReturnedBeforeDelivery);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_EQ(received.value("wall").toInt(), 2);
}

TEST(NotificationCenterTest, ForwardedPostIsDroppedWithItsCenter)
{
    bool delivered = false;
    {
        NotificationCenter center;
        auto observer = center.addObserver(
            NotificationNames::toggleRightPanel, [&](const Notification&) { delivered = true; });
        // Joined at once, so the forwarded post is already queued when the block ends and the
        // center is destroyed.
        std::thread([&] { center.post(NotificationNames::toggleRightPanel); }).join();
    }
    // Runs the event loop so that a leftover delivery would get its chance to show up; checking
    // straight away would prove nothing.
    tessaroy::test::spinFor(50ms);
    EXPECT_FALSE(delivered);
}
