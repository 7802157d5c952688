// Playback on either bus as an operator drives it, on the manual clock with a clip made by ffmpeg:
// replay after the end, a re-click, a take mid-way, the published time, an audio file on program,
// and failures that follow the player or replace a playing video.
#include "SwitcherRig.h"

#include "Platform/Media/MediaFixture.h"

#include <QTemporaryDir>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::ContentSource;

namespace {

enum class Bus { preview, program };

// Forward only, but for the player settling its clock on the end of the item (under a display tick).
template<class Iterator>
bool movesForward(Iterator begin, Iterator end)
{
    return std::adjacent_find(begin, end, [](double earlier, double later) { return later < earlier - 0.05; })
        == end;
}

const char* busName(Bus bus)
{
    return bus == Bus::preview ? "preview" : "program";
}

struct BusPlaybackTest : ::testing::Test {
    test::SwitcherRig rig;
    production::PreviewProgramManager& switcher = *rig.switcher;

    static QString clip()
    {
        return test::MediaFixture::make(QStringLiteral("four-seconds.mp4"),
            QString(
                "-f lavfi -i testsrc2=size=160x90:rate=30 -f lavfi -i sine=frequency=440:sample_rate=48000 "
                "-t 4 -c:v libx264 -preset ultrafast -g 15 -pix_fmt yuv420p -c:a aac -shortest")
                .split(' '));
    }
    static media::MediaFile clipFile() { return test::mediaFileAt(clip(), media::MediaFileType::video); }

    void SetUp() override { ASSERT_FALSE(clip().isEmpty()); }

    auto& player(Bus bus) { return bus == Bus::preview ? switcher.previewPlayer : switcher.programPlayer; }
    auto& isPlaying(Bus bus)
    {
        return bus == Bus::preview ? switcher.isPreviewPlaying : switcher.isProgramPlaying;
    }
    auto& time(Bus bus)
    {
        return bus == Bus::preview ? switcher.previewCurrentTime : switcher.programCurrentTime;
    }
    void load(Bus bus, const ContentSource& source)
    {
        bus == Bus::preview ? switcher.loadToPreview(source) : switcher.loadToProgram(source);
    }
    platform::SharedTexture texture(Bus bus)
    {
        return bus == Bus::preview ? switcher.previewTexture() : switcher.programTexture();
    }
    void play(Bus bus) { bus == Bus::preview ? switcher.playPreview() : switcher.playProgram(); }
    void seek(Bus bus, double seconds)
    {
        bus == Bus::preview ? switcher.seekPreview(seconds) : switcher.seekProgram(seconds);
    }

    // Real time passes for the decoder and the queued work; the manual clock stands still.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s)
    {
        return test::spinUntil(
            [&] {
                rig.ticks->tick(std::uint64_t(rig.clock.nowNanoseconds()));
                test::spinFor(1ms);
                return done();
            },
            timeout);
    }

    // The manual clock moves on in display ticks; each tick gives the player's threads a moment.
    void playFor(double seconds)
    {
        const int ticks = int(std::lround(seconds * 60));
        for (int tick = 0; tick < ticks; ++tick) {
            rig.clock.advance(std::chrono::nanoseconds(16'666'667));
            rig.ticks->tick(std::uint64_t(rig.clock.nowNanoseconds()));
            test::spinFor(2ms);
        }
        test::spinFor(5ms);
    }

    // Waits, with the manual clock standing still, until the player holds the picture at `seconds`:
    // after a seek, a restart or a loop its clock stands still until that picture is decoded, which
    // takes real time the manual clock must not run past.
    void waitForPictureAt(Bus bus, double seconds)
    {
        ASSERT_TRUE(test::spinUntil(
            [&] {
                const auto& shown = player(bus).get();
                if (!shown)
                    return false;
                const double now = shown->currentTime().seconds();
                return now >= seconds - 0.01 && now < seconds + 0.1
                    && shown->videoOutput()->nextDisplayTime().has_value();
            },
            10s))
            << busName(bus) << " at " << seconds;
    }

    // Loads the clip and waits until it plays with its first picture.
    void loadPlaying(Bus bus)
    {
        load(bus, ContentSource::media(clipFile()));
        // Without display ticks, which would take the first picture before the bus plays: then,
        // with the clock standing still, no picture would be new again.
        ASSERT_TRUE(test::spinUntil(
            [&] {
                const auto& shown = player(bus).get();
                return shown && isPlaying(bus).get()
                    && shown->videoOutput()->hasNewPixelBuffer(shown->currentTime());
            },
            5s))
            << busName(bus);
        // The first picture, on the next display tick.
        for (int tick = 0; tick < 10 && !texture(bus); ++tick)
            playFor(1.0 / 60);
        ASSERT_TRUE(texture(bus)) << busName(bus);
    }

    // Red, green and blue alike in every pixel (within one step).
    static bool everyPixelGrey(const platform::SharedTexture& texture)
    {
        const QImage image = texture->toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (std::abs(qRed(pixel) - qGreen(pixel)) > 1 || std::abs(qGreen(pixel) - qBlue(pixel)) > 1)
                    return false;
            }
        }
        return true;
    }

    void playToTheEnd(Bus bus)
    {
        for (int step = 0; step < 20 && isPlaying(bus).get(); ++step)
            playFor(0.5);
        ASSERT_TRUE(waitFor([&] { return !isPlaying(bus).get(); })) << busName(bus) << " ends";
    }
};

TEST_F(BusPlaybackTest, ACaptureRedrawsTheNewestFrameOfTheBusThatPlaysMediaThroughItsEffects)
{
    switcher.setStudioModeEnabled(true);
    // Nothing to redraw: an empty bus, a camera.
    EXPECT_FALSE(switcher.captureNextPreviewFrame());
    EXPECT_FALSE(switcher.captureNextProgramFrame());
    switcher.loadToProgram(ContentSource::camera(rig.addCamera("Desk")));
    EXPECT_FALSE(switcher.captureNextProgramFrame());

    loadPlaying(Bus::preview);
    switcher.addEffectToPreview(QStringLiteral("Black & White"));
    // No display tick from here on: a new picture can only be a redraw of the newest frame.
    const auto redrawn = [&](const platform::SharedTexture& before) {
        return test::spinUntil([&] {
            rig.clock.advance(std::chrono::milliseconds(1));
            test::spinFor(1ms);
            const platform::SharedTexture now = texture(Bus::preview);
            return now && now != before && everyPixelGrey(now);
        });
    };
    ASSERT_TRUE(redrawn(nullptr)) << "the effect's own redraw";
    const platform::SharedTexture before = texture(Bus::preview);
    // Nothing else redraws it meanwhile.
    for (int step = 0; step < 50; ++step) {
        rig.clock.advance(std::chrono::milliseconds(2));
        test::spinFor(1ms);
    }
    ASSERT_EQ(texture(Bus::preview), before);

    EXPECT_TRUE(switcher.captureNextPreviewFrame());
    EXPECT_TRUE(redrawn(before));
    EXPECT_FALSE(switcher.captureNextProgramFrame()) << "the camera stays on program";
}

TEST_F(BusPlaybackTest, AnEndedClipPlaysAgainFromTheStartOnEitherBus)
{
    switcher.setStudioModeEnabled(true);
    for (Bus bus : {Bus::preview, Bus::program}) {
        loadPlaying(bus);
        playToTheEnd(bus);

        // Back to the start, then play.
        seek(bus, 0.0);
        waitForPictureAt(bus, 0.0);
        play(bus);
        EXPECT_TRUE(isPlaying(bus).get()) << busName(bus);
        playFor(1.0);
        EXPECT_NEAR(time(bus).get(), 1.0, 0.3) << busName(bus) << " after the seek to the start";
        EXPECT_NEAR(player(bus).get()->currentTime().seconds(), 1.0, 0.3) << busName(bus);
        EXPECT_TRUE(isPlaying(bus).get()) << busName(bus);

        // Play alone at the end starts again from the start.
        playToTheEnd(bus);
        play(bus);
        waitForPictureAt(bus, 0.0);
        playFor(1.0);
        EXPECT_TRUE(isPlaying(bus).get()) << busName(bus);
        EXPECT_NEAR(time(bus).get(), 1.0, 0.3) << busName(bus) << " after play at the end";
        EXPECT_NEAR(player(bus).get()->currentTime().seconds(), 1.0, 0.3) << busName(bus);

        // Stop, then play: it plays from the start with its pictures and its time.
        switcher.setStudioModeEnabled(true);
        bus == Bus::preview ? switcher.stopPreview() : switcher.stopProgram();
        EXPECT_FALSE(isPlaying(bus).get());
        EXPECT_EQ(time(bus).get(), 0.0);
        play(bus);
        waitForPictureAt(bus, 0.0);
        playFor(1.0);
        EXPECT_NEAR(time(bus).get(), 1.0, 0.3) << busName(bus) << " after stop and play";
        EXPECT_TRUE(waitFor([&] {
            return bus == Bus::preview ? bool(switcher.previewTexture()) : bool(switcher.programTexture());
        })) << busName(bus)
            << " shows pictures after stop and play";
    }
}

TEST_F(BusPlaybackTest, ClickingThePlayingClipAgainRestartsIt)
{
    switcher.setStudioModeEnabled(true);
    for (Bus bus : {Bus::preview, Bus::program}) {
        loadPlaying(bus);
        playFor(2.0);
        const auto first = player(bus).get();
        ASSERT_GT(time(bus).get(), 1.5) << busName(bus);

        loadPlaying(bus);
        EXPECT_NE(player(bus).get(), first) << busName(bus);
        EXPECT_LT(time(bus).get(), 0.3) << busName(bus);
        playFor(0.5);
        EXPECT_NEAR(time(bus).get(), 0.5, 0.3) << busName(bus) << " plays again from the start";
        EXPECT_EQ(first->rate(), 0.0) << busName(bus) << ": the replaced player is silent";
    }
}

TEST_F(BusPlaybackTest, AClipTakenMidwayKeepsItsPositionAndPlaysOn)
{
    switcher.setStudioModeEnabled(true);
    // Program already plays the same clip: the take replaces it.
    loadPlaying(Bus::program);
    loadPlaying(Bus::preview);
    playFor(1.0);
    // A seek just before the take: its completion follows the player to program.
    switcher.seekPreview(1.5);
    switcher.take();
    const auto taken = switcher.programPlayer.get();
    EXPECT_NEAR(switcher.programCurrentTime.get(), 1.5, 0.05);
    waitForPictureAt(Bus::program, 1.5);
    std::vector<double> published;
    auto watching
        = switcher.programCurrentTime.didChange.connect([&](double value) { published.push_back(value); });
    playFor(2.0);
    EXPECT_TRUE(switcher.isProgramPlaying.get());
    EXPECT_EQ(switcher.programPlayer.get(), taken);
    EXPECT_NEAR(taken->currentTime().seconds(), 3.5, 0.3);
    EXPECT_NEAR(switcher.programCurrentTime.get(), 3.5, 0.3);
    EXPECT_TRUE(movesForward(published.begin(), published.end()));
    EXPECT_TRUE(switcher.programTexture());
}

TEST_F(BusPlaybackTest, ThePublishedTimeOnlyMovesWithThePlayerAndTheOperator)
{
    // A loop restart: the time comes back to the start at once and then only moves forward.
    switcher.programLoopEnabled = true;
    loadPlaying(Bus::program);
    std::vector<double> published;
    auto watching
        = switcher.programCurrentTime.didChange.connect([&](double value) { published.push_back(value); });
    playFor(3.0);
    published.clear();
    // On to the end, where the player goes back to the start in its own time: the manual clock stops
    // just past the end and waits for the picture at the start.
    const auto looping = player(Bus::program).get();
    for (int tick = 0; tick < 120; ++tick) {
        const double now = looping->currentTime().seconds();
        if (now < 1.0 || now > 4.1)
            break;
        playFor(1.0 / 60);
    }
    waitForPictureAt(Bus::program, 0.0);
    playFor(1.0);
    ASSERT_FALSE(published.empty());
    const auto restart
        = std::find_if(published.begin(), published.end(), [](double value) { return value < 1.0; });
    ASSERT_NE(restart, published.end()) << "the restart shows";
    EXPECT_TRUE(movesForward(published.begin(), restart));
    EXPECT_TRUE(movesForward(restart, published.end()));
    EXPECT_NEAR(switcher.programCurrentTime.get(), 1.0, 0.3);

    // Seeks back and forth: each shows its target at once, then the time runs on from there.
    for (double target : {0.5, 3.0, 1.0}) {
        switcher.seekProgram(target);
        EXPECT_EQ(switcher.programCurrentTime.get(), target);
        published.clear();
        playFor(0.5);
        for (double value : published)
            EXPECT_NEAR(value, target + 0.25, 0.3) << target;
        EXPECT_TRUE(movesForward(published.begin(), published.end())) << target;
    }
}

TEST_F(BusPlaybackTest, AnAudioFileOnProgramStopsWhenStoppedReplacedTakenOverOrCleared)
{
    const QString tone = test::MediaFixture::audioOnly();
    ASSERT_FALSE(tone.isEmpty());
    const auto toneFile = test::mediaFileAt(tone, media::MediaFileType::audio);
    switcher.setStudioModeEnabled(true);
    const auto desk = rig.addCamera("Desk");

    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"stop", [&] { switcher.stopProgram(); }},
        {"a camera loaded over it", [&] { switcher.loadToProgram(ContentSource::camera(desk)); }},
        {"a take",
            [&] {
                switcher.loadToPreview(ContentSource::camera(desk));
                switcher.take();
            }},
        {"cleared", [&] { switcher.loadToProgram(ContentSource::none()); }},
    };
    std::weak_ptr<platform::MediaPlayer> tonePlayer;
    for (const auto& each : cases) {
        switcher.loadToProgram(ContentSource::media(toneFile));
        // This load's player, not the last case's one still on its way out.
        ASSERT_TRUE(waitFor([&] {
            const auto player = switcher.programPlayer.get();
            return player && player != tonePlayer.lock();
        })) << each.name;
        tonePlayer = switcher.programPlayer.get();
        switcher.playProgram();
        ASSERT_TRUE(switcher.isProgramPlaying.get())
            << each.name << (switcher.programPlayer.get() ? "" : ": no player");
        each.replace();
        test::spinFor(5ms);
        const auto still = tonePlayer.lock();
        EXPECT_TRUE(!still || still->rate() == 0.0) << each.name << ": the tone goes quiet";
        EXPECT_FALSE(switcher.isProgramPlaying.get()) << each.name;
    }
}

TEST_F(BusPlaybackTest, FailuresAreNamedOnTheBusThatHoldsTheMedia)
{
    switcher.setStudioModeEnabled(true);
    // A damaged file taken to program before it has failed: its failure lands on program.
    const QString garbage = test::MediaFixture::garbage();
    switcher.loadToPreview(ContentSource::media(test::mediaFileAt(garbage, media::MediaFileType::video)));
    ASSERT_TRUE(waitFor([&] { return switcher.previewPlayer.get() != nullptr; }));
    switcher.take();
    ASSERT_TRUE(waitFor([&] { return switcher.programMediaError.get().has_value(); }));
    EXPECT_FALSE(switcher.previewMediaError.get());
    EXPECT_FALSE(switcher.isProgramPlaying.get());

    // A camera over it clears the error.
    const auto desk = rig.addCamera("Desk");
    switcher.loadToProgram(ContentSource::camera(desk));
    EXPECT_FALSE(switcher.programMediaError.get());

    // An undecodable still over a playing video: the bus names the still, carries the error, and the
    // video stops.
    QTemporaryDir folder;
    const auto broken = test::notAnImageAt(folder.filePath("broken.png"));
    for (Bus bus : {Bus::preview, Bus::program}) {
        loadPlaying(bus);
        const std::weak_ptr<platform::MediaPlayer> video = player(bus).get();
        load(bus, ContentSource::media(broken));
        ASSERT_TRUE(waitFor([&] {
            return (bus == Bus::preview ? switcher.previewMediaError : switcher.programMediaError)
                .get()
                .has_value();
        })) << busName(bus);
        const ContentSource& shown
            = bus == Bus::preview ? switcher.previewSource.get() : switcher.programSource.get();
        ASSERT_TRUE(shown.asMedia()) << busName(bus);
        EXPECT_EQ(shown.asMedia()->file.name, QStringLiteral("broken.png")) << busName(bus);
        EXPECT_FALSE(isPlaying(bus).get()) << busName(bus);
        EXPECT_FALSE(player(bus).get()) << busName(bus);
        const auto left = video.lock();
        EXPECT_TRUE(!left || left->rate() == 0.0) << busName(bus) << ": the old video is stopped";
        EXPECT_FALSE(bus == Bus::preview ? switcher.previewTexture() : switcher.programTexture());
    }

    // A good file afterwards plays and clears the error.
    loadPlaying(Bus::program);
    EXPECT_FALSE(switcher.programMediaError.get());
}

} // namespace
