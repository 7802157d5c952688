// A whole production on a synthetic camera, a synthetic microphone and a media
// file made by ffmpeg: the camera on preview, the file on program, a one-second
// transition on the manual clock that ends in a take, and then the camera's
// pictures and the microphone's blocks on program.
#include "Audio/AudioTestSignals.h"
#include "Audio/StreamWaiting.h"
#include "Platform/Media/MediaFixture.h"
#include "ProductionTestRig.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::ContentSource;

namespace {

TEST(ProductionEndToEnd, CameraOnPreviewFileOnProgramTakenAcrossByATimedTransition)
{
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    // Media plays in real time on display ticks the test gives; the transition
    // runs on the manual clock.
    test::ManualMediaPlayback media;
    const auto built = rig.build(&media);
    ASSERT_TRUE(built);
    production::UnifiedProductionManager& manager = *built;
    ASSERT_TRUE(test::ProductionTestRig::feedsRunning(manager, 1));
    production::PreviewProgramManager& switcher = manager.previewProgramManager();
    const auto playUntil = [&](const std::function<bool()>& done) {
        return test::spinUntil([&] {
            media.tick();
            test::spinFor(2ms);
            return done();
        });
    };
    const auto cameraShows = [&](const platform::Published<platform::SharedTexture>& picture) {
        const platform::SharedTexture before = picture.get();
        return test::spinUntil([&] {
            rig.devices.cameras.deliverFrames("A");
            return picture.get() && picture.get() != before
                && test::ProductionTestRig::frameNumber(picture.get()).has_value();
        });
    };

    switcher.setStudioModeEnabled(true);
    switcher.loadToPreview(ContentSource::camera(manager.cameraFeedManager().activeFeeds->front()));
    ASSERT_TRUE(test::spinUntil([&] { return manager.selectedPreviewCameraID.get() == "A"; }));
    ASSERT_TRUE(cameraShows(manager.previewCurrentTexture));

    media::MediaFile file;
    file.name = QFileInfo(clip).fileName();
    file.url = QUrl::fromLocalFile(clip);
    file.fileType = media::MediaFileType::video;
    switcher.loadToProgram(ContentSource::media(file));
    ASSERT_TRUE(playUntil([&] { return bool(switcher.programTexture()); }));
    // The file plays on while this reads, so the two reads may straddle a new picture.
    EXPECT_TRUE(test::spinUntil(
        [&] { return manager.currentProgramOutputTexture() == switcher.programTexture(); }));
    EXPECT_FALSE(manager.isProgramActive.get());

    switcher.transition(1.0);
    for (int tick = 0; tick < 59; ++tick) {
        rig.devices.clock.advance(16'666'667ns);
        test::spinFor(1ms);
    }
    EXPECT_TRUE(switcher.isTransitioning.get());
    EXPECT_GT(switcher.crossfaderValue.get(), 0.9);
    EXPECT_TRUE(switcher.programSource->asMedia());
    for (int tick = 0; tick < 3; ++tick) {
        rig.devices.clock.advance(16'666'667ns);
        test::spinFor(1ms);
    }
    EXPECT_FALSE(switcher.isTransitioning.get());
    ASSERT_TRUE(switcher.programSource->asCamera());
    EXPECT_TRUE(switcher.previewSource->isNone());

    // The take moved the program camera loop to the camera: its pictures are the
    // program now.
    ASSERT_TRUE(test::spinUntil([&] { return manager.selectedProgramCameraID.get() == "A"; }));
    EXPECT_TRUE(manager.isProgramActive.get());
    ASSERT_TRUE(cameraShows(manager.programCurrentTexture));
    EXPECT_EQ(manager.currentProgramOutputTexture(), manager.programCurrentTexture.get());

    // And the microphone feeds the program's sound.
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    const auto program = QCoro::waitFor(
        manager.audioEngine()->joinAudioStream(production::UnifiedProductionManager::programStreamKey));
    std::vector<float> peaks;
    for (float level : {0.5f, 0.25f}) {
        ASSERT_TRUE(rig.microphone.deliver(
            audio::test::floatBuffer(1024, 2, 48000.0, [level](int, int) { return level; })));
        const auto block = audio::test::nextValue(program);
        ASSERT_TRUE(block && block->outputBuffer);
        peaks.push_back(block->peakLevel);
    }
    EXPECT_GT(peaks[1], 0.0f);
    EXPECT_NEAR(peaks[0], 2 * peaks[1], 1e-5f);
    QCoro::waitFor(manager.cleanup());
}

} // namespace
