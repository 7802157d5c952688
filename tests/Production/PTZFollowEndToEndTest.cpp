// A camera the project marks as a PTZ camera, at the project's VISCA-over-IP simulator on loopback:
// after a reopen its settings are back, the switcher registers it with the real director as a PTZ
// camera once its address is confirmed on this machine (nothing is sent before), and the director's
// follow turns the head after a person walking across its picture until
// the person stands framed, then sends nothing more. The person is a stand-in detector that sees
// them where the head's picture would show them, the one piece of the scene we have no camera for.
// A project's entries that name no single host, or a camera a second time, steer nothing.
#include "ProductionTestRig.h"

#include "Director/DirectorViewModel.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Production/PreviewProgramManager.h"
#include "Production/ProductionProjectBridge.h"
#include "Production/ScenesManager.h"
#include "Project/ConfirmedPTZAddresses.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectState.h"
#include "Support/EventLoop.h"
#include "Support/ViscaCameraSimulator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace tessaroy;

namespace {

// The simulator's pan units at pan 1.
constexpr float panUnitsAtOne = 2448;

// A person seen at `walkerPan` by a camera whose picture spans one unit of pan either side of where
// its head points.
class WalkerBeforeTheHead final : public platform::PeopleAndFacesDetector {
public:
    WalkerBeforeTheHead(std::atomic<int>& headPan, std::atomic<float>& walkerPan)
        : headPan_(headPan)
        , walkerPan_(walkerPan)
    {
    }

    platform::PeopleAndFacesFound detect(const platform::PixelBuffer&, const QString&) override
    {
        const double offset = walkerPan_.load() - headPan_.load() / panUnitsAtOne;
        const double x = 0.5 + offset / 2;
        if (x < 0.05 || x > 0.95)
            return {};
        return {{platform::VisionDetection {QRectF(x - 0.1, 0.2, 0.2, 0.6), 0.9f}}, {}};
    }

private:
    std::atomic<int>& headPan_;
    std::atomic<float>& walkerPan_;
};

struct ProductionRun {
    explicit ProductionRun(test::ProductionTestRig& rig)
        : manager(rig.build())
    {
        bridge = std::make_unique<production::ProductionProjectBridge>(*manager, scenes, projects);
    }
    ~ProductionRun() { bridge.reset(); }

    std::unique_ptr<production::UnifiedProductionManager> manager;
    production::ScenesManager scenes;
    project::ProjectCoordinator projects;
    std::unique_ptr<production::ProductionProjectBridge> bridge;
};

qsizetype absolutePanTiltMoves(const test::ViscaCameraSimulator& head)
{
    return std::ranges::count_if(head.received(),
        [](const auto& packet) { return packet.payload.mid(1, 3) == QByteArray::fromHex("010602"); });
}

TEST(PTZFollowEndToEnd, AProjectsPTZCameraComesBackAfterAReopenAndFollowsAWalkerUntilFramed)
{
    QTemporaryDir folder;
    // What an earlier run of this program confirmed is no confirmation here.
    platform::UserDefaults::standard().remove(QStringLiteral("ptzConfirmedAddresses"));
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    test::ViscaCameraSimulator head {rig.devices.clock};
    project::CameraPTZSettings settings;
    QString bundle;
    {
        ProductionRun first(rig);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*first.manager, 1));
        ASSERT_TRUE(QCoro::waitFor(first.projects.createNewProject("PTZ", project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path()))));
        bundle = first.projects.currentProjectState.get()->projectURL()->toLocalFile();
        const auto& feed = first.manager->cameraFeedManager().activeFeeds.get().front();
        settings = project::CameraPTZSettings::fromInput(QString::fromStdString(feed->deviceInfo.deviceID),
            QStringLiteral("VISCA over IP"), QStringLiteral("127.0.0.1"), QString::number(head.udpPort()))
                       .value();
        first.manager->previewProgramManager().ptzCameras = {settings};
        EXPECT_TRUE(first.projects.currentProjectState.get()->mayHoldUnsavedEdits());
        ASSERT_TRUE(QCoro::waitFor(first.projects.saveCurrentProject()));
        ASSERT_TRUE(QCoro::waitFor(first.projects.closeCurrentProject()));
    }

    ProductionRun second(rig);
    ASSERT_TRUE(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle))));
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*second.manager, 1));
    production::PreviewProgramManager& switcher = second.manager->previewProgramManager();
    EXPECT_EQ(switcher.ptzCameras.get(), QList<project::CameraPTZSettings> {settings});

    std::atomic<int> headPan = 0;
    std::atomic<float> walkerPan = -0.6f;
    const auto engine
        = std::make_shared<director::DirectorViewModel>(director::DirectorViewModel::Environment {
            rig.devices.clock, rig.devices.clock, platform::NotificationCenter::shared(),
            std::make_unique<WalkerBeforeTheHead>(headPan, walkerPan)});
    switcher.aiEngineer = engine;
    auto enabling = switcher.setAIEngineerEnabled(true);
    ASSERT_TRUE(test::spinUntil([&] { return enabling.isReady(); }));
    const QString sourceID
        = production::ContentSource::camera(second.manager->cameraFeedManager().activeFeeds.get().front())
              .id();
    // A project's address is not steered before the operator of this machine confirmed it.
    ASSERT_TRUE(engine->cameraConfig(sourceID));
    EXPECT_FALSE(engine->cameraConfig(sourceID)->isPTZ);
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(head.received().isEmpty());
    // Confirmed as the PTZ Control dialog's Save does, which then hands the switcher the settings.
    project::ConfirmedPTZAddresses().confirm(settings);
    switcher.ptzCameras = switcher.ptzCameras.get();
    ASSERT_TRUE(test::spinUntil([&] {
        const auto registered = engine->cameraConfig(sourceID);
        return registered && registered->isPTZ;
    }));
    const auto config = engine->cameraConfig(sourceID);
    EXPECT_EQ(config->ptzAddress, std::optional<QString>("127.0.0.1"));
    EXPECT_EQ(config->ptzPort, std::optional<std::uint16_t>(head.udpPort()));
    // Connected once the head has answered.
    ASSERT_TRUE(test::spinUntil([&] { return engine->state.ptzConnected->value(sourceID); }));

    // Frames at 30 a second on the manual clock; the walker goes from -0.6 to 0.6 in 6 s and stops.
    const auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            headPan = head.position().pan;
            rig.devices.cameras.deliverFrames("A");
            rig.devices.clock.advance(std::chrono::milliseconds(33));
            test::spinFor(std::chrono::milliseconds(2));
        }
    };
    for (int step = 0; step < 30; ++step) {
        walkerPan = walkerPan + 0.04f;
        run(6);
    }
    run(300);
    const auto offset = [&] { return walkerPan.load() - float(head.position().pan) / panUnitsAtOne; };
    EXPECT_GT(absolutePanTiltMoves(head), 5);
    EXPECT_GT(float(head.position().pan) / panUnitsAtOne, 0.3f);
    EXPECT_LT(std::abs(offset()), 1.0f / 3) << "the walker stands in the middle third of the picture";
    // Settled: the dead zone keeps the head still.
    const auto sent = absolutePanTiltMoves(head);
    run(60);
    EXPECT_EQ(absolutePanTiltMoves(head), sent);
    EXPECT_EQ(engine->state.ptzFollowing->value(sourceID), true);

    auto disabling = switcher.setAIEngineerEnabled(false);
    ASSERT_TRUE(test::spinUntil([&] { return disabling.isReady(); }));
    switcher.aiEngineer = nullptr;
}

TEST(PTZFollowEndToEnd, AProjectSteersEachCameraAtOneHostFromItsFirstEntryAndNamesTheRest)
{
    QTemporaryDir folder;
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    const auto entry = [](const char* cameraID, const char* address) {
        return nlohmann::json {
            {"cameraID", cameraID}, {"protocol", "VISCA over IP"}, {"address", address}, {"port", 52381}};
    };
    QString bundle;
    {
        ProductionRun first(rig);
        ASSERT_TRUE(QCoro::waitFor(first.projects.createNewProject("PTZ", project::ProjectTemplate::blank,
            project::ProjectManifest::MediaPolicy::link, QUrl::fromLocalFile(folder.path()))));
        const auto document = first.projects.currentProjectState.get();
        bundle = document->projectURL()->toLocalFile();
        project::ProductionRecords records = document->production;
        records.ptzCameras = {entry("cam-1", "192.168.0.20"), entry("cam-1", "192.168.0.21"),
            entry("cam-2", "255.255.255.255"), entry("cam-3", "localhost"), entry("cam-4", "0.0.0.0"),
            entry("cam-5", "camera one")};
        document->production = records;
        document->markUnsaved();
        ASSERT_TRUE(QCoro::waitFor(first.projects.closeCurrentProject()));
    }

    ProductionRun second(rig);
    QStringList told;
    const platform::Subscription listening = second.projects.alert.connect(
        [&](const project::ProjectAlert& alert) { told.append(alert.message()); });
    ASSERT_TRUE(QCoro::waitFor(second.projects.openProject(QUrl::fromLocalFile(bundle))));
    EXPECT_EQ(second.manager->previewProgramManager().ptzCameras.get(),
        (QList<project::CameraPTZSettings> {{"cam-1", "VISCA over IP", "192.168.0.20", 52381},
            {"cam-3", "VISCA over IP", "localhost", 52381}}));
    EXPECT_TRUE(told.join('\n').contains("the PTZ control of 3 camera(s) could not be read"))
        << told.join('\n').toStdString();
}

} // namespace
