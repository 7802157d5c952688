// The real director behind a production on the fake camera backend: a camera that is unplugged
// leaves the director, with its track state, its subjects and what its detector kept of it.
#include "ProductionTestRig.h"

#include "Director/DirectorViewModel.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Production/ContentSource.h"
#include "Production/PreviewProgramManager.h"

#include <QStringList>

using namespace tessaroy;

namespace {

// One person in the middle of every picture; remembers the streams it was told to forget.
class PersonInEveryPicture final : public platform::PeopleAndFacesDetector {
public:
    explicit PersonInEveryPicture(std::shared_ptr<QStringList> forgotten)
        : forgotten_(std::move(forgotten))
    {
    }

    platform::PeopleAndFacesFound detect(const platform::PixelBuffer&, const QString&) override
    {
        return {{platform::VisionDetection {QRectF(0.4, 0.2, 0.2, 0.6), 0.9f}}, {}};
    }
    void forgetStream(const QString& streamKey) override { forgotten_->append(streamKey); }

private:
    std::shared_ptr<QStringList> forgotten_;
};

bool scored(const director::AIEngineerViewModel& engine, const QString& sourceID)
{
    return engine.shotScore(sourceID).has_value();
}

using SwitcherDirectorDevicesTest = test::TwoCameraProductionTest;

TEST_F(SwitcherDirectorDevicesTest, AnUnpluggedCameraIsNoLongerACandidateNorShowsItsSubjects)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    const auto forgotten = std::make_shared<QStringList>();
    const auto engine = std::make_shared<director::DirectorViewModel>(
        director::DirectorViewModel::Environment {rig.devices.clock, rig.devices.clock,
            platform::NotificationCenter::shared(), std::make_unique<PersonInEveryPicture>(forgotten)});
    switcher.aiEngineer = engine;
    auto enabling = switcher.setAIEngineerEnabled(true);
    ASSERT_TRUE(test::spinUntil([&] { return enabling.isReady(); }));
    QString unplugged;
    QString kept;
    for (const auto& feed : manager->cameraFeedManager().activeFeeds.get())
        (feed->deviceInfo.deviceID == "A" ? unplugged : kept) = production::ContentSource::camera(feed).id();
    ASSERT_TRUE(engine->cameraConfig(unplugged));
    ASSERT_TRUE(engine->cameraConfig(kept));

    // Pictures of both cameras until the director scores both and shows their people.
    const auto run = [&](std::initializer_list<const char*> cameras) {
        for (const char* camera : cameras)
            rig.devices.cameras.deliverFrames(camera);
        rig.devices.clock.advance(std::chrono::milliseconds(100));
        test::spinFor(std::chrono::milliseconds(5));
    };
    ASSERT_TRUE(test::spinUntil([&] {
        run({"A", "B"});
        return scored(*engine, unplugged) && scored(*engine, kept) && !engine->subjects(unplugged).isEmpty();
    }));

    rig.devices.cameras.removeCamera("A");
    ASSERT_TRUE(test::spinUntil([&] {
        run({"B"});
        return !engine->cameraConfig(unplugged) && !scored(*engine, unplugged)
            && engine->subjects(unplugged).isEmpty();
    }));
    EXPECT_TRUE(scored(*engine, kept));
    EXPECT_EQ(QCoro::waitFor(engine->directorMetrics()).cameraCount, 1);
    EXPECT_TRUE(forgotten->contains(unplugged));
    EXPECT_FALSE(engine->state.audioStates->contains(unplugged));

    auto disabling = switcher.setAIEngineerEnabled(false);
    ASSERT_TRUE(test::spinUntil([&] { return disabling.isReady(); }));
    switcher.aiEngineer = nullptr;
}

} // namespace
