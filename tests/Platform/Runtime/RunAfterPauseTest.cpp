/*
 * Checks that a pause is counted from the end of the work already queued on the main thread, for
 * both the callback and the coroutine form, and that a cancelled pause reports false without
 * waiting.
 */
#include "Platform/Runtime/RunAfterPause.h"

#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/MainThread.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <functional>
#include <optional>

using namespace tessaroy;
using test::spinUntil;

TEST(RunAfterPause, ThePauseBeginsOnceTheWorkQueuedBeforeItHasRun)
{
    static constexpr std::chrono::milliseconds pause {40};
    QObject context;
    const struct {
        const char* name;
        std::function<void(std::function<void()>)> pauseThen;
    } ways[] = {
        {"callback", [&](std::function<void()> done) { platform::runAfterPause(&context, pause, done); }},
        {"coroutine",
            [](std::function<void()> done) {
                // The lambda captures nothing and takes its callback as a parameter, which is kept
                // in the coroutine's frame; captures would be gone with the temporary closure at
                // the first suspension.
                [](std::function<void()> then) -> QCoro::Task<void> {
                    if (co_await platform::pauseAfterQueuedWork(pause, {}))
                        then();
                }(done);
            }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QElapsedTimer clock;
        clock.start();
        std::optional<qint64> longTurnEnded;
        std::optional<qint64> resumed;
        // A turn longer than the pause, queued before it.
        platform::MainThread::post([&] {
            QThread::msleep(80);
            longTurnEnded = clock.elapsed();
        });
        way.pauseThen([&] { resumed = clock.elapsed(); });
        ASSERT_TRUE(spinUntil([&] { return resumed.has_value(); }));
        ASSERT_TRUE(longTurnEnded.has_value());
        // A pause counted from the call would be over at 40 ms, during the 80 ms turn, and leave a
        // gap near 0.
        EXPECT_GE(*resumed - *longTurnEnded, pause.count());
    }
}

TEST(RunAfterPause, ACancelledPauseEndsAtOnce)
{
    platform::CancellationSource source;
    source.cancel();
    std::optional<bool> elapsed;
    [](platform::CancellationToken token, std::optional<bool>& result) -> QCoro::Task<void> {
        result = co_await platform::pauseAfterQueuedWork(std::chrono::hours(1), token);
    }(source.token(), elapsed);
    // The loop has not turned since the call, so the coroutine must have finished without
    // suspending for it.
    ASSERT_TRUE(elapsed.has_value());
    EXPECT_FALSE(*elapsed);
}
