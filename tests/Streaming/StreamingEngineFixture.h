// An engine over the fake RTMP client on a manual clock, with every status it reports noted.
// Main thread only.
#pragma once

#include "FakeRtmpClient.h"
#include "Platform/Time/ManualClock.h"
#include "Streaming/StreamingEngine.h"
#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace tessaroy::test {

class StreamingEngineFixture : public ::testing::Test {
protected:
    using State = streaming::StreamingStatus::State;
    using Case = State::Case;

    static streaming::StreamConfiguration configuration(
        QString url = QStringLiteral("rtmp://127.0.0.1:1935/live"), QString key = QStringLiteral("key-one"))
    {
        streaming::StreamConfiguration made = streaming::StreamConfiguration::defaults();
        made.rtmpURL = std::move(url);
        made.streamKey = std::move(key);
        return made;
    }

    std::unique_ptr<streaming::StreamingEngine> makeEngine()
    {
        return std::make_unique<streaming::StreamingEngine>(streaming::StreamingEngine::Dependencies {
            std::make_unique<FakeRtmpClient>(notes), clock, clock, clock});
    }

    streaming::StreamingEngine::Result start(streaming::StreamConfiguration made = configuration())
    {
        return QCoro::waitFor(engine->startStream(std::move(made)));
    }

    void stop() { QCoro::waitFor(engine->stopStream()); }

    // Lets the coroutines that a step woke run to their next wait.
    static void settle()
    {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    }

    void advance(std::chrono::nanoseconds step)
    {
        clock.advance(step);
        settle();
    }

    std::vector<Case> cases() const
    {
        std::vector<Case> made;
        for (const streaming::StreamingStatus& status : statuses)
            made.push_back(status.state.kind());
        return made;
    }

    const State& lastState() const { return statuses.back().state; }

    platform::ManualClock clock {1'000'000'000};
    std::shared_ptr<FakeRtmpNotes> notes = std::make_shared<FakeRtmpNotes>();
    std::unique_ptr<streaming::StreamingEngine> engine = makeEngine();
    std::vector<streaming::StreamingStatus> statuses;
    platform::Subscription noting = engine->statusUpdates.connect(
        [this](const streaming::StreamingStatus& status) { statuses.push_back(status); });
};

} // namespace tessaroy::test
