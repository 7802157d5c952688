#include "Video/PlayerTexturePlayback.h"
#include "Effects/TestEffects.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include "Platform/Media/MediaFixture.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Time/SystemHostClock.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <numeric>
#include <set>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::video;
using test::MediaFixture;
using test::spinFor;
using test::spinUntil;

namespace {

// One playback on a manual display clock with a registry and scheduler of its own.
struct Rig {
    ManualDisplayTickSource* source = new ManualDisplayTickSource;
    DisplayLinkHub hub {std::unique_ptr<DisplayTickSource>(source)};
    platform::ManualClock scheduler;
    std::shared_ptr<platform::MediaPlayer> player;
    std::shared_ptr<PlayerTexturePlayback> playback;

    Rig(const QString& path, MediaFrameRegistry& registry,
        const platform::HostClock& hostClock = platform::SystemHostClock::shared())
    {
        player = std::make_shared<platform::MediaPlayer>(path.toStdString(), hostClock);
        spinUntil([&] { return player->status() != platform::MediaPlayerStatus::unknown; });
        playback = PlayerTexturePlayback::make(
            player, player->videoOutput(), platform::Device::systemDefault(), {&hub, &registry, &scheduler});
    }
    // A frame still being drawn publishes to the test's registry: it completes before the registry goes.
    ~Rig()
    {
        if (playback) {
            playback->stop();
            settle();
        }
    }

    static std::uint64_t now() { return std::uint64_t(platform::SystemHostClock::shared().nowNanoseconds()); }

    // Waits until everything queued on the playback (and the frame's GPU work) has run.
    void settle()
    {
        std::atomic<bool> done {false};
        playback->postToOutputQueue([&] { done.store(true); });
        spinUntil([&] { return done.load(); });
        spinUntil([&] { return playback->statistics().inFlight == 0; });
    }

    // Ticks at the real host time until a frame is produced.
    platform::SharedTexture tickUntilFrame(platform::SharedTexture after = nullptr)
    {
        platform::SharedTexture latest;
        spinUntil([&] {
            source->tick(now());
            spinFor(std::chrono::milliseconds(5));
            latest = playback->latestTexture();
            return latest && latest != after;
        });
        return latest;
    }
};

std::array<int, 3> centrePixel(const platform::SharedTexture& texture)
{
    const std::uint8_t* pixel = texture->row(texture->height() / 2) + std::size_t(texture->width() / 2) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

} // namespace

TEST(PlayerTexturePlayback, PlaysAFileIntoTexturesOnTheDisplayTick)
{
    MediaFrameRegistry registry;
    Rig rig(MediaFixture::h264Aac(), registry);
    ASSERT_TRUE(rig.playback);
    EXPECT_DOUBLE_EQ(rig.playback->contentFPS(), 30.0);
    std::atomic<int> framesForVision {0};
    std::atomic<int> sizeChanges {0};
    rig.playback->onFrameForCV = [&](const platform::SharedPixelBuffer&, platform::MediaTime, std::uint64_t) {
        framesForVision.fetch_add(1);
    };
    rig.playback->onSizeChange = [&](int width, int height) {
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 180);
        sizeChanges.fetch_add(1);
    };
    rig.player->play();
    rig.playback->start();
    EXPECT_TRUE(rig.hub.isRunning());

    auto first = rig.tickUntilFrame();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 320);
    EXPECT_EQ(first->height(), 180);
    EXPECT_EQ(first->pixelFormat(), platform::PixelFormat::bgra8Unorm);
    auto second = rig.tickUntilFrame(first);
    EXPECT_NE(second, first);
    EXPECT_GE(framesForVision.load(), 2);
    EXPECT_EQ(sizeChanges.load(), 1);
    EXPECT_EQ(rig.playback->sourceKey().rfind("url:file://", 0), 0u);
    EXPECT_NE(rig.playback->sourceKey().find("|effects:none"), std::string::npos);

    rig.playback->stop();
    EXPECT_FALSE(rig.playback->latestTexture());
    EXPECT_FALSE(rig.hub.isRunning());
}

TEST(PlayerTexturePlayback, TheGateHoldsPullsToTheContentRate)
{
    MediaFrameRegistry registry;
    Rig rig(MediaFixture::solidColour(
                QStringLiteral("gray"), false, {}, QStringLiteral("64x36"), QStringLiteral("30000/1001")),
        registry);
    ASSERT_TRUE(rig.playback);
    EXPECT_NEAR(rig.playback->contentFPS(), 29.97, 0.01);
    rig.playback->start();
    const std::uint64_t base = Rig::now();
    for (int tick = 0; tick < 120; ++tick)
        rig.source->tick(base + std::uint64_t(tick * 1e9 / 60));
    rig.settle();
    EXPECT_NEAR(double(rig.playback->statistics().gatedTicks), 60.0, 1.0);
}

TEST(PlayerTexturePlayback, PlaybacksOfTheSameSourceShareTheFrameOfATick)
{
    MediaFrameRegistry registry;
    const QString path = MediaFixture::h264Aac();
    Rig producer(path, registry);
    Rig consumer(path, registry);
    ASSERT_TRUE(producer.playback && consumer.playback);
    std::atomic<int> consumerPulls {0};
    consumer.playback->onFrameForCV = [&](const platform::SharedPixelBuffer&, platform::MediaTime,
                                          std::uint64_t) { consumerPulls.fetch_add(1); };
    producer.playback->start();
    consumer.playback->start();

    // The producer makes the frame of one host time; the consumer then asks for the same host time.
    std::uint64_t hostTime = 0;
    ASSERT_TRUE(spinUntil([&] {
        hostTime = Rig::now();
        producer.source->tick(hostTime);
        producer.settle();
        return bool(producer.playback->latestTexture());
    }));
    spinUntil([&] {
        return registry.acquireFrameSlot(producer.playback->sourceKey(), hostTime).shared != nullptr;
    });
    consumer.source->tick(hostTime);
    consumer.settle();
    EXPECT_EQ(consumer.playback->latestTexture(), producer.playback->latestTexture());
    EXPECT_EQ(consumer.playback->statistics().sharedFrames, 1u);
    EXPECT_EQ(consumerPulls.load(), 0);
}

TEST(PlayerTexturePlayback, NeverRewritesATextureStillHeld)
{
    MediaFrameRegistry registry;
    Rig rig(MediaFixture::h264Aac(), registry);
    ASSERT_TRUE(rig.playback);
    rig.player->play();
    rig.playback->start();
    // A consumer keeps every frame it was shown: each frame lands in a texture of its own until the ring
    // is at its limit, then frames are dropped instead of overwriting a held one.
    std::vector<platform::SharedTexture> held;
    std::set<const platform::Texture*> distinct;
    platform::SharedTexture last;
    while (held.size() < std::size_t(PlayerTexturePlayback::maximumRingSize)) {
        last = rig.tickUntilFrame(last);
        ASSERT_TRUE(last);
        held.push_back(last);
        distinct.insert(last.get());
    }
    rig.playback->setLatestTexture(nullptr);
    last.reset();
    EXPECT_EQ(distinct.size(), held.size());
    EXPECT_EQ(rig.playback->statistics().ringSize, PlayerTexturePlayback::maximumRingSize);
    ASSERT_TRUE(spinUntil([&] {
        rig.source->tick(Rig::now());
        spinFor(std::chrono::milliseconds(5));
        return rig.playback->statistics().droppedDueToBackpressure > 0;
    }));
    EXPECT_FALSE(rig.playback->latestTexture());
    // Letting go of them frees the ring again.
    held.clear();
    EXPECT_TRUE(rig.tickUntilFrame());
}

TEST(PlayerTexturePlayback, ConvertsWithTheStreamsRange)
{
    const struct {
        QString colour;
        bool fullRange;
        int expected;
    } cases[] = {
        {QStringLiteral("black"), false, 0},
        {QStringLiteral("white"), false, 255},
        {QStringLiteral("black"), true, 0},
        {QStringLiteral("white"), true, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour.toStdString() + (c.fullRange ? " full" : " video"));
        MediaFrameRegistry registry;
        Rig rig(MediaFixture::solidColour(c.colour, c.fullRange, QStringLiteral("bt709")), registry);
        ASSERT_TRUE(rig.playback);
        rig.playback->start();
        const auto frame = rig.tickUntilFrame();
        ASSERT_TRUE(frame);
        for (const int channel : centrePixel(frame))
            EXPECT_NEAR(channel, c.expected, 3);
    }
}

TEST(PlayerTexturePlayback, ChainEditsRedrawThePausedFrameOncePerBurst)
{
    MediaFrameRegistry registry;
    Rig rig(MediaFixture::solidColour(QStringLiteral("black"), false, {}), registry);
    ASSERT_TRUE(rig.playback);
    rig.playback->start();
    const auto raw = rig.tickUntilFrame();
    ASSERT_TRUE(raw);
    rig.settle();

    auto chain = effects::EffectChain::make(QStringLiteral("Preview Effects"));
    auto effect = effects::makeEffect<effects::sample::FillTestEffect>();
    effect->setParameterValue(QStringLiteral("level"), 128);
    chain->addEffect(effect);
    auto runner = std::make_shared<EffectRunner>(platform::Device::systemDefault(), chain);
    rig.playback->setEffectRunner(runner);
    EXPECT_NE(rig.playback->sourceKey().find("|effects:"), std::string::npos);
    EXPECT_EQ(rig.playback->sourceKey().find("|effects:none"), std::string::npos);

    const auto redraws = [&] { return rig.playback->statistics().frameIndex; };
    rig.settle();
    const auto before = redraws();
    rig.scheduler.advance(std::chrono::milliseconds(20));
    rig.settle();
    spinUntil([&] { return rig.playback->latestTexture() != raw; });
    EXPECT_EQ(redraws(), before + 1);
    EXPECT_EQ(centrePixel(rig.playback->latestTexture())[0], 128);

    // Ten edits in a burst: one redraw, showing the last value.
    for (int i = 1; i <= 10; ++i)
        effect->setParameterValue(QStringLiteral("level"), float(i) * 25.5f);
    rig.settle();
    rig.scheduler.advance(std::chrono::milliseconds(20));
    rig.settle();
    spinUntil([&] { return centrePixel(rig.playback->latestTexture())[0] == 255; });
    EXPECT_EQ(redraws(), before + 2);
    EXPECT_EQ(rig.playback->latestRawTexture(), raw);

    // A replaced runner's chain no longer reaches this playback; no runner shows the raw frame.
    rig.playback->setEffectRunner(nullptr);
    EXPECT_FALSE(runner->hasChainListener());
    rig.settle();
    rig.scheduler.advance(std::chrono::milliseconds(20));
    rig.settle();
    spinUntil([&] { return rig.playback->latestTexture() == raw; });
    EXPECT_EQ(rig.playback->latestTexture(), raw);
    const auto settled = redraws();
    effect->setParameterValue(QStringLiteral("level"), 0.2f);
    rig.settle();
    rig.scheduler.advance(std::chrono::milliseconds(40));
    rig.settle();
    EXPECT_EQ(redraws(), settled);
}

namespace {

struct SecondPlayed {
    std::vector<int> shown; // frame numbers handed to conversion, in order
    PlaybackStatistics statistics;
};

// Plays one second of a 64x36 file of `rate` on a manual host clock that the player's clock follows too,
// with 66 display ticks: tick n at `tickAt(n)` display periods after the start. `afterTick` runs once
// each tick's frame has been drawn.
SecondPlayed playOneSecond(const QString& rate, double fps, int frames,
    const std::function<double(int)>& tickAt, const std::function<void(int, Rig&)>& afterTick = {})
{
    SecondPlayed played;
    platform::ManualClock host(1'000'000'000);
    MediaFrameRegistry registry;
    Rig rig(MediaFixture::solidColour(QStringLiteral("gray"), false, {}, QStringLiteral("64x36"), rate),
        registry, host);
    EXPECT_TRUE(rig.playback);
    if (!rig.playback)
        return played;
    std::mutex mutex;
    rig.playback->onFrameForCV
        = [&](const platform::SharedPixelBuffer&, platform::MediaTime time, std::uint64_t) {
              std::lock_guard lock(mutex);
              played.shown.push_back(int(std::lround(time.seconds() * fps)));
          };
    const auto output = rig.player->videoOutput();
    EXPECT_TRUE(spinUntil([&] { return output->hasNewPixelBuffer(output->currentItemTime()); }));
    rig.player->play();
    rig.playback->start();
    const std::int64_t start = host.nowNanoseconds();
    int last = -1;
    for (int tick = 0; tick < 66; ++tick) {
        const std::int64_t at = start + std::int64_t(std::llround(tickAt(tick) * 1e9 / 60));
        host.advance(std::chrono::nanoseconds(at - host.nowNanoseconds()));
        // Decoding runs on its own threads: let it catch up with the picture due at this tick.
        const auto item = output->itemTimeForHostTime(at);
        const int due = int(std::floor(item.seconds() * fps + 1e-6));
        if (due > last && due < frames)
            spinUntil([&] { return output->hasNewPixelBuffer(item); }, std::chrono::seconds(10));
        last = std::max(last, due);
        rig.source->tick(std::uint64_t(at));
        rig.settle();
        if (afterTick)
            afterTick(tick, rig);
    }
    played.statistics = rig.playback->statistics();
    rig.playback->onFrameForCV = {};
    return played;
}

std::vector<int> framesUpTo(int frames)
{
    std::vector<int> every(static_cast<std::size_t>(frames));
    std::iota(every.begin(), every.end(), 0);
    return every;
}

} // namespace

TEST(PlayerTexturePlayback, EveryFrameReachesTheTextureOnASixtyHertzTick)
{
    const struct {
        QString rate;
        double fps;
        int frames;
    } cases[] = {
        {"24000/1001", 24000.0 / 1001, 24}, {"24", 24, 24}, {"25", 25, 25}, {"50", 50, 50}, {"60", 60, 60}};
    // The display's ticks fall anywhere against the moment playback starts, and some come a little early
    // (a picture due just after such a tick is still owed at the next one, beside that tick's own).
    for (const auto& c : cases)
        for (const double tickPhase : {0.0, 0.5})
            for (const double early : {0.0, 0.3}) {
                SCOPED_TRACE(c.rate.toStdString() + " fps, ticks " + std::to_string(tickPhase)
                    + " of a tick late, every fifth " + std::to_string(early) + " early");
                const auto played = playOneSecond(c.rate, c.fps, c.frames,
                    [&](int tick) { return tick + tickPhase - (tick % 5 == 4 ? early : 0.0); });
                EXPECT_EQ(played.shown, framesUpTo(c.frames));
                EXPECT_EQ(played.statistics.presentedFrames, std::uint64_t(c.frames));
            }
}

TEST(PlayerTexturePlayback, APictureHeldBackForWantOfATextureIsShownNextTick)
{
    // The first frames are all kept by a consumer until the ring is at its limit; the picture due then
    // waits in the queue instead of being taken and thrown away.
    std::vector<platform::SharedTexture> held;
    const auto played = playOneSecond(
        QStringLiteral("60"), 60, 60, [](int tick) { return double(tick); },
        [&](int tick, Rig& rig) {
            if (tick < PlayerTexturePlayback::maximumRingSize)
                held.push_back(rig.playback->latestTexture());
            else if (tick == PlayerTexturePlayback::maximumRingSize) {
                EXPECT_EQ(rig.playback->statistics().droppedDueToBackpressure, 1);
                held.clear();
            }
        });
    EXPECT_EQ(played.statistics.droppedDueToBackpressure, 1);
    EXPECT_EQ(played.shown, framesUpTo(60));
    EXPECT_EQ(played.statistics.presentedFrames, 60u);
}
