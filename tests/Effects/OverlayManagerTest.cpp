/*
 * Checks the list of overlays that a manager keeps: additions append in order and are reported
 * through a callback on a later turn of the event loop, and removal goes by id.
 */
#include "Effects/OverlayManager.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::effects;

TEST(OverlayManager, AddsItemsInOrderAndReportsEachAdditionLater)
{
    // Declared before the manager, so the vector the callback writes to outlives it.
    std::vector<std::pair<QString, QString>> reports;
    OverlayManager manager([&](const QString& event, const QMap<QString, QString>& metadata, bool once) {
        EXPECT_TRUE(once);
        reports.emplace_back(event, metadata.value("overlay_type"));
    });
    manager.addTextOverlay();
    manager.addTextOverlay();
    manager.addCountdownOverlay(10);
    EXPECT_TRUE(reports.empty()); // deferred to a later turn of the event loop

    ASSERT_EQ(manager.overlays->size(), 3u);
    // std::get throws if the item holds the other kind, so these lines check the type as well. The
    // references stay valid because nothing is added or removed afterwards.
    const auto& first = std::get<TextOverlay>(manager.overlays->at(0).content);
    const auto& second = std::get<TextOverlay>(manager.overlays->at(1).content);
    EXPECT_EQ(first.text, "Sample Text");
    EXPECT_EQ(second.text, "Sample Text");
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(std::get<CountdownOverlay>(manager.overlays->at(2).content).duration, 10);

    ASSERT_TRUE(test::spinUntil([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports.front(), std::pair(QString("overlay_added"), QString("text")));
    EXPECT_EQ(reports.back(), std::pair(QString("overlay_added"), QString("countdown")));
}

TEST(OverlayManager, RemovesByIdKeepingTheOrderOfTheRest)
{
    OverlayManager manager;
    manager.addTextOverlay();
    manager.addCountdownOverlay(-5);
    manager.addTextOverlay();
    const std::vector<OverlayItem> before = manager.overlays;

    int announcements = 0;
    auto subscription = manager.objectWillChange.connect([&] { ++announcements; });
    // An id that is not in the list leaves the items alone, though observers are still told at
    // least once.
    manager.remove(QUuid::createUuid());
    EXPECT_EQ(manager.overlays.get(), before);
    EXPECT_GE(announcements, 1);

    manager.remove(before[1].id());
    ASSERT_EQ(manager.overlays->size(), 2u);
    EXPECT_EQ(manager.overlays->at(0), before[0]);
    EXPECT_EQ(manager.overlays->at(1), before[2]);
}
