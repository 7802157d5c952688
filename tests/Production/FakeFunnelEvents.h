// Funnel events the switcher sent, in order, with their metadata.
#pragma once

#include "Production/FunnelEventSink.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tessaroy::test {

struct FakeFunnelEvents final : production::FunnelEventSink {
    QCoro::Task<void> track(QString eventName, QMap<QString, QString> metadata, bool once) override
    {
        // A failed expectation does not return, so the event is still recorded and the test goes
        // on.
        EXPECT_TRUE(once);
        events.emplace_back(std::move(eventName), std::move(metadata));
        co_return;
    }
    // Drops the metadata but keeps order and repeats, so a test can compare the whole sequence
    // with one list.
    QStringList names() const
    {
        QStringList list;
        for (const auto& event : events)
            list << event.first;
        return list;
    }

    std::vector<std::pair<QString, QMap<QString, QString>>> events;
};

} // namespace tessaroy::test
