/*
 * Drives a production manager on synthetic cameras, a synthetic microphone and a manual clock, and
 * checks what its program and preview camera loops capture, publish and stop. The start-up tests
 * build a manager of their own; the others share a fixture whose base supplies the rig and the
 * manager. A test puts a camera on a bus, delivers frames by hand, then reads the published
 * textures and the number of captures on that camera. The loops work asynchronously, so their
 * effects are awaited with spinUntil, while a check that nothing happens first spins for a fixed
 * time.
 */
#include "Platform/Gfx/KernelRegistry.h"
#include "ProductionTestRig.h"

#include "Devices/CameraFeed.h"
#include "Effects/BlackWhiteEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::ContentSource;
using production::ProductionDependencies;
using production::UnifiedProductionManager;
using test::isBar;

namespace {

// Reads one four-byte pixel as a word, blue in the low byte as the spread below unpacks it.
// Nothing checks the range, so x and y must lie inside the texture.
std::uint32_t pixelAt(const platform::Texture& texture, int x, int y)
{
    std::uint32_t value;
    // The row is addressed in bytes, hence x times 4; memcpy reads the word without assuming that
    // the row is aligned for it.
    std::memcpy(&value, texture.row(y) + std::size_t(x) * 4, 4);
    return value;
}

// Whether the picture below the frame counter is grey (every channel alike) or shows colour.
int largestChannelSpread(const platform::SharedTexture& picture)
{
    int spread = 0;
    // Starting a quarter of the way down skips the frame counter, which would otherwise count as
    // picture. A height of 36 samples rows 9, 18 and 27. The picture must be at least 4 rows high
    // and 16 columns wide, or a step becomes 0 and the loop does not end.
    for (int y = picture->height() / 4; y < picture->height(); y += picture->height() / 4)
        for (int x = 0; x < picture->width(); x += picture->width() / 16) {
            const std::uint32_t colour = pixelAt(*picture, x, y);
            const int b = int(colour & 0xff), g = int((colour >> 8) & 0xff), r = int((colour >> 16) & 0xff);
            // Keeps the widest gap between two channels over all samples, so one coloured sample
            // is enough. A pixel with r 200, g 190, b 185 gives 15; alpha plays no part.
            spread = std::max({spread, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
        }
    return spread;
}
bool isGrey(const platform::SharedTexture& picture)
{
    // The small allowance lets channels differ by rounding. Spreads from 5 to 30 count as neither
    // grey nor coloured, so a wait for one of the two does not end on a doubtful picture.
    return largestChannelSpread(picture) <= 4;
}
bool isColoured(const platform::SharedTexture& picture)
{
    return largestChannelSpread(picture) > 30;
}

class ProductionManagerTest : public test::TwoCameraProductionTest {
protected:
    // Counts all captures attached to the camera at the hub, those of its feed and of the loops
    // together.
    int captures(const std::string& cameraID) const { return rig.devices.hub.attachmentCount(cameraID); }
    // One capture per camera belongs to its feed; the rest are the production's camera loops.
    bool loopCapturesSettle(const std::string& cameraID, int loops)
    {
        // A camera on both program and preview has two loops and so settles at 3 captures; one on
        // neither bus settles at 1. Loops attach and detach asynchronously, so the count is
        // awaited.
        return test::spinUntil([&] { return captures(cameraID) == 1 + loops; });
    }
    // Delivers frames of the camera until the picture changes.
    bool nextPicture(const std::string& cameraID, const platform::Published<platform::SharedTexture>& picture)
    {
        // Noted before the first delivery, so a picture made by that delivery already counts as a
        // change. When nothing was published before, the first picture with a readable frame
        // number is enough.
        const platform::SharedTexture before = picture.get();
        return test::spinUntil([&] {
            // Delivered again on every poll, because a frame sent before the loop has attached its
            // capture may reach nobody.
            rig.devices.cameras.deliverFrames(cameraID);
            return picture.get() && picture.get() != before
                && test::ProductionTestRig::frameNumber(picture.get()).has_value();
        });
    }
    // Delivers frames of the camera until its newest processed picture passes `shows`.
    bool pictureBecomes(const std::string& cameraID,
        const platform::Published<platform::SharedTexture>& picture,
        const std::function<bool(const platform::SharedTexture&)>& shows)
    {
        // Unlike nextPicture, this asks for no change: a picture already published passes at once
        // if it satisfies the condition. A test that wants to see a change must first establish
        // the opposite state.
        return test::spinUntil([&] {
            rig.devices.cameras.deliverFrames(cameraID);
            return picture.get() && shows(picture.get());
        });
    }
    // Looks the camera up among the active feeds, since a camera source wraps a feed and not an
    // ID. An ID without a feed gives the empty source, and loading that clears a bus instead of
    // failing.
    ContentSource camera(const std::string& deviceID) const
    {
        for (const auto& feed : manager->cameraFeedManager().activeFeeds.get())
            if (feed->deviceInfo.deviceID == deviceID)
                return ContentSource::camera(feed);
        return ContentSource::none();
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
    // Building alone must not touch the sound hardware, so the rig counts how often the microphone
    // was opened.
    EXPECT_EQ(rig.microphoneOpenings, 0);

    // Set by hand so that the check after initialize can tell a flag that was cleared from one
    // that was never set.
    manager->hasUnsavedChanges = true;
    QCoro::waitFor(manager->initialize());
    EXPECT_TRUE(manager->isVirtualStudioActive.get());
    EXPECT_FALSE(manager->hasUnsavedChanges.get());
}

// Proves the order of the start-up by its trace: each maker adds its name to a list, and the list
// must stop at the maker that failed. With no command queue it reads device, effect manager, and
// the frame processor is never asked for.
TEST(ProductionStartUp, BuildsInOrderAndTheFirstFailureEndsTheStartUp)
{
    using Made = std::vector<std::string>;
    // One way for the start-up to fail: failure replaces a maker, made is the expected trace
    // including the maker that failed, and error is the text the user should get.
    struct Case {
        const char* name;
        std::function<void(ProductionDependencies&, Made&)> failure;
        Made made;
        std::string error;
    };
    const std::vector<Case> cases {
        {"no graphics device",
            [](ProductionDependencies& dependencies, Made& made) {
                // The replacement displaces the maker that notes itself, so it has to add its own
                // name to the trace. A null device is how this maker reports failure; the other
                // two return an error value.
                dependencies.systemDevice = [&made] {
                    made.push_back("device");
                    return std::shared_ptr<platform::Device>();
                };
            },
            {"device"}, "Tessaroy could not start its video processing device."},
        {"no command queue",
            [](ProductionDependencies& dependencies, Made& made) {
                dependencies.makeEffectManager = [&made](std::shared_ptr<platform::Device>)
                    -> std::expected<std::unique_ptr<effects::EffectManager>,
                        effects::GraphicsInitializationError> {
                    made.push_back("effect manager");
                    return std::unexpected(effects::GraphicsInitializationError::commandQueueUnavailable);
                };
            },
            {"device", "effect manager"}, "Tessaroy could not create a video processing queue."},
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
        // The makers hold this list by reference, so it is declared before them and outlives them.
        // A fresh one for each case keeps the traces apart.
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
        // Must come after the noting makers are set, or they would overwrite the failing one and
        // the start-up would succeed.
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

// Switches program from A to B and then to B again. The first switch must move the loop's capture,
// the second must leave everything as it is.
TEST_F(ProductionManagerTest, ProgramLoopPublishesTheProgramCameraAndFollowsASwitch)
{
    QCoro::waitFor(manager->switchProgram("A"));
    EXPECT_EQ(manager->selectedProgramCameraID.get(), "A");
    EXPECT_TRUE(manager->isProgramActive.get());
    ASSERT_TRUE(loopCapturesSettle("A", 1));
    ASSERT_TRUE(nextPicture("A", manager->programCurrentTexture));
    EXPECT_EQ(manager->currentProgramOutputTexture(), manager->programCurrentTexture.get());

    QCoro::waitFor(manager->switchProgram("B"));
    // A falls back to the single capture of its feed, which shows that its loop really ended and
    // did not merely stop publishing.
    ASSERT_TRUE(loopCapturesSettle("A", 0));
    ASSERT_TRUE(loopCapturesSettle("B", 1));
    ASSERT_TRUE(nextPicture("B", manager->programCurrentTexture));
    // The program bus itself is empty: recording follows the bus, not the loop.
    EXPECT_TRUE(rig.recordingService.availabilityUpdates.empty());

    // Noted before the repeated switch, because taking B again must neither start a second loop
    // nor open the microphone anew. The short spin gives a wrongly started loop time to attach;
    // the count then has to be 2, one for B's feed and one for its loop.
    const int openings = rig.microphoneOpenings;
    QCoro::waitFor(manager->switchProgram("B"));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(captures("B"), 2);
    EXPECT_EQ(rig.microphoneOpenings, openings);
}

TEST_F(ProductionManagerTest, AFailedProgramLoopSaysWhyAndTheSameCameraTakenAgainRestartsIt)
{
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(nextPicture("A", manager->programCurrentTexture));
    // A camera that is not there yet: its loop cannot open it.
    QCoro::waitFor(manager->switchProgram("C"));
    // The switch itself returns normally; the failure to open the camera shows up later, through
    // the loop, so it is awaited.
    ASSERT_TRUE(test::spinUntil([&] { return !manager->isProgramActive.get(); }));
    // A's last picture must go as well, or a dead program would seem to show a live camera.
    EXPECT_FALSE(manager->programCurrentTexture.get());
    ASSERT_TRUE(manager->programCameraError->has_value());
    EXPECT_TRUE(manager->programCameraError->value().contains(u"Take it again"));
    EXPECT_TRUE(loopCapturesSettle("A", 0));

    rig.devices.addCamera("C");
    // C is already the selected camera here, yet the switch must start a loop because the earlier
    // one has ended. Compare the repeated switch to a running camera, which does nothing. Error
    // and active state are checked straight after the switch, without waiting.
    QCoro::waitFor(manager->switchProgram("C"));
    EXPECT_FALSE(manager->programCameraError->has_value());
    EXPECT_TRUE(manager->isProgramActive.get());
    EXPECT_TRUE(nextPicture("C", manager->programCurrentTexture));
}

// Keeps two things apart that usually go together: whether the program bus holds a source, which
// decides if recording is offered, and whether the program camera loop is running.
TEST_F(ProductionManagerTest, RecordIsOfferedWhileTheProgramBusShowsAnythingWhateverItsCameraLoopDoes)
{
    QCoro::waitFor(manager->initialize());
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.loadToProgram(camera("A"));
    ASSERT_TRUE(loopCapturesSettle("A", 1));
    EXPECT_TRUE(rig.recordingService.isRecordActionAvailable.get());

    media::MediaFile card;
    card.name = QStringLiteral("card.png");
    card.url = QUrl::fromLocalFile(
        test::MediaFixture::make(card.name, {"-f", "lavfi", "-i", "color=red:s=64x36", "-frames:v", "1"}));
    card.fileType = media::MediaFileType::image;
    switcher.loadToProgram(ContentSource::media(card));
    // The last program camera goes while the still is on air.
    rig.devices.cameras.removeCamera("A");
    // Removing the camera takes its feed's capture along with the loop's, so the count falls to 0
    // and not to 1.
    ASSERT_TRUE(test::spinUntil([&] { return !manager->isProgramActive.get() && captures("A") == 0; }));
    EXPECT_TRUE(rig.recordingService.isRecordActionAvailable.get());

    switcher.loadToProgram(ContentSource::none());
    // The list holds changes only: true when A was loaded and false when the bus was emptied.
    // Replacing the camera by the still and losing the camera must add nothing between them.
    EXPECT_EQ(rig.recordingService.availabilityUpdates, (std::vector<bool> {true, false}));
}

TEST_F(ProductionManagerTest, PreviewLoopFollowsEveryAssignmentOfThePreviewCamera)
{
    // The property is assigned directly, with no call to the manager, so this relies on the
    // manager observing it. The later assignments, including the one to no camera, take the same
    // path.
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
    // One camera on both buses has a separate loop for each, so 3 captures with its feed.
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
    // The microphone must be seen running first, or finding it stopped after the cleanup would
    // prove nothing.
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    ASSERT_TRUE(nextPicture("A", manager->programCurrentTexture));

    QCoro::waitFor(manager->cleanup());
    // Cleanup ends the loops but leaves the feeds, hence one capture on each camera. The counts
    // are read without waiting: once cleanup has finished, the loops must already have let go.
    EXPECT_EQ(captures("A"), 1);
    EXPECT_EQ(captures("B"), 1);
    EXPECT_FALSE(rig.microphone.isRunning());
    EXPECT_FALSE(manager->programCurrentTexture.get());
    EXPECT_FALSE(manager->previewCurrentTexture.get());

    // Nobody follows device changes any more.
    rig.devices.cameras.removeCamera("A");
    test::spinFor(std::chrono::milliseconds(100));
    // Removing a camera clears the selection while the device list is being followed, so an ID
    // that stays shows that the follower has ended. The spin before gives it time to act if it
    // were still there.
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

// Checks that the program loop uses the chain stored now and not the one it began with. Grey and
// coloured pictures alternate, so each wait needs a real change in the chain and cannot pass on
// the state before it.
TEST_F(ProductionManagerTest, TheProgramLoopRunsTheProgramChainAcrossTakesOfTheCameraOnProgram)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    const QString blackAndWhite = QString::fromLatin1(effects::BlackWhiteEffect::displayName);
    switcher.loadToProgram(camera("A"));
    QCoro::waitFor(manager->switchProgram("A"));
    ASSERT_TRUE(pictureBecomes("A", manager->programCurrentTexture, isColoured));

    // A take of the camera already on program keeps its loop but stores a new program chain; the
    // preview loop ends with the preview it fed.
    switcher.setStudioModeEnabled(true);
    switcher.loadToPreview(camera("A"));
    // Waiting for both loops before the take makes the later drop to one meaningful: it is the
    // preview loop that ended.
    ASSERT_TRUE(loopCapturesSettle("A", 2));
    switcher.take();
    ASSERT_TRUE(loopCapturesSettle("A", 1));
    switcher.addEffectToProgram(blackAndWhite);
    // The take stored a new chain while the loop ran on. A loop that had kept the old chain would
    // go on publishing coloured pictures here.
    EXPECT_TRUE(pictureBecomes("A", manager->programCurrentTexture, isGrey));
    switcher.clearProgramEffects();
    EXPECT_TRUE(pictureBecomes("A", manager->programCurrentTexture, isColoured));

    // The chain prepared on preview goes on air with the take.
    switcher.loadToPreview(camera("A"));
    switcher.addEffectToPreview(blackAndWhite);
    EXPECT_TRUE(pictureBecomes("A", manager->previewCurrentTexture, isGrey));
    switcher.take();
    // The program was coloured before this take and nothing was added to it directly, so the grey
    // picture can come only from the chain that moved over from preview.
    EXPECT_TRUE(pictureBecomes("A", manager->programCurrentTexture, isGrey));
}

TEST_F(ProductionManagerTest, ACameraLoadedOnProgramWithStudioModeOffGoesOnAirWithItsLoopAndAudio)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    ASSERT_FALSE(switcher.studioModeEnabled.get());
    // As a click in the sources panel or the multiview loads it.
    switcher.loadToPreview(camera("A"));
    // With studio mode off, a load to preview goes straight to program. The selection, the active
    // state and the recording update are in place when the call returns; only the loop and the
    // microphone are awaited.
    EXPECT_EQ(manager->selectedProgramCameraID.get(), "A");
    EXPECT_TRUE(manager->isProgramActive.get());
    EXPECT_EQ(rig.recordingService.availabilityUpdates, std::vector<bool> {true});
    ASSERT_TRUE(loopCapturesSettle("A", 1));
    EXPECT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    switcher.addEffectToProgram(QString::fromLatin1(effects::BlackWhiteEffect::displayName));
    EXPECT_TRUE(pictureBecomes("A", manager->programCurrentTexture, isGrey));

    // The next camera clicked replaces it, loop and all.
    switcher.loadToPreview(camera("B"));
    EXPECT_EQ(manager->selectedProgramCameraID.get(), "B");
    EXPECT_TRUE(loopCapturesSettle("A", 0));
    EXPECT_TRUE(loopCapturesSettle("B", 1));
}

// Guards the moment after a cut when the new camera has no picture and the old camera's last one
// is still published. It finds where A's bar lies on the canvas, proves that the compositor draws
// it there, then cuts to B and looks for it at that place.
TEST_F(ProductionManagerTest, ACutNeverShowsThePreviousCamerasPicture)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    const auto program = manager->programCompositor().openReader();
    switcher.loadToProgram(camera("A"));
    QCoro::waitFor(manager->switchProgram("A"));
    // Camera A well ahead of B, so their bars stand apart.
    ASSERT_TRUE(
        pictureBecomes("A", manager->programCurrentTexture, [](const platform::SharedTexture& picture) {
            return test::ProductionTestRig::frameNumber(picture).value_or(0) >= 40;
        }));
    // The last of A's pictures, once those still in flight have come out.
    platform::SharedTexture lastOfA;
    // No frames are delivered here, so a picture that stays the same for 100 ms is taken as the
    // last. One arriving later would shift the bar away from the column worked out below.
    ASSERT_TRUE(test::spinUntil([&] {
        lastOfA = manager->programCurrentTexture.get();
        test::spinFor(100ms);
        return manager->programCurrentTexture.get() == lastOfA;
    }));
    const int width = lastOfA->width();
    // The bar moves 8 pixels a frame and wraps at the picture's width. Half the bar is then added
    // to reach its middle, and the result is scaled to a canvas 1920 wide. At frame 40 in a
    // picture 640 wide, the bar starts at 320, its middle is 340 and the canvas column is 1020.
    const int barX = int((*test::ProductionTestRig::frameNumber(lastOfA) * 8) % std::uint32_t(width));
    const int barColumn = (barX + std::max(8, width / 16) / 2) * 1920 / width;
    // Confirms the sum on A's own picture, 2 pixels inside the bar's left edge. If the position
    // were wrong, the later checks for a missing bar would pass without testing anything.
    ASSERT_TRUE(isBar(pixelAt(*lastOfA, barX + 2, lastOfA->height() / 2)));
    // Ticks the program compositor; false when a picture it made shows A's bar.
    production::BusCompositor& compositor = manager->programCompositor();
    const auto showsA
        = [&](const platform::Texture& canvas) { return isBar(pixelAt(canvas, barColumn, 540)); };
    // Runs 20 ticks and looks at each canvas the reader hands out. One that shows the bar leaves
    // clean false for good, even if later ones are free of it.
    const auto tickShowingNoA = [&] {
        bool clean = true;
        for (int tick = 0; tick < 20; ++tick) {
            rig.devices.clock.advance(17ms);
            test::spinFor(5ms);
            if (auto made = program->take())
                clean = clean && !showsA(*made->texture);
        }
        // A drawing still under way could replace the newest frame after it was read, so the
        // compositor must be idle first.
        EXPECT_TRUE(test::spinUntil([&] { return !compositor.isDrawing(); }));
        const platform::SharedTexture newest = compositor.latestFrame().texture;
        // Needs a newest canvas as well, so a compositor that drew nothing at all does not pass.
        return clean && newest && !showsA(*newest);
    };
    // The counterpart to the checks after the cut: A's bar must first be seen on the canvas, with
    // drawing finished, so that its absence later means something.
    ASSERT_TRUE(test::spinUntil([&] {
        rig.devices.clock.advance(17ms);
        test::spinFor(5ms);
        const platform::SharedTexture newest = compositor.latestFrame().texture;
        return !compositor.isDrawing() && newest && showsA(*newest);
    }));

    // B's loop has no picture yet; A's last one is still published.
    program->take();
    // The take just before removes a canvas still waiting from before the cut, which would rightly
    // show A and be mistaken for a failure.
    switcher.loadToProgram(camera("B"));
    QCoro::waitFor(manager->switchProgram("B"));
    // Makes sure the risky state really holds: B is selected while the published picture is still
    // A's. Without it, the ticks that follow would test an ordinary cut.
    ASSERT_EQ(manager->programCurrentTexture.get(), lastOfA);
    EXPECT_TRUE(tickShowingNoA());
    ASSERT_TRUE(nextPicture("B", manager->programCurrentTexture));
    // Checked again once B has a picture, as the compositor now draws from the loop's texture once
    // more.
    EXPECT_TRUE(tickShowingNoA());
}

TEST_F(ProductionManagerTest, BuiltInEffectsAreThereWithoutARegistrationStep)
{
    // Nothing in this program registers the built-in effects.
    manager->effectManager().addEffectToProgram(QStringLiteral("Gaussian Blur"));
    manager->effectManager().addEffectToProgram(QStringLiteral("Chroma Key"));
    // Ends the test if no chain was made, since the next line reads through it. An effect name
    // that nobody knew would leave the chain short of the two effects expected there.
    ASSERT_TRUE(manager->effectManager().getProgramEffectChain());
    EXPECT_EQ(manager->effectManager().getProgramEffectChain()->effects->size(), 2u);
    EXPECT_TRUE(platform::KernelRegistry::shared().find("chromaKeyKernel"));
}

} // namespace
