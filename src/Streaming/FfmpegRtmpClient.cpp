#include "Streaming/FfmpegRtmpClient.h"

#include "Platform/Runtime/Channel.h"

#include <thread>

namespace tessaroy::streaming {

FfmpegRtmpClient::~FfmpegRtmpClient()
{
    if (session_)
        session_->stop();
}

QCoro::Task<std::expected<void, QString>> FfmpegRtmpClient::publish(const StreamConfiguration& configuration)
{
    co_await close();
    using Outcome = std::expected<void, QString>;
    auto outcome = std::make_shared<platform::Channel<Outcome>>();
    session_ = std::make_shared<RtmpSession>(configuration, [outcome](Outcome published) {
        outcome->send(std::move(published));
    });
    std::optional<Outcome> published = co_await outcome->receive();
    co_return published.value_or(std::unexpected(QStringLiteral("The stream was stopped")));
}

QCoro::Task<void> FfmpegRtmpClient::close()
{
    if (!session_)
        co_return;
    std::shared_ptr<RtmpSession> ending = std::move(session_);
    // Joining the session's threads may wait for an interrupted connect: not on this thread. What
    // follows the wait touches nothing of the client, which may be gone by then.
    auto ended = std::make_shared<platform::Channel<bool>>();
    std::thread([ending, ended, dropped = droppedByEndedSessions_]() mutable {
        ending->stop();
        *dropped += ending->droppedVideoFrames();
        ending.reset();
        ended->send(true);
    }).detach();
    co_await ended->receive();
}

void FfmpegRtmpClient::appendVideo(platform::SharedTexture picture, std::int64_t hostTimeNanoseconds)
{
    if (session_)
        session_->appendVideo(std::move(picture), hostTimeNanoseconds);
}

void FfmpegRtmpClient::appendAudio(const audio::AudioSampleBuffer& buffer)
{
    if (session_)
        session_->appendAudio(buffer);
}

std::optional<QString> FfmpegRtmpClient::connectionFailure() const
{
    return session_ ? session_->failure() : std::nullopt;
}

std::int64_t FfmpegRtmpClient::droppedVideoFrames() const
{
    return *droppedByEndedSessions_ + (session_ ? session_->droppedVideoFrames() : 0);
}

} // namespace tessaroy::streaming
