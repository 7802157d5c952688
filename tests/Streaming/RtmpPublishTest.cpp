/*
 * Publishes through the real FFmpeg client to servers on the loopback address and checks what
 * arrives. The fixture starts nginx, makes a new stream key and notes the states the engine
 * reports. ProgramSignal or the test itself submits numbered pictures, and RtmpReadBack reads them
 * back live or from the server's recording, so that lost, repeated or reordered pictures show in
 * their numbers. The signal's timer needs the event loop: it fires only while a test spins or
 * waits for a coroutine. Other tests use servers that are down, untrusted or silent to check
 * failures and cancelled starts.
 */
#include "CounterPicture.h"
#include "NginxRtmpServer.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "Platform/Time/QtScheduler.h"
#include "Platform/Time/SystemHostClock.h"
#include "Platform/Time/SystemWallClock.h"
#include "RtmpReadBack.h"
#include "Streaming/FfmpegRtmpClient.h"
#include "Streaming/StreamingEngine.h"
#include "Streaming/StreamingViewModel.h"
#include "Support/EventLoop.h"
#include "Support/ProcessThreads.h"
#include "TlsLoopbackServer.h"

#include <QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <set>

namespace tessaroy::test {
namespace {

using namespace std::chrono_literals;
using Case = streaming::StreamingStatus::State::Case;

constexpr int width = 640;
constexpr int height = 360;
// A thirtieth of a second, cut to whole nanoseconds.
constexpr std::int64_t frameNanoseconds = 33'333'333;
constexpr int blockFrames = 1024;
// 1024 frames at 48 kHz last 21,333,333 ns after integer division; the third of a nanosecond lost
// per block does not matter over a test.
constexpr std::int64_t blockNanoseconds = blockFrames * 1'000'000'000LL / 48'000;

// The test's program: a picture every 1/30 s (or `pictureNanoseconds`) whose stripes count the
// frames, as a camera's frame counter does, and a 440 Hz tone in blocks of 1024 frames, both stamped
// on the host clock and handed to the engine as they fall due, checked every `handOverEvery`. Frames that the
// engine refuses (while it reconnects) still count, as a camera's would.
class ProgramSignal {
public:
    enum class Sound { tone, none };

    explicit ProgramSignal(streaming::StreamingEngine& engine, Sound sound = Sound::tone,
        std::chrono::milliseconds handOverEvery = 5ms, std::int64_t pictureNanoseconds = frameNanoseconds)
        : engine_(engine)
        , sound_(sound)
        , pictureNanoseconds_(pictureNanoseconds)
    {
        const std::int64_t now = clock().nowNanoseconds();
        // Picture and sound start from the same instant, so their time stamps share one origin.
        nextPictureAt_ = now;
        nextBlockAt_ = now;
        // The lambda holds this object's address; the timer is a member, so the connection ends
        // together with the object.
        QObject::connect(&timer_, &QTimer::timeout, [this] { pump(); });
        timer_.start(handOverEvery);
    }

    int framesMade() const { return counter_; }

private:
    static const platform::HostClock& clock() { return platform::SystemHostClock::shared(); }

    // Hands on everything that has fallen due since the last turn, stamped with the time it was
    // due and not with the current time. A late turn therefore submits several pictures in a row,
    // still evenly spaced. If the timer is 100 ms late, three or so pictures go out at once, 33.3
    // ms apart by their stamps.
    void pump()
    {
        const std::int64_t now = clock().nowNanoseconds();
        while (nextPictureAt_ <= now) {
            // The result is ignored on purpose: the counter goes up even when the engine refuses
            // the picture, so a refusal leaves a gap in the numbers. The duration of 20/600 is
            // 1/30 s, whatever pace the pictures are made at.
            static_cast<void>(
                engine_.submitTexture(picture(counter_++), nextPictureAt_, platform::MediaTime(20, 600)));
            nextPictureAt_ += pictureNanoseconds_;
        }
        while (sound_ == Sound::tone && nextBlockAt_ <= now) {
            std::vector<float> samples(blockFrames * 2);
            // sample_ runs on from block to block, so the sine has no jump in phase where two
            // blocks meet.
            for (int frame = 0; frame < blockFrames; ++frame, ++sample_) {
                const float value = 0.3f
                    * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * sample_ / 48'000.0));
                // The samples are interleaved, and both channels carry the same tone.
                samples[2 * frame] = value;
                samples[2 * frame + 1] = value;
            }
            auto block = audio::AudioSampleBuffer::fromInterleavedFloats(
                samples, 48'000.0, 2, platform::MediaTime(nextBlockAt_, 1'000'000'000));
            if (block)
                static_cast<void>(engine_.submitAudioBuffer(streaming::StreamAudioBuffer(*block)));
            nextBlockAt_ += blockNanoseconds;
        }
    }

public:
    // Static and public so that a test can submit numbered pictures itself, without the timer.
    static platform::SharedTexture picture(int counter)
    {
        platform::TextureDescriptor descriptor;
        descriptor.width = width;
        descriptor.height = height;
        platform::SharedTexture made = platform::Texture::make(descriptor).value();
        // The number is drawn into the picture itself, so it survives encoding and can be read
        // from the decoded frame.
        drawCounter(made->mutableBytes(), made->bytesPerRow(), width, height, counter);
        return made;
    }

private:
    // Only a reference: the engine has to outlive the signal. The tests keep the signal local,
    // while the engine belongs to the fixture.
    streaming::StreamingEngine& engine_;
    const Sound sound_;
    const std::int64_t pictureNanoseconds_;
    QTimer timer_;
    int counter_ = 0;
    // Counts sound frames since the start, across blocks.
    std::int64_t sample_ = 0;
    std::int64_t nextPictureAt_;
    std::int64_t nextBlockAt_;
};

class RtmpPublishTest : public ::testing::Test {
protected:
    // A failed start ends the test here, with nginx's own reason in the message.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.failure().toStdString(); }

    streaming::StreamConfiguration configuration() const
    {
        streaming::StreamConfiguration made = streaming::StreamConfiguration::defaults();
        made.rtmpURL = server.ingestURL();
        made.streamKey = key;
        made.videoSettings.resolution = QSizeF(width, height);
        made.videoSettings.bitrate = 1'000'000;
        return made;
    }

    // Looks at the latest state alone, so an earlier publishing or reconnecting does not satisfy a
    // wait for a new one.
    bool reached(Case state) const { return !states.empty() && states.back() == state; }

    // Requires rising picture numbers but allows gaps, since a reader can join late and pictures
    // can be dropped. A fatal failure in here returns from this helper only; the calling test goes
    // on.
    void expectInOrder(const RtmpReadBack::Result& result) const
    {
        EXPECT_EQ(result.videoCodec, u"h264");
        EXPECT_EQ(result.audioCodec, u"aac");
        ASSERT_GE(result.counters.size(), 30u) << result.failure.toStdString();
        for (std::size_t i = 1; i < result.counters.size(); ++i)
            ASSERT_GT(result.counters[i], result.counters[i - 1]) << "picture " << i;
        ASSERT_GE(result.audioSeconds.size(), 30u);
        // An AAC packet holds 1024 frames, 21.33 ms at 48 kHz. RTMP and FLV carry whole
        // milliseconds, so the steps read back are 21 or 22 ms, and 1.5 ms of tolerance covers the
        // rounding but no missing packet.
        for (std::size_t i = 1; i < result.audioSeconds.size(); ++i)
            ASSERT_NEAR(result.audioSeconds[i] - result.audioSeconds[i - 1], 1024.0 / 48'000.0, 0.0015)
                << "sound packet " << i;
    }

    // The FLV the server recorded of the stream, once it holds `pictures` pictures.
    RtmpReadBack::Result recorded(std::size_t pictures) const
    {
        RtmpReadBack::Result result;
        // The server may still be writing, so the file is opened and read from its beginning on
        // each try. After the time limit the last reading is returned as it is; callers have to
        // check the number of pictures themselves.
        spinUntil(
            [&] {
                RtmpReadBack file(server.recordedFlv(key), 30s);
                result = file.finish();
                return result.counters.size() >= pictures;
            },
            60s);
        return result;
    }

    // Declared first, so it captures from before the server and the engine exist until after they
    // are gone.
    platform::LogCapture logs;
    NginxRtmpServer server;
    // New for each test, so finding it in a log can only mean that this stream's key was written
    // there.
    const QString key = QStringLiteral("key-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    streaming::StreamingEngine engine {streaming::StreamingEngine::Dependencies {
        std::make_unique<streaming::FfmpegRtmpClient>(), platform::QtScheduler::shared(),
        platform::SystemHostClock::shared(), platform::SystemWallClock::shared()}};
    // The states in the order they were reported, repeats included.
    std::vector<Case> states;
    // Declared last, so it is destroyed before the engine it listens to and the list it appends
    // to.
    platform::Subscription noting = engine.statusUpdates.connect(
        [this](const streaming::StreamingStatus& status) { states.push_back(status.state.kind()); });
};

TEST_F(RtmpPublishTest, TheStreamReadBackHoldsThePicturesInOrderAndTheSound)
{
    RtmpReadBack reader(server.playURL(key), 120s);
    const auto started = QCoro::waitFor(engine.startStream(configuration()));
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    ProgramSignal signal(engine);
    // Ninety pictures are three seconds of the program.
    ASSERT_TRUE(spinUntil([&] { return reader.picturesSeen() >= 90; }, 120s));
    QCoro::waitFor(engine.stopStream());
    reader.stop();
    expectInOrder(reader.finish());
    // The reader cannot have seen more pictures than were published, so the engine's count has to
    // reach at least the same number.
    EXPECT_GE(engine.getStatus().framesPublished, 90);
    EXPECT_FALSE(logs.contains(key)) << "the stream key reached a log";
}

TEST_F(RtmpPublishTest, PicturesHandedOverInBurstsAllGoOut)
{
    // As the program clock hands on the ticks it missed at once: eight pictures every eight frames.
    RtmpReadBack reader(server.playURL(key), 120s);
    const auto started = QCoro::waitFor(engine.startStream(configuration()));
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    // The timer fires every 264 ms, in which seven or eight pictures of 33.3 ms fall due; pump()
    // submits them in one go.
    ProgramSignal signal(engine, ProgramSignal::Sound::tone, 8 * 33ms);
    ASSERT_TRUE(spinUntil([&] { return reader.picturesSeen() >= 150; }, 120s));
    QCoro::waitFor(engine.stopStream());
    reader.stop();
    const RtmpReadBack::Result result = reader.finish();
    expectInOrder(result);
    // expectInOrder() accepts gaps, so the check for consecutive numbers has to be made here: a
    // burst may not cost a single picture.
    for (std::size_t i = 1; i < result.counters.size(); ++i)
        ASSERT_EQ(result.counters[i], result.counters[i - 1] + 1) << "the pictures before picture " << i;
}

TEST_F(RtmpPublishTest, EveryPictureHandedOverBeforeTheStopGoesOut)
{
    const auto started = QCoro::waitFor(engine.startStream(configuration()));
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    // A second of pictures at once, as a program that catches up hands them on, then the stop: the
    // pictures still waiting for the encoder, and those inside it, are sent before the connection goes.
    constexpr int handedOver = 30;
    const std::int64_t start = platform::SystemHostClock::shared().nowNanoseconds();
    // The stamps run ahead of the clock, the last by 29 frames or about 967 ms, while the calls
    // follow each other at once. Each must be accepted, or the comparison below would not be about
    // the stop.
    for (int counter = 0; counter < handedOver; ++counter)
        ASSERT_TRUE(engine.submitTexture(ProgramSignal::picture(counter), start + counter * frameNanoseconds,
            platform::MediaTime(20, 600)));
    QCoro::waitFor(engine.stopStream());
    // Read from the server's recording, which remains after the stream has ended.
    const RtmpReadBack::Result result = recorded(handedOver);
    std::vector<int> expected(handedOver);
    std::iota(expected.begin(), expected.end(), 0);
    // The whole list from 0 to 29 must match, so a picture lost at either end shows as well as one
    // in the middle.
    EXPECT_EQ(result.counters, expected) << result.failure.toStdString();
    // No sound was submitted at all, yet the track is there.
    EXPECT_EQ(result.audioCodec, u"aac");
}

TEST_F(RtmpPublishTest, AFasterProgramGoesOutAtTheStreamsOwnRate)
{
    // A 60 fps program on the stream's 30 fps.
    const auto started = QCoro::waitFor(engine.startStream(configuration()));
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    constexpr int ticks = 120;
    int made = 0;
    {
        // A picture every 16,666,666 ns. The block ends the signal and its timer, so no more
        // pictures are made while the stop is awaited and the count taken inside stays final.
        ProgramSignal signal(engine, ProgramSignal::Sound::tone, 5ms, 1'000'000'000 / 60);
        ASSERT_TRUE(spinUntil([&] { return signal.framesMade() >= ticks; }, 120s));
        // A slow turn hands on every tick that fell due meanwhile: more than asked for.
        made = signal.framesMade();
    }
    QCoro::waitFor(engine.stopStream());
    const RtmpReadBack::Result result = recorded(ticks / 2);
    ASSERT_GE(result.counters.size(), std::size_t(ticks / 2)) << result.failure.toStdString();
    // Every second tick goes out, beginning with tick 0. With 121 ticks made, the even ones from 0
    // to 120 are 61 pictures, which is 121 / 2 + 1.
    EXPECT_LE(result.counters.size(), std::size_t(made / 2 + 1));
    EXPECT_EQ(result.counters.front(), 0);
    for (std::size_t i = 1; i < result.counters.size(); ++i) {
        ASSERT_EQ(result.counters[i] - result.counters[i - 1], 2) << "every second tick; picture " << i;
        // Picture i belongs i thirtieths of a second after the first: picture 2 at 66.67 ms, which
        // whole milliseconds show as 66 or 67. Measuring from the first picture rather than the
        // previous one would reveal a drift that adds up.
        const double expected = static_cast<double>(i) * 1000.0 / 30.0;
        ASSERT_LE(std::abs(static_cast<double>(result.videoMilliseconds[i] - result.videoMilliseconds.front())
                      - expected),
            1.0)
            << "the FLV's time of picture " << i;
    }
}

TEST_F(RtmpPublishTest, TheStreamsEncoderAndSenderRunAheadOfDefaultPriorityWork)
{
    // Raising a priority needs a permission from the system; without it the threads could not show
    // the expected value.
    if (!mayRaiseThreadPriority())
        GTEST_SKIP() << "this process may not raise a thread's priority";
    // Else the threads would have the raised priority from the test's own thread.
    ASSERT_GT(callingThreadNiceValue(), platform::realTimeThreadNiceValue);
    // Taken before the start, so the comparison below leaves out the threads that were already
    // there.
    const std::set<int> before = processThreadIds();
    const auto started = QCoro::waitFor(engine.startStream(configuration()));
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    ProgramSignal signal(engine);
    // By thirty published pictures the threads of the stream are at work and have had time to set
    // their priority.
    ASSERT_TRUE(spinUntil([&] { return engine.getStatus().framesPublished >= 30; }, 120s));
    const std::vector<ProcessThread> threads = threadsStartedSince(before);
    // The sender, the encoder thread and the video encoder's own.
    EXPECT_GE(threads.size(), 3u);
    for (const ProcessThread& thread : threads)
        EXPECT_LE(thread.niceValue, platform::realTimeThreadNiceValue) << thread.name << " " << thread.id;
    QCoro::waitFor(engine.stopStream());
}

TEST_F(RtmpPublishTest, AStreamWithoutSoundStillCarriesAnAacTrack)
{
    RtmpReadBack reader(server.playURL(key), 120s);
    const auto started = QCoro::waitFor(engine.startStream(configuration()));
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    // The signal submits no blocks, but expectInOrder() still asks for at least 30 evenly spaced
    // sound packets, so they have to come from the stream's side.
    ProgramSignal signal(engine, ProgramSignal::Sound::none);
    ASSERT_TRUE(spinUntil([&] { return reader.picturesSeen() >= 90; }, 120s));
    QCoro::waitFor(engine.stopStream());
    reader.stop();
    expectInOrder(reader.finish());
}

TEST_F(RtmpPublishTest, AServerThatComesBackGetsTheStreamAgain)
{
    const auto started = QCoro::waitFor(engine.startStream(configuration()));
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    ProgramSignal signal(engine);
    constexpr int cycles = 20;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        server.kill();
        // The drop must be noticed before the server returns. Otherwise the wait for publishing
        // below could be met by the state left from the previous round.
        ASSERT_TRUE(spinUntil([&] { return reached(Case::reconnecting); }, 60s)) << "cycle " << cycle;
        // Listens on the same port as before, so the engine's configured address is still right.
        ASSERT_TRUE(server.start()) << server.failure().toStdString();
        ASSERT_TRUE(spinUntil([&] { return reached(Case::publishing); }, 120s)) << "cycle " << cycle;
    }
    const int madeBefore = signal.framesMade();
    // Made only after the last restart, since each kill would have cut the reader's connection as
    // well.
    RtmpReadBack reader(server.playURL(key), 120s);
    ASSERT_TRUE(spinUntil([&] { return reader.picturesSeen() >= 30; }, 120s));
    // Attempts made while the server was still down may count too, hence at least and not exactly.
    EXPECT_GE(engine.getStatistics().reconnectionCount, cycles) << "an attempt at least for each drop";
    QCoro::waitFor(engine.stopStream());
    reader.stop();
    const RtmpReadBack::Result result = reader.finish();
    expectInOrder(result);
    // Asked again because a fatal failure in expectInOrder() does not end this test, and front()
    // needs an element.
    ASSERT_FALSE(result.counters.empty());
    // A picture carries only the lowest counterBits bits of its number, so the count made so far
    // is reduced in the same way before comparing.
    EXPECT_GE(result.counters.front(), madeBefore % (1 << RtmpReadBack::counterBits)) << "the stream goes on";
    EXPECT_FALSE(logs.contains(key)) << "the stream key reached a log";
}

TEST_F(RtmpPublishTest, AServerThatRefusesIsAConnectionFailure)
{
    streaming::StreamConfiguration made = configuration();
    // The address stays the same but nothing listens there any more, so the connection is refused
    // at once.
    server.kill();
    const auto started = QCoro::waitFor(engine.startStream(made));
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind(), streaming::StreamingEngineError::Kind::connectionFailed);
    EXPECT_TRUE(started.error().errorDescription().startsWith(u"Connection failed: "));
    EXPECT_EQ(states, (std::vector {Case::disconnected, Case::connecting, Case::error}));
}

TEST_F(RtmpPublishTest, AnRtmpsServerWithAnUntrustedCertificateIsRefusedBeforeTheKeyGoesOut)
{
    struct Impostor {
        const char* what;
        bool inTheStore; // the store holds its certificate, made out to "localhost"
        const char* host; // where the stream goes
    };
    const Impostor impostors[] = {
        {"a self-signed certificate", false, "localhost"},
        {"a trusted certificate for another name", true, "127.0.0.1"},
    };
    for (const Impostor& impostor : impostors) {
        SCOPED_TRACE(impostor.what);
        TlsLoopbackServer tls;
        ASSERT_TRUE(tls.start(QStringLiteral("localhost"))) << tls.failure().toStdString();
        // OpenSSL reads its default trusted certificates from the file named by this variable.
        if (impostor.inTheStore)
            qputenv("SSL_CERT_FILE", tls.certificatePath().toUtf8());
        // The engine is used for both rounds; without this the second list would begin with the
        // states of the first.
        states.clear();
        streaming::StreamConfiguration made = configuration();
        made.rtmpURL = tls.ingestURL(QString::fromLatin1(impostor.host));
        const auto started = QCoro::waitFor(engine.startStream(made));
        // Unset before the assertions, because a fatal one returns at once and would leave the
        // variable set for later tests.
        qunsetenv("SSL_CERT_FILE");
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().kind(), streaming::StreamingEngineError::Kind::connectionFailed);
        EXPECT_TRUE(started.error().errorDescription().contains(u"the server's certificate is not trusted"))
            << started.error().errorDescription().toStdString();
        EXPECT_EQ(states, (std::vector {Case::disconnected, Case::connecting, Case::error}));
        // The client went as far as the certificate, then left without a byte of RTMP.
        ASSERT_TRUE(spinUntil(
            [&] { return tls.connections() > 0 && tls.connectionsEnded() == tls.connections(); }, 60s));
        // The handshake itself completed, so the refusal came from the client's check of the
        // certificate and not from a broken connection.
        EXPECT_GE(tls.handshakesCompleted(), 1);
        EXPECT_TRUE(tls.received().isEmpty()) << tls.received().size() << " bytes reached the server";
    }
    EXPECT_FALSE(logs.contains(key)) << "the stream key reached a log";
}

TEST_F(RtmpPublishTest, AnRtmpsServerWhoseCertificateIsTrustedGetsTheStream)
{
    TlsLoopbackServer front;
    ASSERT_TRUE(front.start(QStringLiteral("localhost"))) << front.failure().toStdString();
    // The front ends the TLS connection and passes the stream on to nginx, so the reader can play
    // it from nginx directly over plain RTMP.
    front.relayTo(static_cast<quint16>(server.port()));
    // This computer's store holds the front's certificate alone.
    qputenv("SSL_CERT_FILE", front.certificatePath().toUtf8());
    RtmpReadBack reader(server.playURL(key), 120s);
    streaming::StreamConfiguration made = configuration();
    made.rtmpURL = front.ingestURL(QStringLiteral("localhost"));
    const auto started = QCoro::waitFor(engine.startStream(made));
    // Needed only while connecting; the stream goes on without it.
    qunsetenv("SSL_CERT_FILE");
    ASSERT_TRUE(started) << started.error().errorDescription().toStdString();
    ProgramSignal signal(engine);
    ASSERT_TRUE(spinUntil([&] { return reader.picturesSeen() >= 30; }, 120s));
    QCoro::waitFor(engine.stopStream());
    reader.stop();
    const RtmpReadBack::Result result = reader.finish();
    EXPECT_EQ(result.videoCodec, u"h264");
    EXPECT_EQ(result.audioCodec, u"aac");
    EXPECT_FALSE(logs.contains(key)) << "the stream key reached a log";
}

TEST_F(RtmpPublishTest, TheViewModelsStopWinsOverAConnectThatHangs)
{
    // Takes the connection and never answers the handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // maker() returns a factory, called here straight away with an audio engine. This model has a
    // streaming engine of its own, so the fixture's engine and its noted states play no part.
    std::unique_ptr<production::StreamingViewModelInterface> model = streaming::StreamingViewModel::maker(
        platform::QtScheduler::shared(), platform::SystemHostClock::shared(),
        platform::SystemWallClock::shared())(std::make_shared<audio::AudioEngine>());
    // Not awaited yet: a QCoro task runs at once up to its first suspension, and the event loop
    // served by spinUntil() carries it on from there.
    auto starting = model->start(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(silent.serverPort()), key);
    // A pending connection shows that the client is past the TCP connect and now waits for an RTMP
    // answer.
    ASSERT_TRUE(spinUntil([&] { return silent.hasPendingConnections(); }, 60s));
    QTcpSocket* peer = silent.nextPendingConnection();
    EXPECT_EQ(model->statusMessage.get(), u"Connecting...");
    // The stop must complete while the start is still open; awaiting the start first would wait on
    // the silent server.
    QCoro::waitFor(model->stop());
    EXPECT_FALSE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"✅ Stream stopped");
    // The abandoned start still ends, with false, so whoever awaits it is not left hanging.
    EXPECT_FALSE(QCoro::waitFor(std::move(starting)));
    EXPECT_EQ(model->statusMessage.get(), u"✅ Stream stopped") << "the abandoned start says nothing after";
    // The connect was abandoned, not left to its own limit: its socket has gone.
    EXPECT_TRUE(spinUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(RtmpPublishTest, AStopEndsAConnectionThatHangs)
{
    // Takes the connection and never answers the handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    streaming::StreamConfiguration made = configuration();
    made.rtmpURL = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(silent.serverPort());
    // Left running as a task, so that the stop can be called while it is still connecting.
    auto starting = engine.startStream(made);
    ASSERT_TRUE(spinUntil([&] { return silent.hasPendingConnections(); }, 60s));
    QCoro::waitFor(engine.stopStream());
    // The stop came first; the start it interrupted is then awaited for its result.
    const auto started = QCoro::waitFor(std::move(starting));
    ASSERT_FALSE(started);
    // A stop asked for by the caller is told apart from a server that cannot be reached, which
    // gives connectionFailed.
    EXPECT_EQ(started.error().kind(), streaming::StreamingEngineError::Kind::cancelled);
    // The last state is disconnected and not error, since the user ended the attempt.
    EXPECT_EQ(states.back(), Case::disconnected);
}

} // namespace
} // namespace tessaroy::test
