// A camera of the news stage loaded to preview and taken to program: the program compositor's
// picture, which the monitor, the recorder and the streamer read, shows the stage with the live
// picture of its LED wall, and the wall's next picture after it changes.
#include "ProductionTestRig.h"

#include "Devices/CameraFeed.h"
#include "Production/ContentSource.h"

#include "Support/SolidPicture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tessaroy;

namespace {

std::uint32_t programPixelAt(const platform::SharedTexture& picture, int x, int y)
{
    EXPECT_TRUE(x >= 0 && y >= 0 && x < picture->width() && y < picture->height()) << "probe outside the frame";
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

} // namespace

TEST(VirtualCameraProgramTest, AStageCameraTakenToProgramShowsTheStageWithItsLiveWall)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    manager->loadTemplate(production::StudioTemplate::news);
    studio::VirtualStudioManager& stage = manager->studioManager();
    const auto wall = manager->availableLEDWalls().front();
    devices::CameraDeviceInfo fake;
    fake.id = fake.deviceID = "fake";
    auto feed = std::make_shared<devices::CameraFeed>(fake);
    feed->connectionStatus = devices::CameraFeed::ConnectionStatus::connected();
    feed->previewImage = test::solidPicture(QColor(255, 0, 0));
    stage.startLEDWallFeed(wall, feed);
    stage.feedLoopOf(wall)->tick();

    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    production::BusCompositor& program = manager->programCompositor();
    production::BusCompositor& preview = manager->previewCompositor();
    switcher.setStudioModeEnabled(true);
    // "Main Camera" at (0, 2, 5) looks straight at the wall, above the desk.
    const auto camera = manager->availableVirtualCameras().at(1);
    ASSERT_EQ(camera->name.get(), "Main Camera");
    switcher.loadToPreview(production::ContentSource::virtualCamera(camera));
    switcher.take();

    const auto drawn = [&](std::uint32_t colour) {
        return test::spinUntil(
            [&] {
                preview.tick();
                program.tick();
                if (!test::spinUntil([&] { return !program.isDrawing() && !preview.isDrawing(); }))
                    return false;
                const auto picture = program.latestFrame().texture;
                return picture && programColourNear(programPixelAt(picture, picture->width() / 2, picture->height() / 2), colour);
            },
            std::chrono::seconds(60));
    };
    ASSERT_TRUE(drawn(0xffff0000u)) << "the wall's red picture in the middle of program";
    EXPECT_EQ(switcher.programSource->asVirtualCamera()->camera, camera);
    const auto picture = program.latestFrame().texture;
    EXPECT_FALSE(programColourNear(programPixelAt(picture, picture->width() / 2, picture->height() - 4), 0xffff0000u))
        << "the desk and floor below it";

    feed->previewImage = test::solidPicture(QColor(0, 0, 255));
    EXPECT_TRUE(drawn(0xff0000ffu)) << "the wall's next picture";
}
