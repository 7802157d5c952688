// An RTMP client that notes what the engine asks of it: each publish waits for the test's answer
// (or takes the standing one), a close ends a publish still waiting, and the test can make the
// published connection fail or report dropped frames. The notes outlive the client, which the
// engine owns. Main thread only, but for the media counters.
#pragma once

#include "Platform/Runtime/Channel.h"
#include "Streaming/RtmpPublishClient.h"
#include "Streaming/StreamConfiguration.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tessaroy::test {

struct FakeRtmpNotes {
    using Answer = std::expected<void, QString>;

    std::vector<streaming::StreamConfiguration> publishes;
    int closes = 0;
    // The next close's answer.
    std::expected<void, QString> closeAnswer;
    // Appended from the program feed's thread.
    std::atomic<int> videoFrames = 0;
    std::atomic<int> audioBuffers = 0;
    // The loudest sample of the last block of sound.
    std::atomic<float> lastSoundPeak = 0.0f;
    // Every publish gets this answer at once while set; otherwise it waits for answer().
    std::optional<Answer> standingAnswer = Answer {};
    std::optional<QString> failure;
    std::atomic<std::int64_t> dropped = 0;
    streaming::RtmpPublishClient::WriteProgress progress;
    bool destroyed = false;
    std::shared_ptr<platform::Channel<Answer>> pending;

    // Answers the publish that waits.
    void answer(Answer value)
    {
        if (pending)
            pending->send(std::move(value));
    }
    bool waiting() const { return pending && !pending->isFinished(); }
};

class FakeRtmpClient final : public streaming::RtmpPublishClient {
public:
    explicit FakeRtmpClient(std::shared_ptr<FakeRtmpNotes> notes)
        : notes_(std::move(notes))
    {
    }
    ~FakeRtmpClient() override { notes_->destroyed = true; }

    QCoro::Task<std::expected<void, QString>> publish(
        const streaming::StreamConfiguration& configuration) override
    {
        const std::shared_ptr<FakeRtmpNotes> notes = notes_;
        notes->publishes.push_back(configuration);
        notes->failure.reset();
        if (notes->standingAnswer) {
            FakeRtmpNotes::Answer answer = *notes->standingAnswer;
            co_return answer;
        }
        auto pending = std::make_shared<platform::Channel<FakeRtmpNotes::Answer>>();
        notes->pending = pending;
        std::optional<FakeRtmpNotes::Answer> answer = co_await pending->receive();
        pending->finish();
        co_return answer.value_or(std::unexpected(QStringLiteral("Connection closed")));
    }

    QCoro::Task<std::expected<void, QString>> close() override
    {
        ++notes_->closes;
        if (notes_->pending)
            notes_->pending->finish();
        co_return std::exchange(notes_->closeAnswer, {});
    }

    void appendVideo(platform::SharedTexture, std::int64_t) override { ++notes_->videoFrames; }
    void appendAudio(const audio::AudioSampleBuffer& buffer) override
    {
        float peak = 0.0f;
        for (float sample : buffer.interleavedFloats())
            peak = std::max(peak, std::abs(sample));
        notes_->lastSoundPeak = peak;
        ++notes_->audioBuffers;
    }
    std::optional<QString> connectionFailure() const override { return notes_->failure; }
    std::int64_t droppedVideoFrames() const override { return notes_->dropped; }
    WriteProgress writeProgress() const override { return notes_->progress; }

private:
    std::shared_ptr<FakeRtmpNotes> notes_;
};

} // namespace tessaroy::test
