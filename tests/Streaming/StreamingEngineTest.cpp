/*
 * Drives the streaming engine against a fake RTMP client, with the server's answers scripted in
 * notes and time moved by hand. A test sets an answer, a failure or a progress count, calls the
 * engine, moves time with advance, and then compares the reported states, the publishes and the
 * counters. What the engine does on its own period shows only once advance has passed a
 * pipelinePeriod. Reconnection tests put the refusal in place before the failure that sets the
 * attempts off, then check the exact wait before an attempt.
 */
#include "StreamingEngineFixture.h"

#include <algorithm>

namespace tessaroy::test {
namespace {

using namespace std::chrono_literals;
using streaming::StreamingEngineError;

// The picture's size plays no part in the expected byte counts: those are estimated from the bit
// rate and the frame's duration.
platform::SharedTexture picture()
{
    platform::TextureDescriptor descriptor;
    descriptor.width = 16;
    descriptor.height = 16;
    return platform::Texture::make(descriptor).value();
}

// 20/600 s is exactly 1/30 s, one frame of a 30 fps stream.
const platform::MediaTime frameDuration {20, 600};
// A frame of the default 30 fps stream.
constexpr std::int64_t streamFrameNanoseconds = 33'333'333;

using StreamingEngineTest = StreamingEngineFixture;

TEST_F(StreamingEngineTest, AStartConnectsThenPublishes)
{
    ASSERT_TRUE(start());
    // The leading disconnected comes from the start itself, not from making the engine: a refused
    // address, tested below, leaves the reports empty.
    EXPECT_EQ(cases(), (std::vector {Case::disconnected, Case::connecting, Case::publishing}));
    ASSERT_EQ(notes->publishes.size(), 1u);
    EXPECT_EQ(notes->publishes[0].rtmpURL, u"rtmp://127.0.0.1:1935/live");
    EXPECT_EQ(notes->publishes[0].streamKey, u"key-one");
    EXPECT_TRUE(engine->getStatus().publishingTime);
    EXPECT_FALSE(engine->getStatus().connectionTime);
}

TEST_F(StreamingEngineTest, AFailedStartReportsTheReason)
{
    // The answer stands for later publishes too, until a test replaces it; the reconnection tests
    // depend on that.
    notes->standingAnswer = std::unexpected(QStringLiteral("Connection refused"));
    const streaming::StreamingEngine::Result started = start();
    ASSERT_FALSE(started);
    // The caller's error puts its kind in front of the reason, while the reported state below
    // holds the reason alone.
    EXPECT_EQ(started.error().errorDescription(), u"Connection failed: Connection refused");
    EXPECT_EQ(cases(), (std::vector {Case::disconnected, Case::connecting, Case::error}));
    EXPECT_EQ(lastState(), State::error(QStringLiteral("Connection refused")));
    EXPECT_EQ(engine->submitTexture(picture(), 0, frameDuration).error().kind(),
        StreamingEngineError::Kind::notPublishing);
}

TEST_F(StreamingEngineTest, RefusesAnAddressBeforeAnythingChanges)
{
    // An empty text, a scheme other than RTMP, and an RTMP address without a host.
    for (const char* url : {"", "http://example.com/live", "rtmp://"}) {
        const streaming::StreamingEngine::Result started = start(configuration(QString::fromUtf8(url)));
        ASSERT_FALSE(started) << url;
        EXPECT_EQ(started.error().kind(), StreamingEngineError::Kind::configurationInvalid) << url;
    }
    // Not even the first disconnected is reported, so the address is checked before the state
    // moves and before the client is asked for anything.
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(notes->publishes.empty());
}

TEST_F(StreamingEngineTest, MediaGoOutOnlyWhilePublishing)
{
    // Silence will do, as only the size counts: these 8192 bytes go into bytesPublished below.
    const streaming::StreamAudioBuffer sound(
        audio::AudioSampleBuffer::withoutDescription(QByteArray(8192, '\0'), platform::MediaTime(0, 48000)));
    EXPECT_EQ(engine->submitTexture(picture(), 0, frameDuration).error().kind(),
        StreamingEngineError::Kind::notPublishing);
    EXPECT_EQ(engine->submitAudioBuffer(sound).error().kind(), StreamingEngineError::Kind::notPublishing);
    EXPECT_EQ(engine->getStatus().framesPublished, 0);

    ASSERT_TRUE(start());
    ASSERT_TRUE(engine->submitTexture(picture(), 0, frameDuration));
    ASSERT_TRUE(engine->submitAudioBuffer(sound));
    EXPECT_EQ(notes->videoFrames, 1);
    EXPECT_EQ(notes->audioBuffers, 1);
    EXPECT_EQ(engine->getStatus().framesPublished, 1);
    EXPECT_EQ(engine->getStatus().audioBuffersPublished, 1);
    // Video is counted by estimate and audio by its real size: 10,416 for a frame of 1/30 s plus
    // 8,192 makes 18,608.
    EXPECT_EQ(engine->getStatus().bytesPublished, 10'416 + 8192);
}

TEST_F(StreamingEngineTest, AVideoFrameGoesOutAsAPictureWithItsOwnTiming)
{
    using platform::PixelBufferFormat;
    const auto frame = [](PixelBufferFormat format, platform::MediaTime at) {
        return streaming::StreamFrame {
            platform::PixelBuffer::make(format, 16, 16).value(), at, frameDuration};
    };
    const streaming::StreamFrame bgra = frame(PixelBufferFormat::bgra8, platform::MediaTime(3, 30));
    EXPECT_EQ(engine->submitVideoFrame(bgra).error().kind(), StreamingEngineError::Kind::notPublishing);
    ASSERT_TRUE(start());
    struct Case {
        streaming::StreamFrame frame;
        const char* refusal; // empty: taken
    };
    // The rows stop at different steps. NV12 and a missing picture fail at the format description;
    // a BGRA picture with an invalid time gets past that and fails at the sample buffer. A refusal
    // does not end the stream, or the next row would report notPublishing instead of its own
    // reason.
    const Case table[] = {
        {bgra, ""},
        {frame(PixelBufferFormat::nv12VideoRange, platform::MediaTime(4, 30)),
            "Sample buffer creation failed: Video format description creation failed"},
        {frame(PixelBufferFormat::bgra8, platform::MediaTime::invalid()),
            "Sample buffer creation failed: Video sample buffer creation failed"},
        {streaming::StreamFrame {nullptr, platform::MediaTime(5, 30), frameDuration},
            "Sample buffer creation failed: Video format description creation failed"},
    };
    for (const Case& c : table) {
        const streaming::StreamingEngine::Result submitted = engine->submitVideoFrame(c.frame);
        // Success becomes an empty text, so one comparison covers both outcomes.
        EXPECT_EQ(submitted ? std::string() : submitted.error().errorDescription().toStdString(), c.refusal);
    }
    // Only the first row went out; refused frames reach neither the client nor the count.
    EXPECT_EQ(notes->videoFrames, 1);
    EXPECT_EQ(engine->getStatus().framesPublished, 1);
}

TEST_F(StreamingEngineTest, AFasterProgramGoesOutAtTheStreamsRate)
{
    ASSERT_TRUE(start());
    // Ticks come 16.7 ms apart and the stream wants a picture every 33.3 ms, so ticks 0, 2, 4 up
    // to 58 go out. A tick that is passed over still returns success, which is why the assertion
    // holds for all 60.
    for (int tick = 0; tick < 60; ++tick)
        ASSERT_TRUE(engine->submitTexture(picture(), tick * 1'000'000'000LL / 60, frameDuration));
    EXPECT_EQ(notes->videoFrames, 30) << "every second tick of a 60 fps program";
    EXPECT_EQ(engine->getStatus().framesPublished, 30);
    stop();
    ASSERT_TRUE(start()) << "each publish begins its own grid";
    // 5 ns lies far before the last tick of the first publish, at 983 ms. On the old grid this
    // picture would come too early; it is taken because the grid was begun again.
    ASSERT_TRUE(engine->submitTexture(picture(), 5, frameDuration));
    EXPECT_EQ(notes->videoFrames, 31);
}

TEST_F(StreamingEngineTest, EstimatesAFramesPayloadFromTheBitRate)
{
    struct Case {
        platform::MediaTime duration;
        double frameRate;
        std::int64_t bytes;
    };
    // One second of video is 312,500 bytes here, and a thirtieth of that, 10,416.67, is cut to
    // 10,416. An invalid or zero duration falls back to the frame rate; with no usable rate
    // either, the estimate is the whole second.
    const Case table[] = {
        {frameDuration, 30.0, 10'416},
        {platform::MediaTime::invalid(), 30.0, 10'416},
        {platform::MediaTime::zero(), 30.0, 10'416},
        {platform::MediaTime::invalid(), 0.0, 312'500},
    };
    for (const Case& c : table) {
        streaming::StreamConfiguration made = configuration();
        made.videoSettings.frameRate = c.frameRate;
        // The estimate reads the engine's current configuration, so each row has to be applied
        // before it is asked for.
        ASSERT_TRUE(QCoro::waitFor(engine->updateConfiguration(made)));
        EXPECT_EQ(engine->estimatedVideoPayloadBytes(c.duration), c.bytes) << c.frameRate;
    }
    EXPECT_TRUE(statuses.empty()) << "a configuration change while idle reports nothing";
}

TEST_F(StreamingEngineTest, AStopDuringTheConnectionWins)
{
    // Without a standing answer a publish stays open, which holds the start in its connecting
    // state.
    notes->standingAnswer.reset();
    auto starting = engine->startStream(configuration());
    // The stop must wait until the client really holds an open publish; sent sooner, it would test
    // a stop before the connection instead of during it.
    ASSERT_TRUE(spinUntil([&] { return notes->waiting(); }));
    stop();
    const streaming::StreamingEngine::Result started = QCoro::waitFor(std::move(starting));
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind(), StreamingEngineError::Kind::cancelled);
    EXPECT_EQ(cases(), (std::vector {Case::disconnected, Case::connecting, Case::disconnected}));
}

TEST_F(StreamingEngineTest, AStopBeforeAnAnsweredStartResumesKeepsItFromPublishing)
{
    notes->standingAnswer.reset();
    auto starting = engine->startStream(configuration());
    ASSERT_TRUE(spinUntil([&] { return notes->waiting(); }));
    // The server has taken the publish, but the start has not seen it yet.
    notes->answer({});
    // No turn of the event loop lies between the answer and this call, so the start has not
    // resumed when the stop begins. Spinning or waiting here would let the start publish first,
    // and the race would not be tested.
    auto stopping = engine->stopStream();
    const streaming::StreamingEngine::Result started = QCoro::waitFor(std::move(starting));
    QCoro::waitFor(std::move(stopping));
    EXPECT_FALSE(started);
    settle();
    EXPECT_EQ(lastState(), State(Case::disconnected));
    // The whole history is searched, because a short publishing followed by disconnected would
    // leave the same last state.
    for (Case reported : cases())
        EXPECT_NE(reported, Case::publishing);
    EXPECT_EQ(engine->submitTexture(picture(), 0, frameDuration).error().kind(),
        StreamingEngineError::Kind::notPublishing);
}

TEST_F(StreamingEngineTest, EachStreamCountsFromZero)
{
    ASSERT_TRUE(start());
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(engine->submitTexture(picture(), frame * streamFrameNanoseconds, frameDuration));
    advance(1s);
    EXPECT_EQ(engine->getStatistics().totalFrames, 3);
    stop();
    EXPECT_EQ(engine->getStatistics().totalFrames, 0);
    // A pipeline still running after the stop would write a new duration during this second.
    advance(1s);
    EXPECT_EQ(engine->getStatistics().duration, 0.0) << "no statistics after a stop";
    ASSERT_TRUE(start());
    EXPECT_EQ(engine->getStatus().framesPublished, 0);
    EXPECT_EQ(engine->getStatus().bytesPublished, 0);
}

TEST_F(StreamingEngineTest, ThePipelineRefreshesTheStatisticsAndCountsTheSendersDrops)
{
    ASSERT_TRUE(start());
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(engine->submitTexture(picture(), frame * streamFrameNanoseconds, frameDuration));
        advance(33ms);
    }
    notes->dropped = 7;
    // Thirty steps of 33 ms and this one bring the time to 1.09 s, yet the duration below is 1.0:
    // figures are written only when a pipeline cycle runs. The same cycle picks up the sender's
    // drop count.
    advance(100ms);
    const streaming::StreamStatistics& statistics = engine->getStatistics();
    EXPECT_EQ(statistics.totalFrames, 30);
    EXPECT_EQ(statistics.droppedFrames, 7);
    EXPECT_DOUBLE_EQ(statistics.duration, 1.0) << "as of the last cycle";
    EXPECT_GT(statistics.peakBitrate, 0.0);
    EXPECT_GT(statistics.qualityScore, 0.0);
}

TEST_F(StreamingEngineTest, AConnectionThatTakesNothingWhileAWriteWaitsIsStalledUntilItMovesAgain)
{
    ASSERT_TRUE(start());
    // Idle is no stall: with nothing to write the count stands still.
    notes->progress = {4, false};
    advance(10s);
    EXPECT_EQ(lastState(), State(Case::publishing));

    // The first value counts what the connection has taken, the second says whether a write is
    // waiting. The period that follows lets the pipeline see the new count, and the stall is timed
    // from there.
    notes->progress = {5, true};
    advance(streaming::StreamingEngine::pipelinePeriod);
    // This stops two periods short of the limit, and the two added below reach it.
    advance(streaming::StreamingEngine::stallLimit - streaming::StreamingEngine::pipelinePeriod * 2);
    EXPECT_EQ(lastState(), State(Case::publishing)) << "not before the limit";
    advance(streaming::StreamingEngine::pipelinePeriod * 2);
    EXPECT_EQ(lastState(), State(Case::stalled));
    ASSERT_TRUE(engine->submitTexture(picture(), 0, frameDuration)) << "media still go to the client";

    notes->progress = {6, true};
    advance(streaming::StreamingEngine::pipelinePeriod);
    EXPECT_EQ(lastState(), State(Case::publishing));
    const std::vector<Case> reported = cases();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), Case::stalled), 1) << "reported once";
}

// Drops the published connection and answers every reconnection attempt with `refusal`.
class ReconnectionTest : public StreamingEngineFixture {
protected:
    void publishThenDrop(streaming::StreamConfiguration made = configuration())
    {
        ASSERT_TRUE(start(std::move(made)));
        drop();
    }

    void drop()
    {
        // The refusal has to go in before the failure: with the accepting answer still standing,
        // the first attempt would succeed. The pipeline finds the failure at its next cycle, hence
        // the advance by one period.
        notes->standingAnswer = std::unexpected(QStringLiteral("Connection refused"));
        notes->failure = QStringLiteral("Broken pipe");
        advance(streaming::StreamingEngine::pipelinePeriod);
    }

    // Each attempt comes exactly after its delay, not a millisecond sooner.
    void expectAttemptsAfter(const std::vector<std::chrono::milliseconds>& delays)
    {
        for (std::chrono::milliseconds delay : delays) {
            // The caller must arrive with a wait already running. The count is taken anew for each
            // delay, so an attempt that comes early fails at its own delay and not at a later one.
            const std::size_t before = notes->publishes.size();
            EXPECT_EQ(lastState(), State(Case::reconnecting));
            advance(delay - 1ms);
            EXPECT_EQ(notes->publishes.size(), before) << delay.count();
            advance(1ms);
            EXPECT_EQ(notes->publishes.size(), before + 1) << delay.count();
        }
    }
};

TEST_F(ReconnectionTest, WaitsLongerEachTimeThenGivesUp)
{
    publishThenDrop();
    // Guards the index below: three states from the start, then the error and the first
    // reconnecting.
    ASSERT_GE(statuses.size(), 5u);
    EXPECT_EQ(statuses[3].state, State::error(QStringLiteral("Broken pipe")));
    // The wait doubles from 1 s, and the fifth refused attempt is the last.
    expectAttemptsAfter({1s, 2s, 4s, 8s, 16s});
    EXPECT_EQ(lastState(), State::error(QStringLiteral("Reconnection failed after 5 attempts")));
    EXPECT_EQ(engine->getStatistics().reconnectionCount, 5) << "every attempt counts";
    // Between the attempts the state stays reconnecting.
    EXPECT_EQ(cases(),
        (std::vector {Case::disconnected, Case::connecting, Case::publishing, Case::error, Case::reconnecting,
            Case::reconnecting, Case::reconnecting, Case::reconnecting, Case::reconnecting, Case::error}));
    advance(60s);
    // The first publish and the five attempts; a further minute brings no other.
    EXPECT_EQ(notes->publishes.size(), 6u);
}

TEST_F(ReconnectionTest, TheDelayStopsGrowingAtItsCeiling)
{
    streaming::StreamConfiguration made = configuration();
    made.reconnectionSettings.initialDelay = 10.0;
    made.reconnectionSettings.maxAttempts = 4;
    publishThenDrop(made);
    // 10 s doubles to 20 s; the next step would be 40 s but is held at 30 s, and so is the one
    // after it.
    expectAttemptsAfter({10s, 20s, 30s, 30s});
    EXPECT_EQ(lastState(), State::error(QStringLiteral("Reconnection failed after 4 attempts")));
}

TEST_F(ReconnectionTest, AnAttemptThatSucceedsPublishesAgain)
{
    publishThenDrop();
    expectAttemptsAfter({1s, 2s});
    // Replaces the refusal before the third attempt, which is due 4 s after the second.
    notes->standingAnswer = FakeRtmpNotes::Answer {};
    advance(4s);
    EXPECT_EQ(lastState(), State(Case::publishing));
    advance(60s);
    EXPECT_EQ(lastState(), State(Case::publishing));
    EXPECT_EQ(notes->publishes.size(), 4u);
    EXPECT_EQ(engine->getStatistics().reconnectionCount, 3) << "two failed attempts and the one that took";
    EXPECT_GT(engine->getStatistics().duration, 60.0) << "the stream's statistics go on";
}

TEST_F(ReconnectionTest, AnOutsideStopEndsItWithoutAFurtherReport)
{
    publishThenDrop();
    // Half a second into the first wait of 1 s, so an attempt is still pending when the stop
    // comes.
    advance(500ms);
    stop();
    // Counted after the stop, so that the stop's own report is included and only later ones would
    // show.
    const std::size_t reported = statuses.size();
    advance(60s);
    EXPECT_EQ(statuses.size(), reported);
    EXPECT_EQ(lastState(), State(Case::disconnected));
    EXPECT_EQ(notes->publishes.size(), 1u);
}

TEST_F(ReconnectionTest, SwitchedOffTheErrorStands)
{
    ASSERT_TRUE(start());
    // Turned off in the middle of a stream. The two checks below make sure that only the switch
    // changes and the rest of the configuration stays.
    engine->setReconnectionEnabled(false);
    EXPECT_EQ(engine->getConfiguration().streamKey, u"key-one");
    EXPECT_EQ(engine->getConfiguration().reconnectionSettings.maxAttempts, 5);
    drop();
    EXPECT_EQ(lastState(), State::error(QStringLiteral("Broken pipe")));
    advance(60s);
    EXPECT_EQ(lastState(), State::error(QStringLiteral("Broken pipe")));
    EXPECT_EQ(notes->publishes.size(), 1u);
}

TEST_F(ReconnectionTest, WithNoAttemptsItGivesUpAtOnce)
{
    streaming::StreamConfiguration made = configuration();
    made.reconnectionSettings.maxAttempts = 0;
    publishThenDrop(made);
    // The first error is the broken pipe, the second the giving up. No reconnecting comes between
    // them, as there is no attempt to wait for.
    EXPECT_EQ(cases(),
        (std::vector {Case::disconnected, Case::connecting, Case::publishing, Case::error, Case::error}));
    EXPECT_EQ(lastState(), State::error(QStringLiteral("Reconnection failed after 0 attempts")));
}

} // namespace
} // namespace tessaroy::test
