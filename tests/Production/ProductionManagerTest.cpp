#include "Platform/Gfx/KernelRegistry.h"
#include "ProductionTestRig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessaroy;
using production::ProductionDependencies;
using production::UnifiedProductionManager;

namespace {

class ProductionManagerTest : public test::TwoCameraProductionTest {
protected:
    int captures(const std::string& cameraID) const { return rig.devices.hub.attachmentCount(cameraID); }
    // One capture per camera belongs to its feed; the rest are the production's camera loops.
    bool loopCapturesSettle(const std::string& cameraID, int loops)
    {
        return test::spinUntil([&] { return captures(cameraID) == 1 + loops; });
    }
    // Delivers frames of the camera until the picture changes.
    bool nextPicture(const std::string& cameraID, const platform::Published<platform::SharedTexture>& picture)
    {
        const platform::SharedTexture before = picture.get();
        return test::spinUntil([&] {
            rig.devices.cameras.deliverFrames(cameraID);
            return picture.get() && picture.get() != before
                && test::ProductionTestRig::frameNumber(picture.get()).has_value();
        });
    }
};

TEST(ProductionStartUp, BuildsTheDefaultStudioAndStartsNothingUntilInitialized)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->availableStudios->size(), 1u);
    EXPECT_EQ(manager->availableStudios->front().name, "Default Studio");
    EXPECT_EQ(manager->availableStudios->front().description, "Default studio setup");
    EXPECT_EQ(manager->availableStudios->front().icon, "tv.circle");
    EXPECT_EQ(manager->currentStudio.get(), manager->availableStudios->front());
    EXPECT_EQ(manager->currentStudioName.get(), "Default Studio");
    EXPECT_EQ(manager->currentTemplate.get(), production::StudioTemplate::custom);
    EXPECT_FALSE(manager->isVirtualStudioActive.get());
    EXPECT_FALSE(manager->isProgramActive.get());
    EXPECT_EQ(rig.microphoneOpenings, 0);

    manager->hasUnsavedChanges = true;
    QCoro::waitFor(manager->initialize());
    EXPECT_TRUE(manager->isVirtualStudioActive.get());
    EXPECT_FALSE(manager->hasUnsavedChanges.get());
}

TEST(ProductionStartUp, BuildsInOrderAndTheFirstFailureEndsTheStartUp)
{
    using Made = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(ProductionDependencies&, Made&)> failure;
        Made made;
        std::string error;
    };
    const std::vector<Case> cases {
        {"no graphics device",
            [](ProductionDependencies& dependencies, Made& made) {
                dependencies.systemDevice = [&made] {
                    made.push_back("device");
                    return std::shared_ptr<platform::Device>();
                };
            },
            {"device"}, "This Mac does not report a compatible Metal graphics device."},
        {"no command queue",
            [](ProductionDependencies& dependencies, Made& made) {
                dependencies.makeEffectManager = [&made](std::shared_ptr<platform::Device>)
                    -> std::expected<std::unique_ptr<effects::EffectManager>,
                        effects::MetalInitializationError> {
                    made.push_back("effect manager");
                    return std::unexpected(effects::MetalInitializationError::commandQueueUnavailable);
                };
            },
            {"device", "effect manager"}, "Tessaroy could not create a Metal command queue."},
        {"no frame processor",
            [](ProductionDependencies& dependencies, Made& made) {
                dependencies.makeFrameProcessor
                    = [&made](std::shared_ptr<const platform::Device>, const platform::HostClock&)
                    -> std::expected<std::unique_ptr<audio::FrameProcessor>, audio::ProcessingError> {
                    made.push_back("frame processor");
                    return std::unexpected(
                        audio::ProcessingError(audio::ProcessingError::Code::metalDeviceUnavailable));
                };
            },
            {"device", "effect manager", "frame processor"},
            audio::ProcessingError(audio::ProcessingError::Code::metalDeviceUnavailable).text()},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        test::ProductionTestRig rig;
        rig.devices.addCamera("A");
        Made made;
        ProductionDependencies dependencies = rig.dependencies();
        // Every maker notes itself and makes the real thing unless the case replaces it.
        dependencies.systemDevice = [&made] {
            made.push_back("device");
            return platform::Device::systemDefault();
        };
        dependencies.makeEffectManager = [&made](std::shared_ptr<platform::Device> device) {
            made.push_back("effect manager");
            return effects::EffectManager::make(std::move(device));
        };
        dependencies.makeFrameProcessor
            = [&made](std::shared_ptr<const platform::Device> device, const platform::HostClock& clock) {
                  made.push_back("frame processor");
                  return audio::FrameProcessor::make(std::move(device), clock);
              };
        failing.failure(dependencies, made);
        auto built = QCoro::waitFor(UnifiedProductionManager::create(dependencies));
        ASSERT_FALSE(built);
        EXPECT_EQ(made, failing.made);
        EXPECT_EQ(built.error().description(), failing.error);
        // The camera feed manager made before the failure went with it: no feed ever opens a camera.
        test::spinFor(std::chrono::milliseconds(100));
        EXPECT_EQ(rig.devices.hub.attachmentCount("A"), 0);
    }
}

TEST_F(ProductionManagerTest, ProgramLoopPublishesTheProgramCameraAndFollowsASwitch)
{
    QCoro::waitFor(manager->switchProgram("A"));
    EXPECT_EQ(manager->selectedProgramCameraID.get(), "A");
    EXPECT_TRUE(manager->isProgramActive.get());
    ASSERT_TRUE(loopCapturesSettle("A", 1));
    ASSERT_TRUE(nextPicture("A", manager->programCurrentTexture));
    EXPECT_EQ(manager->currentProgramOutputTexture(), manager->programCurrentTexture.get());

    QCoro::waitFor(manager->switchProgram("B"));
    ASSERT_TRUE(loopCapturesSettle("A", 0));
    ASSERT_TRUE(loopCapturesSettle("B", 1));
    ASSERT_TRUE(nextPicture("B", manager->programCurrentTexture));
    // Already active: the record action was offered once.
    EXPECT_EQ(rig.recordingService.availabilityUpdates, std::vector<bool> {true});

    const int openings = rig.microphoneOpenings;
    QCoro::waitFor(manager->switchProgram("B"));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(captures("B"), 2);
    EXPECT_EQ(rig.microphoneOpenings, openings);
}

TEST_F(ProductionManagerTest, ACaptureFailureClearsTheProgramAndMarksItInactive)
{
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(nextPicture("A", manager->programCurrentTexture));
    QCoro::waitFor(manager->switchProgram("nobody"));
    ASSERT_TRUE(test::spinUntil([&] { return !manager->isProgramActive.get(); }));
    EXPECT_FALSE(manager->programCurrentTexture.get());
    EXPECT_EQ(rig.recordingService.availabilityUpdates, (std::vector<bool> {true, false}));
    EXPECT_TRUE(loopCapturesSettle("A", 0));
}

TEST_F(ProductionManagerTest, PreviewLoopFollowsEveryAssignmentOfThePreviewCamera)
{
    manager->selectedPreviewCameraID = std::string("A");
    ASSERT_TRUE(loopCapturesSettle("A", 1));
    ASSERT_TRUE(nextPicture("A", manager->previewCurrentTexture));
    EXPECT_FALSE(manager->isProgramActive.get());

    manager->selectedPreviewCameraID = std::string("B");
    ASSERT_TRUE(loopCapturesSettle("A", 0));
    ASSERT_TRUE(loopCapturesSettle("B", 1));
    ASSERT_TRUE(nextPicture("B", manager->previewCurrentTexture));

    manager->selectedPreviewCameraID = std::nullopt;
    EXPECT_TRUE(loopCapturesSettle("B", 0));
}

TEST_F(ProductionManagerTest, RemovingTheBusCameraClearsBothBusesAndStopsTheLoops)
{
    QCoro::waitFor(manager->initialize());
    QCoro::waitFor(manager->switchProgram("A"));
    manager->selectedPreviewCameraID = std::string("A");
    ASSERT_TRUE(loopCapturesSettle("A", 2));
    ASSERT_TRUE(nextPicture("A", manager->programCurrentTexture));

    rig.devices.cameras.removeCamera("A");
    // The capture's failure may mark the program inactive a turn before the device list clears the buses.
    ASSERT_TRUE(test::spinUntil([&] {
        return !manager->isProgramActive.get() && !manager->selectedProgramCameraID.get()
            && !manager->selectedPreviewCameraID.get();
    }));
    EXPECT_FALSE(manager->programCurrentTexture.get());
    EXPECT_FALSE(manager->previewCurrentTexture.get());
    EXPECT_TRUE(test::spinUntil([&] { return captures("A") == 0; }));
}

TEST_F(ProductionManagerTest, CleanupStopsTheLoopsTheAudioAndTheDeviceFollower)
{
    QCoro::waitFor(manager->initialize());
    QCoro::waitFor(manager->switchProgram("A"));
    manager->selectedPreviewCameraID = std::string("B");
    ASSERT_TRUE(loopCapturesSettle("B", 1));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    ASSERT_TRUE(nextPicture("A", manager->programCurrentTexture));

    QCoro::waitFor(manager->cleanup());
    EXPECT_EQ(captures("A"), 1);
    EXPECT_EQ(captures("B"), 1);
    EXPECT_FALSE(rig.microphone.isRunning());
    EXPECT_FALSE(manager->programCurrentTexture.get());
    EXPECT_FALSE(manager->previewCurrentTexture.get());

    // Nobody follows device changes any more.
    rig.devices.cameras.removeCamera("A");
    test::spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(manager->selectedProgramCameraID.get(), "A");
}

TEST_F(ProductionManagerTest, DestroyingTheManagerEndsItsLoops)
{
    QCoro::waitFor(manager->switchProgram("A"));
    manager->selectedPreviewCameraID = std::string("B");
    ASSERT_TRUE(loopCapturesSettle("B", 1));
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    manager.reset();
    // Its feeds went with it too (once their start-up pauses on the manual clock have passed), so nothing
    // holds a camera or the microphone.
    EXPECT_TRUE(test::spinUntil([&] {
        rig.devices.clock.advance(std::chrono::milliseconds(50));
        return captures("A") == 0 && captures("B") == 0;
    }));
    EXPECT_TRUE(test::spinUntil([&] { return !rig.microphone.isRunning(); }));
}

TEST_F(ProductionManagerTest, BuiltInEffectsAreThereWithoutARegistrationStep)
{
    // Nothing in this program registers the built-in effects.
    manager->effectManager().addEffectToProgram(QStringLiteral("Gaussian Blur"));
    manager->effectManager().addEffectToProgram(QStringLiteral("Chroma Key"));
    ASSERT_TRUE(manager->effectManager().getProgramEffectChain());
    EXPECT_EQ(manager->effectManager().getProgramEffectChain()->effects->size(), 2u);
    EXPECT_TRUE(platform::KernelRegistry::shared().find("chromaKeyKernel"));
}

} // namespace
