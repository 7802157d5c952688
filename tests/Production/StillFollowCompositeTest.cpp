// A still on program with the real director's still follow switched on: the program picture zooms
// slowly into the still and shows it whole again once still follow is switched off.
#include "ProductionTestRig.h"
#include "SwitcherRig.h"

#include "Director/DirectorViewModel.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Vision/PeopleAndFaces.h"
#include "Production/PreviewProgramManager.h"

#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace tessaroy;

namespace {

// Nobody in any picture.
class NobodyThere final : public platform::PeopleAndFacesDetector {
public:
    platform::PeopleAndFacesFound detect(const platform::PixelBuffer&, const QString&) override { return {}; }
};

TEST(StillFollowCompositeTest, TheProgramZoomsIntoAStillWhileStillFollowIsOn)
{
    // Red grows from the still's left edge to its right.
    QTemporaryDir folder;
    QImage gradient(640, 360, QImage::Format_RGB32);
    for (int x = 0; x < gradient.width(); ++x)
        for (int y = 0; y < gradient.height(); ++y)
            gradient.setPixel(x, y, qRgb(x * 255 / 639, 0, 128));
    const QString path = folder.filePath("gradient.png");
    ASSERT_TRUE(gradient.save(path));

    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    production::BusCompositor& program = manager->programCompositor();
    const auto engine = std::make_shared<director::DirectorViewModel>(
        director::DirectorViewModel::Environment {rig.devices.clock, rig.devices.clock,
            platform::NotificationCenter::shared(), std::make_unique<NobodyThere>()});
    director::AIEngineerSettings settings;
    settings.kenBurnsEnabled = true;
    QCoro::waitFor(engine->updateSettings(settings));
    switcher.aiEngineer = engine;
    auto enabling = switcher.setAIEngineerEnabled(true);
    ASSERT_TRUE(test::spinUntil([&] { return enabling.isReady(); }));

    // The red of the program picture near its left edge, once drawn.
    const auto leftRed = [&] {
        program.tick();
        EXPECT_TRUE(test::spinUntil([&] { return !program.isDrawing(); }));
        const auto& frame = program.latestFrame();
        if (!frame.texture)
            return -1;
        std::uint32_t pixel;
        std::memcpy(&pixel, frame.texture->row(540) + 40 * 4, 4);
        return int((pixel >> 16) & 0xff);
    };
    switcher.loadToProgram(
        production::ContentSource::media(test::mediaFileAt(path, media::MediaFileType::image)));
    ASSERT_TRUE(test::spinUntil([&] { return leftRed() >= 0 && leftRed() < 10; }))
        << "the whole still at first";

    // Half way through its ten-second zoom the still is shown at 1.25 times: its left tenth is cut.
    for (int pass = 0; pass < 150; ++pass) {
        rig.devices.clock.advance(33ms);
        test::spinFor(1ms);
    }
    EXPECT_TRUE(test::spinUntil([&] { return leftRed() > 20; })) << leftRed();

    settings.kenBurnsEnabled = false;
    QCoro::waitFor(engine->updateSettings(settings));
    EXPECT_TRUE(test::spinUntil([&] { return leftRed() < 12; })) << leftRed();

    auto disabling = switcher.setAIEngineerEnabled(false);
    ASSERT_TRUE(test::spinUntil([&] { return disabling.isReady(); }));
    switcher.aiEngineer = nullptr;
}

} // namespace
