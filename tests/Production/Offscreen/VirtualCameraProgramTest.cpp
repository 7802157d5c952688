// Cameras of the news stage on the buses: the program compositor's picture, which the monitor, the
// recorder and the streamer read, shows the stage with the live picture of its LED wall, and the
// wall's next picture after it changes; drawn once per camera whichever buses show it, at the
// program canvas's size, through the bus's effects, and not at all while no bus shows the stage; the
// program's ticks that find the stage's picture unchanged are counted.
#include "ProductionTestRig.h"

#include "Production/ContentSource.h"
#include "Production/VirtualCameraRenders.h"

#include "Effects/BlackWhiteEffect.h"
#include "Platform/Log/LogCapture.h"
#include "Studio/VirtualCameraFrameSource.h"
#include "Support/ConnectedFeed.h"
#include "Support/SolidPicture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstring>
#include <vector>

using namespace tessaroy;

namespace {

std::uint32_t programPixelAt(const platform::SharedTexture& picture, int x, int y)
{
    EXPECT_TRUE(x >= 0 && y >= 0 && x < picture->width() && y < picture->height())
        << "probe outside the frame";
    std::uint32_t value = 0;
    std::memcpy(&value, picture->row(y) + std::size_t(x) * 4, 4);
    return value;
}

bool programColourNear(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24)
            return false;
    return true;
}

// The news stage with its wall showing a red picture, and "Main Camera", which at (0, 2, 5)
// looks straight at the wall, above the desk.
class StageCameraOnTheBuses : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = rig.build();
        ASSERT_TRUE(manager);
        manager->loadTemplate(production::StudioTemplate::news);
        studio::VirtualStudioManager& stage = manager->studioManager();
        wall = manager->availableLEDWalls().front();
        feed->previewImage = test::solidPicture(QColor(255, 0, 0));
        stage.startLEDWallFeed(wall, feed);
        stage.feedLoopOf(wall)->tick();
        camera = manager->availableVirtualCameras().at(1);
        ASSERT_EQ(camera->name.get(), "Main Camera");
        manager->previewProgramManager().setStudioModeEnabled(true);
    }

    // Ticks both buses until the middle of program shows the colour.
    bool programShows(std::uint32_t colour)
    {
        production::BusCompositor& program = manager->programCompositor();
        production::BusCompositor& preview = manager->previewCompositor();
        return test::spinUntil(
            [&] {
                preview.tick();
                program.tick();
                if (!test::spinUntil([&] { return !program.isDrawing() && !preview.isDrawing(); }))
                    return false;
                const auto picture = program.latestFrame().texture;
                return picture
                    && programColourNear(
                        programPixelAt(picture, picture->width() / 2, picture->height() / 2), colour);
            },
            std::chrono::seconds(60));
    }

    test::ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> manager;
    std::shared_ptr<devices::CameraFeed> feed = test::connectedFeed("fake");
    std::shared_ptr<studio::StudioObject> wall;
    std::shared_ptr<studio::VirtualCamera> camera;
};

} // namespace

TEST_F(StageCameraOnTheBuses, ACameraTakenToProgramShowsTheStageWithItsLiveWall)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.loadToPreview(production::ContentSource::virtualCamera(camera));
    switcher.take();
    ASSERT_TRUE(programShows(0xffff0000u)) << "the wall's red picture in the middle of program";
    EXPECT_EQ(switcher.programSource->asVirtualCamera()->camera, camera);
    const auto picture = manager->programCompositor().latestFrame().texture;
    EXPECT_FALSE(
        programColourNear(programPixelAt(picture, picture->width() / 2, picture->height() - 4), 0xffff0000u))
        << "the desk and floor below it";

    // On the rig's clock, which stands still, the next picture comes with the first: a turn now.
    feed->previewImage = test::solidPicture(QColor(0, 0, 255));
    manager->studioManager().feedLoopOf(wall)->tick();
    EXPECT_TRUE(programShows(0xff0000ffu)) << "the wall's next picture";
}

TEST_F(StageCameraOnTheBuses, OneRenderAtTheCanvasSizeServesBothBusesAndNoneRunsWhenNoBusShowsTheStage)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.loadToPreview(production::ContentSource::virtualCamera(camera));
    switcher.take();
    switcher.loadToPreview(production::ContentSource::virtualCamera(camera));
    ASSERT_TRUE(programShows(0xffff0000u));
    const production::VirtualCameraRenders& renders = manager->virtualCameraRenders();
    const studio::VirtualCameraFrameSource* source = renders.sourceOf(*camera);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(renders.sourceOf(*manager->availableVirtualCameras().at(0)), nullptr)
        << "no other camera is drawn";
    ASSERT_NE(source->latestFrame(), nullptr);
    EXPECT_EQ(source->latestFrame()->width(), manager->programCompositor().canvasSize().width());
    EXPECT_EQ(source->latestFrame()->height(), manager->programCompositor().canvasSize().height());

    // Both buses off the stage: the wall's feed stays, and nothing of the stage is drawn however
    // it changes.
    switcher.loadToProgram(production::ContentSource::none());
    switcher.loadToPreview(production::ContentSource::none());
    const std::uint64_t drawn = source->renderedFrameCount();
    for (int step = 0; step < 5; ++step) {
        feed->previewImage = test::solidPicture(step % 2 ? QColor(0, 255, 0) : QColor(0, 0, 255));
        manager->studioManager().feedLoopOf(wall)->tick();
        camera->position = osg::Vec3d(0, 2, 5 + 0.1 * step);
        camera->updateTransform();
        manager->previewCompositor().tick();
        manager->programCompositor().tick();
        test::spinUntil([&] { return !manager->programCompositor().isDrawing(); });
    }
    EXPECT_EQ(source->renderedFrameCount(), drawn);
    EXPECT_FALSE(source->isStreamingVirtualFeed.get());
    EXPECT_NE(manager->studioManager().feedLoopOf(wall), nullptr) << "the wall's feed stays connected";

    // Back on program, the stage as it is now.
    switcher.loadToPreview(production::ContentSource::virtualCamera(camera));
    switcher.take();
    EXPECT_TRUE(programShows(0xff0000ffu)) << "the wall's newest picture, blue";
}

TEST_F(StageCameraOnTheBuses, TheProgramEffectsApplyToAStageCamera)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.loadToPreview(production::ContentSource::virtualCamera(camera));
    switcher.take();
    ASSERT_TRUE(programShows(0xffff0000u));
    switcher.getProgramEffectChain()->addEffect(std::make_shared<effects::BlackWhiteEffect>());
    const auto grey = [&] {
        const auto picture = manager->programCompositor().latestFrame().texture;
        const std::uint32_t pixel = programPixelAt(picture, picture->width() / 2, picture->height() / 2);
        const int blue = int(pixel & 0xff), green = int((pixel >> 8) & 0xff), red = int((pixel >> 16) & 0xff);
        return std::abs(red - green) < 8 && std::abs(green - blue) < 8 && red < 200;
    };
    EXPECT_TRUE(test::spinUntil(
        [&] {
            manager->programCompositor().tick();
            test::spinUntil([&] { return !manager->programCompositor().isDrawing(); });
            return grey();
        },
        std::chrono::seconds(60)))
        << "the red wall in black and white";
}

TEST_F(StageCameraOnTheBuses, TicksThatFindTheStagesPictureUnchangedAreCountedAndSaidWhenTheCameraLeaves)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.loadToPreview(production::ContentSource::virtualCamera(camera));
    switcher.take();
    ASSERT_TRUE(programShows(0xffff0000u));
    platform::LogCapture log;
    production::BusCompositor& program = manager->programCompositor();
    // The stage stands still: each tick finds the picture the one before had.
    for (int tick = 0; tick < 5; ++tick) {
        program.tick();
        ASSERT_TRUE(test::spinUntil([&] { return !program.isDrawing(); }));
    }
    EXPECT_FALSE(log.contains(QStringLiteral("Stage camera on program")));

    switcher.loadToProgram(production::ContentSource::none());
    program.tick();
    const QRegularExpression line(QStringLiteral("^🎥 Stage camera on program: its picture repeated on (\\d+) "
                                                 "of (\\d+) ticks \\((\\d+\\.\\d) % new\\)$"));
    std::vector<QRegularExpressionMatch> said;
    for (const auto& entry : log.entries())
        if (const auto match = line.match(entry.text); match.hasMatch())
            said.push_back(match);
    ASSERT_EQ(said.size(), 1u) << "one line when the camera leaves program";
    const int repeated = said[0].captured(1).toInt();
    const int served = said[0].captured(2).toInt();
    EXPECT_GE(repeated, 5);
    EXPECT_GT(served, repeated) << "the stage's first picture was new";
}
