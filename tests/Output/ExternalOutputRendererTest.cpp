/*
 * Runs the external output renderer on a hand-driven clock: a test publishes solid-colour pictures
 * to a program broadcast, ticks, then reads what the surface received. The renderer takes its
 * input from a reader of that broadcast and owns the tick source, so the tests keep a plain
 * reference to tick it. The cases cover the reuse of picture memory, the slower pace for media
 * files and the log lines around that pace. The broadcast and the surface have to outlive the
 * renderer.
 */
#include "Output/ExternalOutputRenderer.h"

#include "FakeDisplayProvider.h"

#include "Platform/Log/LogCapture.h"
#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <set>

using tessaroy::output::ExternalOutputRenderer;

namespace {

// The same 16:9 shape as the 160 by 90 pictures, so they fill it without bars and the centre pixel
// (32, 18) has the picture's colour.
const QSize outputSize(64, 36);

// As the output window: keeps only the newest picture it was shown.
class NewestOnlySurface final : public tessaroy::output::OutputSurface {
public:
    QSize pixelSize() const override { return outputSize; }
    // The assignment lets go of the previous picture, which is what frees its memory for the
    // renderer to draw into again. The address is read from shown_, since the argument is empty
    // after the move, and with constBits(), which never makes a copy of the pixels.
    void present(QImage picture) override
    {
        shown_ = std::move(picture);
        shownBytes.insert(shown_.constBits());
    }
    std::set<const uchar*> shownBytes;

private:
    QImage shown_;
};

// Hues step by 47 degrees: 0, 47, 94 and so on, with index 8 wrapping to 16. As 47 and 360 share
// no factor, a hue comes back only after 360 pictures.
QRgb colourOf(int index)
{
    return QColor::fromHsv((index * 47) % 360, 255, 255).rgb();
}

tessaroy::platform::SharedTexture pictureOf(int index)
{
    QImage picture(160, 90, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colourOf(index));
    return *tessaroy::platform::Texture::fromImage(picture);
}

// Keeps the log's order and repeats, so comparing the result with a list checks order and number
// as well as text.
std::vector<QString> linesOf(const tessaroy::platform::LogCapture& log, QStringView containing)
{
    std::vector<QString> lines;
    for (const auto& entry : log.entries()) {
        if (entry.text.contains(containing))
            lines.push_back(entry.text);
    }
    return lines;
}

// Member order matters: `ticks` must be set before the clock reference and the renderer are made
// from it. The renderer takes ownership of the tick source and, declared last, is destroyed first,
// while the broadcast is still there.
struct RendererFixture {
    explicit RendererFixture(tessaroy::output::OutputSurface& surface)
        : ticks(new tessaroy::video::ManualDisplayTickSource)
        , clock(*ticks)
        , renderer(program.openReader(), surface, outputSize, std::unique_ptr<tessaroy::video::DisplayTickSource>(ticks))
    {
        renderer.start();
    }
    tessaroy::production::CompositedFrameBroadcast program;
    tessaroy::video::ManualDisplayTickSource* ticks;
    tessaroy::video::ManualDisplayTickSource& clock;
    ExternalOutputRenderer renderer;
};

// Publishes `count` pictures of different colours, one per tick.
void showPictures(tessaroy::output::OutputSurface& surface, int count)
{
    tessaroy::production::CompositedFrameBroadcast program;
    auto ticks = std::make_unique<tessaroy::video::ManualDisplayTickSource>();
    // Taken before the move below empties the pointer; the object itself stays where it is, so the
    // reference remains good while the renderer lives.
    tessaroy::video::ManualDisplayTickSource& clock = *ticks;
    ExternalOutputRenderer renderer(program.openReader(), surface, outputSize, std::move(ticks));
    renderer.start();
    for (int index = 0; index < count; ++index) {
        // Tick times here are only 1 apart. That is enough because no media file is set, so the
        // output is not paced and draws on each tick.
        program.publish({pictureOf(index), 0, std::uint64_t(index + 1)});
        clock.tick(std::uint64_t(index + 1));
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(renderer.drawnFrameCount(), std::uint64_t(count));
}

// The renderer draws into the same few pictures again: never into one its surface still holds.
TEST(ExternalOutputRendererTest, ReusesItsPicturesButNeverOneTheSurfaceStillHolds)
{
    tessaroy::output::test::FakeSurface keepsAll(outputSize);
    showPictures(keepsAll, 5);
    // These copies share their pixels with what the surface was given. Had the renderer drawn over
    // a held picture, an early entry would show a later colour.
    const std::vector<QImage> kept = keepsAll.pictures();
    ASSERT_EQ(kept.size(), 5u);
    for (std::size_t index = 0; index < kept.size(); ++index)
        EXPECT_EQ(kept[index].pixel(32, 18), colourOf(int(index))) << "picture " << index;

    NewestOnlySurface newestOnly;
    showPictures(newestOnly, 6);
    // Two are enough: while the surface holds one, the next frame goes into the other, and showing
    // that one frees the first.
    EXPECT_LE(newestOnly.shownBytes.size(), 2u) << "a new picture was made per frame";
}

// A video file on program draws at most 30 pictures a second, on a 60 Hz screen as on a 120 Hz one,
// though every tick brings a new picture; anything else draws on every tick.
TEST(ExternalOutputRendererTest, AMediaFileOnProgramIsDrawnAtMostThirtyTimesASecond)
{
    struct Case {
        double screenHz;
        bool mediaFile;
        std::uint64_t drawnInOneSecond;
    };
    // At 60 and 120 Hz, 30 a second is every second or fourth tick, but 144 / 30 is 4.8. Drawing
    // on every fifth tick would give 29 and on every fourth 36, so a fixed tick count cannot pass.
    for (const Case& c : {Case {60, true, 30}, Case {120, true, 30}, Case {144, true, 30}, Case {60, false, 60}}) {
        tessaroy::output::test::FakeSurface surface(outputSize);
        RendererFixture fixture(surface);
        fixture.renderer.setProgramIsMediaFile(c.mediaFile);
        const int ticks = int(c.screenHz);
        for (int tick = 0; tick < ticks; ++tick) {
            fixture.program.publish({pictureOf(tick), 0, std::uint64_t(tick + 1)});
            // Worked out from the tick number, not summed, so rounding does not build up: at 60 Hz
            // tick 1 falls 16,666,666 ns after the start and tick 2 33,333,333 ns.
            fixture.clock.tick(1'000'000'000 + std::uint64_t(tick * 1e9 / c.screenHz));
        }
        EXPECT_EQ(fixture.renderer.drawnFrameCount(), c.drawnInOneSecond) << c.screenHz << " Hz";
        EXPECT_EQ(fixture.renderer.pacedFrameCount(), c.mediaFile ? c.drawnInOneSecond : 0) << c.screenHz << " Hz";
    }
}

// Four new pictures in turn and then none: the fourth stays on screen, not black.
TEST(ExternalOutputRendererTest, TheLastPictureOfAMediaFileStaysUntilANewOneComes)
{
    tessaroy::output::test::FakeSurface surface(outputSize);
    RendererFixture fixture(surface);
    fixture.renderer.setProgramIsMediaFile(true);
    std::uint64_t hostTime = 1'000'000'000;
    const auto nextPacedTick = [&] {
        // 40 ms is longer than a thirtieth of a second (33.3 ms), so a paced draw is due on each
        // of these ticks.
        hostTime += 40'000'000;
        fixture.clock.tick(hostTime);
    };
    for (int index = 0; index < 4; ++index) {
        fixture.program.publish({pictureOf(index), 0, std::uint64_t(index + 1)});
        nextPacedTick();
    }
    // Nothing new is published for these two ticks. They count as paced and repeated, making 4 + 2
    // = 6 paced frames, but the surface is not shown a picture again and still has four.
    nextPacedTick();
    nextPacedTick();
    const std::vector<QImage> shown = surface.pictures();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.back().pixel(32, 18), colourOf(3));
    EXPECT_EQ(fixture.renderer.repeatedFrameCount(), 2u);
    EXPECT_EQ(fixture.renderer.pacedFrameCount(), 6u);
}

TEST(ExternalOutputRendererTest, SaysWhenAMediaFileStartsAndStopsItsPaceAndWhenItIsCleanedUp)
{
    const QString started = QStringLiteral("🎬 ExternalProgramRenderer: Initialized with memory optimizations");
    const QString running = QStringLiteral("🎬 ExternalProgramRenderer: Started");
    const QString stopped = QStringLiteral("🎬 ExternalProgramRenderer: Stopped");
    const QString cleaning = QStringLiteral("🧹 ExternalProgramRenderer: Starting cleanup");
    const QString cleaned = QStringLiteral("🧹 ExternalProgramRenderer: Cleanup completed");
    tessaroy::platform::LogCapture log;
    tessaroy::output::test::FakeSurface surface(outputSize);
    {
        RendererFixture fixture(surface);
        fixture.renderer.setProgramIsMediaFile(true);
        // Setting the same value again must neither restart the pace nor log a second time.
        fixture.renderer.setProgramIsMediaFile(true);
        EXPECT_TRUE(fixture.renderer.isPacedForMediaFile());
        EXPECT_EQ(linesOf(log, u"ExternalProgramRenderer"), (std::vector {started, running})) << "made once";
        log.clear();
        fixture.renderer.setProgramIsMediaFile(false);
        EXPECT_FALSE(fixture.renderer.isPacedForMediaFile());
        // "Stopped" comes twice: once before the cleanup and once within it. Closing the output,
        // as checked below, gives only the one within.
        EXPECT_EQ(linesOf(log, u"ExternalProgramRenderer"), (std::vector {stopped, cleaning, stopped, cleaned}));
        fixture.renderer.setProgramIsMediaFile(true);
        // Leaves only the lines logged while the fixture is destroyed at the closing brace; the
        // log is declared outside that scope so that it can still catch them.
        log.clear();
    }
    EXPECT_EQ(linesOf(log, u"ExternalProgramRenderer"), (std::vector {cleaning, stopped, cleaned}))
        << "closing the output while a file plays";
}

} // namespace
