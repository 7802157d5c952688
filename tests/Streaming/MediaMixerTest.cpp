/*
 * Drives the mixer, and the view model above it, against fake cameras, waiting for each coroutine
 * to end before its result is checked. Two separate mixers are in play: the fixture's own, bound
 * to the devices in the constructor, and the view model's, which stays unbound until a test calls
 * captureFrom on it. Picture sizes are checked by delivering one fake frame and reading it back
 * from the mixer's channel, set-up steps by the status texts they leave. Program mirroring is on
 * at the start and skips camera set-up, so tests that want a camera through the view model turn it
 * off first.
 */
#include "Streaming/MediaMixer.h"
#include "Devices/DeviceTestRig.h"
#include "Streaming/StreamingViewModel.h"
#include "StreamingEngineFixture.h"

namespace tessaroy::test {
namespace {

using streaming::CapturePreset;

// Two fake cameras, "a" and "b", on a device manager.
class CameraPathTest : public StreamingEngineFixture {
protected:
    CameraPathTest()
    {
        rig.addCamera("a");
        rig.addCamera("b");
        devices = rig.makeManager();
        auto made = makeEngine();
        // Taken before the engine is moved into the view model; the pointer owns nothing and is
        // good only while the engine lives.
        viewEngine = made.get();
        model = std::make_unique<streaming::StreamingViewModel>(
            std::move(made), std::make_shared<audio::AudioEngine>(), clock);
        mixer.captureFrom(devices);
        // Each change is appended in order, so a test that compares the whole list clears it just
        // before the step it watches.
        statusChanges = model->statusMessage.didChange.connect(
            [this](const QString& text) { texts.push_back(text.toStdString()); });
    }

    devices::CameraDeviceInfo camera(const std::string& id)
    {
        // The result is dereferenced without a check, so id must name a camera the manager knows,
        // here a or b.
        return *QCoro::waitFor(devices->getCameraDevice(id));
    }

    static devices::AudioDeviceInfo microphone()
    {
        devices::AudioDeviceInfo made;
        made.deviceID = "mic";
        return made;
    }

    // The size of the picture camera `id` delivers next to the mixer.
    std::pair<int, int> deliveredSize(const streaming::CaptureMixer& capture, const std::string& id)
    {
        // The frame has to be delivered before the wait below, which needs a sample to end. A
        // missing picture gives 0 by 0, so the caller's comparison fails without a null buffer
        // being read.
        EXPECT_EQ(rig.cameras.deliverFrames(id), 1);
        const auto sample = QCoro::waitFor(capture.cameraFrames()->receive());
        EXPECT_TRUE(sample && sample->pixelBuffer);
        return sample && sample->pixelBuffer
            ? std::pair {sample->pixelBuffer->width(), sample->pixelBuffer->height()}
            : std::pair {0, 0};
    }

    // Members are destroyed in reverse order: the subscription goes first, while the texts its
    // callback fills still exist, and the rig with the fake cameras goes after everything built on
    // it.
    DeviceTestRig rig;
    std::shared_ptr<devices::DeviceManager> devices;
    streaming::MediaMixer mixer;
    streaming::StreamingEngine* viewEngine = nullptr;
    std::unique_ptr<streaming::StreamingViewModel> model;
    std::vector<std::string> texts;
    platform::Subscription statusChanges;
};

TEST_F(CameraPathTest, TheMixerAppliesTheRememberedRateAndPresetToEachCameraItAttaches)
{
    EXPECT_FALSE(mixer.hasStream());
    EXPECT_EQ(mixer.desiredFPS(), 30);
    EXPECT_EQ(mixer.desiredPreset(), CapturePreset::medium);

    // No camera is attached yet, so both values can only be remembered here; the attach below has
    // to apply them.
    QCoro::waitFor(mixer.setFrameRate(15));
    QCoro::waitFor(mixer.setSessionPreset(CapturePreset::high));
    ASSERT_TRUE(QCoro::waitFor(mixer.attachVideo(camera("a"))));
    EXPECT_EQ(mixer.captureMixer().frameRate(), 15.0);
    EXPECT_EQ(mixer.captureMixer().sessionPreset(), CapturePreset::high);
    EXPECT_EQ(mixer.captureMixer().videoDeviceID(), "a");
    EXPECT_EQ(deliveredSize(mixer.captureMixer(), "a"), std::pair(1280, 720)) << "high is the HD size";

    // With a camera attached, a new preset takes effect without another attach: the next frame
    // shrinks from 1280x720 to 640x480.
    QCoro::waitFor(mixer.setSessionPreset(CapturePreset::medium));
    EXPECT_EQ(deliveredSize(mixer.captureMixer(), "a"), std::pair(640, 480));

    // A camera that another consumer also takes keeps the format that consumer sees.
    auto busCamera
        = std::make_shared<platform::CameraCaptureHub::FrameChannel>(platform::ChannelPolicy::newestOnly);
    // Stays in scope to the end of the test, where the remaining count of 1 is this attachment.
    auto held = rig.hub.attach("a", busCamera);
    ASSERT_TRUE(held);
    // The camera stands at 640x480 from the medium preset, so a change of format would show as
    // 1280x720 in the next frame.
    QCoro::waitFor(mixer.setSessionPreset(CapturePreset::high));
    EXPECT_EQ(deliveredSize(mixer.captureMixer(), "a"), std::pair(640, 480));

    QCoro::waitFor(mixer.stopAllVideoCapture());
    EXPECT_FALSE(mixer.captureMixer().isCapturing());
    EXPECT_FALSE(mixer.captureMixer().videoDeviceID());
    EXPECT_EQ(rig.hub.attachmentCount("a"), 1) << "only the other consumer is left";
}

TEST_F(CameraPathTest, AFailedAttachPassesTheErrorOnAndLeavesNoCamera)
{
    rig.cameras.setOpenFailure("b", platform::CaptureError::deviceBusy);
    const auto attached = QCoro::waitFor(mixer.attachVideo(camera("b")));
    ASSERT_FALSE(attached);
    // The capture error must arrive unchanged inside the DeviceError, not as some general failure.
    EXPECT_EQ(attached.error(), devices::DeviceError {platform::CaptureError::deviceBusy});
    EXPECT_FALSE(mixer.captureMixer().isCapturing());
    EXPECT_EQ(mixer.captureMixer().frameRate(), 30.0);
}

TEST_F(CameraPathTest, AResetGivesAFreshMixerWithTheRememberedSettingsOnly)
{
    // 15 differs from the default of 30, so finding it after the reset shows that it was carried
    // over.
    QCoro::waitFor(mixer.setFrameRate(15));
    auto stream = std::make_shared<streaming::CaptureMixer::Output>();
    QCoro::waitFor(mixer.addOutput(stream));
    ASSERT_TRUE(QCoro::waitFor(mixer.attachVideo(camera("a"))));
    ASSERT_TRUE(mixer.attachAudio(microphone()));

    platform::CameraSampleBuffer sample;
    sample.sequence = 7;
    // The sample has no picture; its sequence number alone identifies it. tryReceive does not
    // wait, so the sample must already be in the output when this call returns.
    mixer.appendVideoSampleBuffer(sample);
    const auto appended = stream->tryReceive();
    ASSERT_TRUE(appended);
    EXPECT_EQ(appended->sequence, 7u);

    QCoro::waitFor(mixer.resetForProgramMirror());
    // Fetched after the reset, because a reference from before it would belong to the mixer that
    // was replaced.
    const streaming::CaptureMixer& fresh = mixer.captureMixer();
    EXPECT_EQ(fresh.frameRate(), 15.0);
    EXPECT_EQ(fresh.sessionPreset(), CapturePreset::medium);
    EXPECT_FALSE(fresh.videoDeviceID());
    EXPECT_FALSE(fresh.audioDeviceID());
    EXPECT_TRUE(fresh.outputs().empty());
    EXPECT_EQ(rig.hub.attachmentCount("a"), 0) << "the old mixer's camera is let go";
}

TEST_F(CameraPathTest, DetachingTheMicrophoneNeverFails)
{
    ASSERT_TRUE(mixer.attachAudio(microphone()));
    EXPECT_EQ(mixer.captureMixer().audioDeviceID(), "mic");
    // An empty device means detach, and it must report success just as an attach does.
    ASSERT_TRUE(mixer.attachAudio(std::nullopt));
    EXPECT_FALSE(mixer.captureMixer().audioDeviceID());
    ASSERT_TRUE(mixer.attachAudio(microphone()));
    mixer.stopAllAudioCapture();
    EXPECT_FALSE(mixer.captureMixer().audioDeviceID());
}

TEST_F(CameraPathTest, TheViewModelStartsWithNoCameraAndProgramMirroring)
{
    EXPECT_EQ(model->statusMessage.get(), u"Linux - no audio session needed");
    EXPECT_FALSE(model->cameraSetup);
    EXPECT_TRUE(model->mirrorProgramOutput);
    EXPECT_FALSE(model->previewView());
}

TEST_F(CameraPathTest, ProgramMirroringSkipsEveryCameraSetUp)
{
    // With both cameras within reach, the zero open counts at the end come from the mirroring and
    // not from a lack of devices.
    model->mixer().captureFrom(devices);
    const std::vector<std::function<void()>> setUps {
        [&] { QCoro::waitFor(model->setupCamera()); },
        [&] { QCoro::waitFor(model->setupCameraWithDevice(camera("a"))); },
        [&] { QCoro::waitFor(model->resetAndSetupWithDevice(camera("a"))); },
    };
    for (const auto& setUp : setUps) {
        // Set anew for each round, so that every one of the three set-ups has to clear it itself.
        model->cameraSetup = true;
        setUp();
        EXPECT_EQ(model->statusMessage.get(), u"Program mirroring: camera disabled");
        EXPECT_FALSE(model->cameraSetup);
    }
    EXPECT_EQ(rig.cameras.openCount("a"), 0);
    EXPECT_EQ(rig.cameras.openCount("b"), 0);
}

TEST_F(CameraPathTest, ACameraSetUpReportsEachStep)
{
    model->mirrorProgramOutput = false;
    model->mixer().captureFrom(devices);

    texts.clear();
    QCoro::waitFor(model->setupCameraWithDevice(camera("b")));
    EXPECT_EQ(texts,
        (std::vector<std::string> {
            "Setting up selected camera...", "Connecting to: Camera b", "✅ Camera ready: Camera b"}));
    EXPECT_TRUE(model->cameraSetup);
    EXPECT_EQ(model->mixer().captureMixer().videoDeviceID(), "b");

    texts.clear();
    // Camera b is still attached from the step above, so this also shows the switch from b to a.
    QCoro::waitFor(model->setupCamera());
    EXPECT_EQ(texts,
        (std::vector<std::string> {"Setting up camera...", "Found camera: Camera a", "✅ Camera ready"}));
    EXPECT_EQ(model->mixer().captureMixer().videoDeviceID(), "a") << "the first connected camera";

    rig.cameras.setOpenFailure("b", platform::CaptureError::deviceBusy);
    QCoro::waitFor(model->setupCameraWithDevice(camera("b")));
    // Only the prefix is compared, since the rest is the wording of the error.
    EXPECT_TRUE(model->statusMessage->startsWith(u"❌ Camera error: ")) << model->statusMessage->toStdString();
    EXPECT_FALSE(model->cameraSetup);

    // A start clears it whatever the camera did.
    model->cameraSetup = true;
    ASSERT_TRUE(
        QCoro::waitFor(model->start(QStringLiteral("rtmp://127.0.0.1:1935/live"), QStringLiteral("k"))));
    EXPECT_FALSE(model->cameraSetup);
}

TEST_F(CameraPathTest, WithoutACameraTheSetUpSaysSoAndKeepsItsFlag)
{
    model->mirrorProgramOutput = false;
    // Unbound: no devices to look in.
    model->cameraSetup = true;
    QCoro::waitFor(model->setupCamera());
    EXPECT_EQ(model->statusMessage.get(), u"❌ No camera device found");
    EXPECT_TRUE(model->cameraSetup);

    model->mixer().captureFrom(devices);
    rig.cameras.removeCamera("a");
    rig.cameras.removeCamera("b");
    // The manager may learn of the removal later, hence the spin. none_of also holds for an empty
    // list, so it makes no difference whether removed cameras are dropped or kept as disconnected.
    ASSERT_TRUE(spinUntil([&] {
        return std::ranges::none_of(
            QCoro::waitFor(devices->getCameraDevices()), &devices::CameraDeviceInfo::isConnected);
    }));
    QCoro::waitFor(model->setupCamera());
    EXPECT_EQ(model->statusMessage.get(), u"❌ No camera device found");
    EXPECT_TRUE(model->cameraSetup);
}

TEST_F(CameraPathTest, SwitchingTheCameraStopsALiveStreamFirst)
{
    model->mirrorProgramOutput = false;
    model->mixer().captureFrom(devices);
    ASSERT_TRUE(
        QCoro::waitFor(model->start(QStringLiteral("rtmp://127.0.0.1:1935/live"), QStringLiteral("k"))));
    ASSERT_TRUE(model->isPublishing);
    // Moved off the default so that the 30 expected below proves a return to it;
    // resetForProgramMirror, by contrast, keeps a rate of 15.
    QCoro::waitFor(model->mixer().setFrameRate(15));

    QCoro::waitFor(model->resetAndSetupWithDevice(camera("a")));
    EXPECT_FALSE(model->isPublishing);
    // Asks the engine itself, so the view model's flag is not the only evidence that the stream
    // ended.
    EXPECT_EQ(viewEngine->getStatus().state.kind(), Case::disconnected);
    EXPECT_EQ(model->mixer().desiredFPS(), 30);
    EXPECT_EQ(model->statusMessage.get(), u"✅ Camera ready: Camera a");
    EXPECT_TRUE(model->cameraSetup);
}

TEST_F(CameraPathTest, APreviewKeepsTheLastViewGiven)
{
    auto first = std::make_shared<streaming::CaptureMixer::Output>();
    auto second = std::make_shared<streaming::CaptureMixer::Output>();
    for (const auto& view : {first, second}) {
        model->attachPreview(view);
        EXPECT_EQ(model->statusMessage.get(), u"✅ Preview ready");
    }
    // Both calls leave the same status text, so this comparison of pointers is what tells the
    // second view from the first.
    EXPECT_EQ(model->previewView(), second);
}

} // namespace
} // namespace tessaroy::test
