// The external output of a whole production: whatever program shows (a camera of the virtual stage,
// an empty program under a title), the wall shows the program compositor's own picture, and with the
// mapping switched off that picture unmapped.
#include "ProductionTestRig.h"

#include "Output/ExternalDisplayManager.h"
#include "Output/FakeDisplayProvider.h"
#include "Output/OutputFrameRenderer.h"

#include "Platform/Log/LogCapture.h"
#include "Platform/Time/ManualClock.h"
#include "Production/ContentSource.h"
#include "Support/ConnectedFeed.h"
#include "Support/PresetSavesFinished.h"
#include "Support/SolidPicture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace tessaroy;

namespace {

// Pixels whose colour differs; the output is opaque, so alpha is left out.
int differingPixels(const QImage& shown, const QImage& expected)
{
    // One more than the pixel count, so a wrong size can never pass for a match. A null picture
    // against a real one gives 0 * 0 + 1 = 1.
    if (shown.size() != expected.size())
        return shown.width() * shown.height() + 1;
    // Both become 32 bits a pixel, so the rows can be read as QRgb whatever format the pictures
    // came in.
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += (rowA[x] & 0xffffffu) != (rowB[x] & 0xffffffu);
    }
    return differing;
}

// Builds a production with a red camera feed on an LED wall and opens the output on a second
// display. Program runs on the rig's clock and the output on `clock`, so a test can tick the wall
// again and again while the program picture stands still.
class ExternalOutputOfAProduction : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = rig.build(&media);
        ASSERT_TRUE(manager);
        manager->loadTemplate(production::StudioTemplate::news);
        studio::VirtualStudioManager& stage = manager->studioManager();
        const auto wall = manager->availableLEDWalls().front();
        // Set before the feed starts and its loop ticks, so the first picture taken is already
        // red, the colour centreIsRed() looks for.
        feed->previewImage = test::solidPicture(QColor(255, 0, 0));
        stage.startLEDWallFeed(wall, feed);
        stage.feedLoopOf(wall)->tick();

        mapping = std::move(*output::OutputMappingManager::make(platform::Device::systemDefault(),
            folder.filePath(QStringLiteral("presets.json")), notifications));
        // Must come before the output opens, as a surface takes its size when it is made. With the
        // canvas's own size the wall can be compared with program pixel for pixel.
        displays.surfaceSize = manager->programCompositor().canvasSize();
        // Joins the main display the fake starts with, so that there is an external one for at(0)
        // below.
        displays.displays.push_back(output::test::FakeDisplayProvider::display(2, false));
        wallOutput
            = std::make_unique<output::ExternalDisplayManager>(output::ExternalDisplayManager::Environment {
                displays, *mapping, clock, clock, notifications, [this](const output::DisplayInfo&) {
                    // The output gets ownership; the raw pointer stays behind so that
                    // wallPicture() can tick it.
                    auto source = std::make_unique<video::ManualDisplayTickSource>();
                    ticks = source.get();
                    return source;
                }});
        wallOutput->setProductionManager(*manager);
        wallOutput->startFullScreenOutput(wallOutput->getExternalDisplays().at(0));
        ASSERT_TRUE(wallOutput->isFullScreenActive);
    }
    // Ends the output before the manager, mapping, clock and displays it was set up with. `ticks`
    // and displays.lastSurface are not to be used after this.
    void TearDown() override { wallOutput.reset(); }

    // Steps the rig until program's picture is what `done` looks for. The bus clock runs only on the
    // rig's steps, so the picture stays as it is afterwards.
    QImage programPictureOnceItShows(const std::function<bool(const QImage&)>& done)
    {
        production::BusCompositor& program = manager->programCompositor();
        QImage picture;
        // A round moves the bus clock 20 ms, ticks the media and then program, waits for the
        // drawing and looks at the result. If `done` is not met within the time limit, the last
        // picture read is returned, which may be null.
        test::spinUntil(
            [&] {
                rig.devices.clock.advance(20ms);
                media.tick();
                program.tick();
                // Waits until program has finished drawing before its latest frame is read. If
                // that takes too long, the round counts as not done and another follows.
                if (!test::spinUntil([&] { return !program.isDrawing(); }))
                    return false;
                const auto texture = program.latestFrame().texture;
                // Before there is a texture the picture is null, which also counts as not done.
                picture = texture ? texture->toImage() : QImage();
                return !picture.isNull() && done(picture);
            },
            60s);
        return picture;
    }
    // One tick of the output's clock, a while after the last, and the picture the wall shows.
    QImage wallPicture()
    {
        // The clock starts at 1,000,000,000 ns, so the first call ticks at 1,040,000,000 and the
        // next at 1,080,000,000: time never repeats or runs backwards.
        clock.advance(40ms);
        EXPECT_TRUE(ticks->tick(std::uint64_t(clock.nowNanoseconds())));
        const auto pictures = displays.lastSurface->pictures();
        // With nothing shown this is a null picture, which differingPixels() reports as different
        // from a real one.
        return pictures.empty() ? QImage() : pictures.back();
    }

    QTemporaryDir folder;
    test::PresetSavesFinished savesFinished;
    platform::ManualClock clock {1'000'000'000};
    platform::NotificationCenter notifications;
    output::test::FakeDisplayProvider displays;
    std::unique_ptr<output::OutputMappingManager> mapping;
    std::shared_ptr<devices::CameraFeed> feed = test::connectedFeed("fake");
    test::ProductionTestRig rig;
    test::ManualMediaPlayback media;
    // Declared after the rig and media it is built with, so it is destroyed before them, and the
    // output below it goes before the manager.
    std::unique_ptr<production::UnifiedProductionManager> manager;
    std::unique_ptr<output::ExternalDisplayManager> wallOutput;
    video::ManualDisplayTickSource* ticks = nullptr;
};

// The bounds leave room for the stage altering the red: (230, 20, 20) passes, while black fails on
// red and white on green and blue.
bool centreIsRed(const QImage& picture)
{
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return centre.red() > 200 && centre.green() < 60 && centre.blue() < 60;
}

// Looks at every second pixel both ways for one brighter than mid grey, so the rest of the picture
// must be dark. Pure red has a grey value of only 87 and is not taken for letters.
bool hasLetters(const QImage& picture)
{
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (qGray(picture.pixel(x, y)) > 128)
                return true;
    return false;
}

} // namespace

TEST_F(ExternalOutputOfAProduction, TheWallShowsTheProgramCompositorsPictureMappedOrNot)
{
    platform::LogCapture log;
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    const struct {
        const char* what;
        std::function<void()> putOnProgram;
        std::function<bool(const QImage&)> shows;
    } cases[] = {
        {"a camera of the virtual stage",
            [&] {
                switcher.loadToProgram(
                    production::ContentSource::virtualCamera(manager->availableVirtualCameras().at(1)));
            },
            centreIsRed},
        {"an empty program under a title",
            [&] {
                switcher.loadToProgram(production::ContentSource::none());
                production::CompositedLayer title;
                title.name = QStringLiteral("Title");
                // The box takes up 0.2 to 0.8 across and 0.7 to 0.9 down, which leaves the centre
                // pixel, tested by centreIsRed(), clear of the title.
                title.centerNorm = {0.5, 0.8};
                title.sizeNorm = {0.6, 0.2};
                title.source = production::LayerSource::title({});
                // The list is changed as a copy and put back whole, so the stack gets the new
                // title in a single assignment.
                auto layers = manager->layerStackManager().layers->copy();
                layers.push_back(std::move(title));
                manager->layerStackManager().layers = std::move(layers);
            },
            [](const QImage& picture) { return !centreIsRed(picture) && hasLetters(picture); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves the mapping at half size and switched off; both are undone here,
        // so the first comparison is with an unmapped picture.
        mapping->resetMapping();
        mapping->isEnabled = true;
        c.putOnProgram();
        const QImage program = programPictureOnceItShows(c.shows);
        ASSERT_FALSE(program.isNull());
        EXPECT_EQ(differingPixels(wallPicture(), program), 0);

        // Half size both ways. The expected picture is the same program picture put through the
        // frame renderer with the current mapping; the last check of the three makes sure that the
        // mapping changed something at all.
        mapping->setSize(QSizeF(0.5, 0.5));
        const QImage mapped = wallPicture();
        EXPECT_EQ(differingPixels(mapped,
                      output::OutputFrameRenderer::render(program, program.size(), mapping->currentMapping)),
            0);
        EXPECT_GT(differingPixels(mapped, program), 0);

        // The half size stays set, so an equal picture shows that the switch alone bypasses the
        // mapping.
        mapping->isEnabled = false;
        EXPECT_EQ(differingPixels(wallPicture(), program), 0) << "the mapping switched off";
    }
    EXPECT_TRUE(log.contains(QStringLiteral("🎥 Displaying virtual camera: ")
        + manager->availableVirtualCameras().at(1)->name.get()));
    EXPECT_TRUE(log.contains(u"🔄 Refreshing PiP layers"));
}
