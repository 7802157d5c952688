/*
 * Runs one RtmpSession at a time and stands between it and its callers. publish() closes the
 * earlier session, makes a new one and waits for the outcome that session reports through a
 * callback. The appends and the queries take their own share of the current session under the
 * mutex and use it after the lock is released, so close() can take the session away meanwhile.
 */
#include "Streaming/FfmpegRtmpClient.h"

#include "Platform/Runtime/Channel.h"

#include <thread>

namespace tessaroy::streaming {

FfmpegRtmpClient::~FfmpegRtmpClient()
{
    // Stops the session on the destroying thread, unlike close(), so the destructor may block
    // until the session has ended.
    if (std::shared_ptr<RtmpSession> ending = session())
        ending->stop();
}

std::shared_ptr<RtmpSession> FfmpegRtmpClient::session() const
{
    std::lock_guard lock(sessionMutex_);
    return session_;
}

void FfmpegRtmpClient::replaceSession(std::shared_ptr<RtmpSession> session)
{
    std::lock_guard lock(sessionMutex_);
    session_ = std::move(session);
}

QCoro::Task<std::expected<void, QString>> FfmpegRtmpClient::publish(const StreamConfiguration& configuration)
{
    // What an earlier stream's end failed of is told by the close that ended it, not here.
    static_cast<void>(co_await close());
    using Outcome = std::expected<void, QString>;
    // Shared with the session's callback, so the channel still exists if the outcome comes when
    // this coroutine no longer does.
    auto outcome = std::make_shared<platform::Channel<Outcome>>();
    replaceSession(std::make_shared<RtmpSession>(
        configuration, [outcome](Outcome published) { outcome->send(std::move(published)); }));
    std::optional<Outcome> published = co_await outcome->receive();
    // A failed publish leaves its session in place, so connectionFailure() can still ask it for
    // the reason until the next close.
    co_return published.value_or(std::unexpected(QStringLiteral("The stream was stopped")));
}

QCoro::Task<std::expected<void, QString>> FfmpegRtmpClient::close()
{
    using Closed = std::expected<void, QString>;
    std::shared_ptr<RtmpSession> ending = session();
    if (!ending)
        co_return Closed {};
    // Taken out before the wait, so new pictures and sound are dropped from here on, and the
    // session's count is not included twice once the thread adds it to the total.
    replaceSession(nullptr);
    // Joining the session's threads may wait for an interrupted connect: not on this thread. What
    // follows the wait touches nothing of the client, which may be gone by then.
    auto ended = std::make_shared<platform::Channel<Closed>>();
    std::thread([ending, ended, dropped = droppedByEndedSessions_]() mutable {
        // Stopped first, so the dropped count and the end failure are read after the session has
        // ended.
        ending->stop();
        *dropped += ending->droppedVideoFrames();
        const std::optional<QString> endFailure = ending->endFailure();
        // Gives up this thread's share before the waiting coroutine is woken.
        ending.reset();
        ended->send(endFailure ? Closed(std::unexpected(*endFailure)) : Closed {});
    }).detach();
    co_return (co_await ended->receive()).value_or(Closed {});
}

void FfmpegRtmpClient::appendVideo(platform::SharedTexture picture, std::int64_t hostTimeNanoseconds)
{
    if (std::shared_ptr<RtmpSession> current = session())
        current->appendVideo(std::move(picture), hostTimeNanoseconds);
}

void FfmpegRtmpClient::appendAudio(const audio::AudioSampleBuffer& buffer)
{
    if (std::shared_ptr<RtmpSession> current = session())
        current->appendAudio(buffer);
}

std::optional<QString> FfmpegRtmpClient::connectionFailure() const
{
    const std::shared_ptr<RtmpSession> current = session();
    return current ? current->failure() : std::nullopt;
}

std::int64_t FfmpegRtmpClient::droppedVideoFrames() const
{
    const std::shared_ptr<RtmpSession> current = session();
    // Sessions that ended with 3 and 2 drops and a current one with 4 give 9, so the figure runs
    // on across publishes.
    return *droppedByEndedSessions_ + (current ? current->droppedVideoFrames() : 0);
}

RtmpPublishClient::WriteProgress FfmpegRtmpClient::writeProgress() const
{
    const std::shared_ptr<RtmpSession> current = session();
    // Without a session this is a default-made value, not the last session's progress.
    return current ? WriteProgress {current->packetsWritten(), current->writing()} : WriteProgress {};
}

} // namespace tessaroy::streaming
