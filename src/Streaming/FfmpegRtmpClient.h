// The RTMP client of the streaming engine over FFmpeg: each publish is an RtmpSession with its own
// sender and encoder threads; closing ends the session off the caller's thread. Destroying the
// client closes its session. Publish and close on the engine's thread (the main thread); the media
// and the figures from any thread.
#pragma once

#include "Streaming/RtmpPublishClient.h"
#include "Streaming/RtmpSession.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tessaroy::streaming {

class FfmpegRtmpClient final : public RtmpPublishClient {
public:
    FfmpegRtmpClient() = default;
    ~FfmpegRtmpClient() override;

    QCoro::Task<std::expected<void, QString>> publish(const StreamConfiguration& configuration) override;
    QCoro::Task<std::expected<void, QString>> close() override;
    void appendVideo(platform::SharedTexture picture, std::int64_t hostTimeNanoseconds) override;
    void appendAudio(const audio::AudioSampleBuffer& buffer) override;
    std::optional<QString> connectionFailure() const override;
    std::int64_t droppedVideoFrames() const override;
    WriteProgress writeProgress() const override;

private:
    std::shared_ptr<RtmpSession> session() const;
    void replaceSession(std::shared_ptr<RtmpSession> session);

    // Guards the pointer only; the session itself is safe from any thread.
    mutable std::mutex sessionMutex_;
    std::shared_ptr<RtmpSession> session_;
    // Shared with the threads that end sessions, which may finish after the client has gone.
    std::shared_ptr<std::atomic<std::int64_t>> droppedByEndedSessions_
        = std::make_shared<std::atomic<std::int64_t>>(0);
};

} // namespace tessaroy::streaming
