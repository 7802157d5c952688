// The preview and program monitors over a production on a synthetic camera: the captions of an empty
// bus, the composited program picture (the camera with a title over it) painted into the widget, and
// effect drops, the badge and the context menu on the bus chain; the empty preview after a take and
// each bus's media error.
#include "Views/Monitor/BusMonitorView.h"

#include "Production/ProductionTestRig.h"

#include "Devices/CameraFeed.h"
#include "Effects/EffectDragItem.h"
#include "Platform/Media/MediaFixture.h"
#include "Support/EventLoop.h"
#include "Video/DisplayLinkHub.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <QMimeData>

using namespace tessaroy;
using namespace std::chrono_literals;
using production::ContentSource;
using views::BusMonitorView;

namespace {

// Gives each test a production with one synthetic camera, "A", whose feed already runs, and a
// display link that ticks only when runUntil() makes it.
struct BusMonitorViewTest : ::testing::Test {
    void SetUp() override
    {
        rig.devices.addCamera("A");
        manager = rig.build();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 1));
        // The feeds' captures are open, so no start is still on its way when the test ends.
        ASSERT_TRUE(test::spinUntil([&] { return rig.devices.cameras.isStreaming("A"); }));
    }
    void TearDown() override
    {
        // TearDown() also runs when an assertion in SetUp() has failed, and manager may then still
        // be null. Otherwise waitFor() runs the event loop until cleanup() has finished, before
        // the members are destroyed.
        if (manager)
            QCoro::waitFor(manager->cleanup());
    }

    // Camera frames, compositor ticks and display ticks until the widget shows `done`.
    bool runUntil(BusMonitorView& monitor, const std::function<bool(const QImage&)>& done)
    {
        // Each pass carries a picture along its whole way: the camera delivers, the clock moves on
        // by 34 ms, just over the 33.3 ms of a frame at 30 fps, a display tick follows, and 5 ms
        // of event loop let the widget take the result before it is grabbed. Passes repeat because
        // one need not be enough.
        return test::spinUntil(
            [&] {
                rig.devices.cameras.deliverFrames("A");
                rig.devices.clock.advance(34ms);
                // Counted in nanoseconds: 1'000'000'000 / 60 gives 16'666'666, one refresh at 60
                // Hz. The value is a member so that it goes on rising from one runUntil() to the
                // next within a test.
                hostTime += 1'000'000'000 / 60;
                ticks->tick(hostTime);
                test::spinFor(5ms);
                // Converted to one fixed format, so that the predicates read the same kind of
                // pixel whatever grab() returns.
                return done(monitor.grab().toImage().convertToFormat(QImage::Format_ARGB32));
            },
            10s);
    }

    // Declared before the manager that is built from it, so that it outlives the manager when the
    // members are destroyed in reverse order.
    test::ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> manager;
    // Owned by displayLink, which takes it into a unique_ptr below; this pointer is kept for
    // ticking by hand. It must stay declared before displayLink, whose initializer reads it.
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub displayLink {std::unique_ptr<video::DisplayTickSource>(ticks)};
    std::uint64_t hostTime = 1'000'000'000;
};

TEST_F(BusMonitorViewTest, EmptyBusesShowTheirCaptions)
{
    // The second argument chooses the bus: true for preview, false for program.
    BusMonitorView preview(*manager, true, nullptr, displayLink);
    BusMonitorView program(*manager, false, nullptr, displayLink);
    EXPECT_EQ(preview.caption(), BusMonitorView::noPreviewText);
    EXPECT_EQ(program.caption(), BusMonitorView::programOutputText);

    // A stage camera's picture is shown as it is, with nothing written across it.
    program.show();
    manager->previewProgramManager().loadToProgram(
        ContentSource::virtualCamera(manager->availableVirtualCameras().front()));
    EXPECT_TRUE(test::spinUntil([&] { return !program.caption(); }));
}

TEST_F(BusMonitorViewTest, ACameraStillNamesThePictureToAssistiveTools)
{
    BusMonitorView program(*manager, false, nullptr, displayLink);
    program.resize(320, 180);
    program.show();
    EXPECT_TRUE(program.videoView().accessibleName().isEmpty());
    const std::shared_ptr<devices::CameraFeed> feed = manager->cameraFeedManager().activeFeeds->front();
    manager->previewProgramManager().loadToProgram(ContentSource::camera(feed));
    // The camera's name is awaited with runUntil(), which delivers frames, while emptying the bus
    // below needs no more than the event loop.
    EXPECT_TRUE(runUntil(program, [&](const QImage&) {
        return program.videoView().accessibleName() == BusMonitorView::cameraPreviewName;
    }));
    manager->previewProgramManager().loadToProgram(ContentSource::none());
    EXPECT_TRUE(test::spinUntil([&] { return program.videoView().accessibleName().isEmpty(); }));
}

TEST_F(BusMonitorViewTest, TheProgramMonitorSaysWhyItsCameraLoopStoppedWhileTheCameraIsOnProgram)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    BusMonitorView program(*manager, false, nullptr, displayLink);
    // Stands by for comparison: it watches the same manager but must not show an error that
    // belongs to the program camera.
    BusMonitorView preview(*manager, true, nullptr, displayLink);
    program.resize(320, 180);
    program.show();
    switcher.loadToProgram(ContentSource::camera(manager->cameraFeedManager().activeFeeds->front()));
    const QString why = QStringLiteral("The program camera stopped: gone. Take it again to restart it.");
    // The error is published by hand while the camera goes on running, so the test is about the
    // monitor's reaction alone.
    manager->programCameraError = why;
    EXPECT_TRUE(test::spinUntil([&] { return program.shownMediaError() == why; }));
    EXPECT_FALSE(preview.shownMediaError());

    // programCameraError is not reset by the test. Taking the camera off program must be enough to
    // remove the message.
    switcher.loadToProgram(ContentSource::none());
    EXPECT_TRUE(test::spinUntil([&] { return !program.shownMediaError(); }));
}

TEST_F(BusMonitorViewTest, ProgramMonitorPaintsTheCompositedProgramPicture)
{
    BusMonitorView monitor(*manager, false, nullptr, displayLink);
    monitor.resize(320, 180);
    monitor.show();
    const auto feed = manager->cameraFeedManager().activeFeeds->front();
    manager->previewProgramManager().loadToProgram(ContentSource::camera(feed));
    QCoro::waitFor(manager->switchProgram("A"));
    production::TitleOverlay title;
    title.text = QStringLiteral("ON AIR");
    title.fontSize = 200;
    title.color = production::RGBAColor {1, 0, 0, 1};
    production::CompositedLayer layer;
    // Fractions of the picture, with y counted from the top. On the 320 by 180 widget the centre
    // is (160, 135) and the size 160 by 54, so the title's box covers x 80 to 240 and y 108 to
    // 162.
    layer.centerNorm = {0.5, 0.75};
    layer.sizeNorm = {0.5, 0.3};
    layer.source = production::LayerSource::title(title);
    manager->layerStackManager().setLayers({layer}, false);

    // The camera's grey ramp fills the picture, and the red title sits in the lower middle.
    const auto isRed
        = [](QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; };
    ASSERT_TRUE(runUntil(monitor, [&](const QImage& shown) {
        bool titleShown = false;
        // Searches inside the title's box and stops at the first red pixel, because the exact
        // place of the letters depends on the font.
        for (int y = 115; y < 155 && !titleShown; ++y)
            for (int x = 80; x < 240 && !titleShown; ++x)
                titleShown = isRed(shown.pixel(x, y));
        // Two points outside the title's box: (20, 60) needs more than 40 of blue, which neither
        // black nor the pure red of the title has, so the camera is there; (20, 20) must not be
        // red, so the title has not spread over the picture.
        const QRgb background = shown.pixel(20, 60);
        return titleShown && qBlue(background) > 40 && !isRed(shown.pixel(20, 20));
    }));
    EXPECT_FALSE(monitor.caption());
}

// The camera's grey ramp is bright somewhere along a row above the caption; an empty bus is black there.
bool showsCamera(const QImage& shown)
{
    // Looks at one row in steps of 8 pixels. For a 320 by 180 picture that is row 45 and at most
    // 40 samples, and a single one with a grey value above 40 is enough.
    for (int x = 0; x < shown.width(); x += 8)
        if (qGray(shown.pixel(x, shown.height() / 4)) > 40)
            return true;
    return false;
}

TEST_F(BusMonitorViewTest, AfterATakeThePreviewMonitorShowsTheEmptyPreviewNotTheTakenPicture)
{
    BusMonitorView preview(*manager, true, nullptr, displayLink);
    preview.resize(320, 180);
    preview.show();
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.setStudioModeEnabled(true);
    switcher.loadToPreview(ContentSource::camera(manager->cameraFeedManager().activeFeeds->front()));
    ASSERT_TRUE(runUntil(preview, showsCamera));
    EXPECT_FALSE(preview.caption());

    switcher.take();
    // The loop goes on delivering camera frames while it waits, so the preview has to become empty
    // although the camera itself has not stopped.
    ASSERT_TRUE(runUntil(preview, [](const QImage& shown) { return !showsCamera(shown); }));
    EXPECT_EQ(preview.caption(), BusMonitorView::noPreviewText);
    // It stays empty while the camera, now on program, goes on delivering.
    for (int frame = 0; frame < 10; ++frame)
        ASSERT_TRUE(runUntil(preview, [](const QImage& shown) { return !showsCamera(shown); }));
}

// A file no player can read, on either bus: its monitor says why over the picture, readable by assistive
// tools, until the bus gets something else.
TEST_F(BusMonitorViewTest, EachMonitorShowsItsBusMediaErrorUntilItClears)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    switcher.setStudioModeEnabled(true);
    media::MediaFile broken;
    broken.name = QStringLiteral("broken.mp4");
    broken.url = QUrl::fromLocalFile(test::MediaFixture::garbage());
    // The entry passes for a video by name and type, so it is accepted for loading and the error
    // comes from the content of the file.
    broken.fileType = media::MediaFileType::video;
    for (const bool isPreview : {true, false}) {
        SCOPED_TRACE(isPreview ? "preview" : "program");
        BusMonitorView monitor(*manager, isPreview, nullptr, displayLink);
        // Watches the opposite bus, which must not show this bus's error.
        BusMonitorView other(*manager, !isPreview, nullptr, displayLink);
        monitor.resize(320, 180);
        monitor.show();
        const auto load = [&](const ContentSource& source) {
            isPreview ? switcher.loadToPreview(source) : switcher.loadToProgram(source);
        };
        // A reference, so that the waits below see each newly published value; a copy would keep
        // the state from before the load.
        const auto& error = isPreview ? switcher.previewMediaError : switcher.programMediaError;
        EXPECT_FALSE(monitor.shownMediaError());

        load(ContentSource::media(broken));
        // Waits in two steps: the switcher has to publish an error first, then the monitor has to
        // show that same text. A failure thus tells which of the two did not happen.
        ASSERT_TRUE(test::spinUntil([&] { return error->has_value(); }));
        ASSERT_TRUE(test::spinUntil([&] { return monitor.shownMediaError() == error.get(); }));
        EXPECT_FALSE(other.shownMediaError());
        auto* label = monitor.findChild<QLabel*>(QStringLiteral("monitorMediaError"));
        EXPECT_EQ(label->accessibleName(), *error.get());
        // A label with the right text could still be unseen, so it must also lie within the
        // monitor and have a height.
        EXPECT_TRUE(monitor.rect().contains(label->geometry()));
        EXPECT_GT(label->height(), 0);

        // The second round depends on this: the preview monitor is then the other one and must
        // show no error.
        load(ContentSource::none());
        ASSERT_TRUE(test::spinUntil([&] { return !monitor.shownMediaError(); }));
    }
}

TEST_F(BusMonitorViewTest, DroppedEffectsJoinTheBusChainAndTheMenuClearsThem)
{
    BusMonitorView monitor(*manager, false, nullptr, displayLink);
    QMimeData data;
    data.setData(QString::fromLatin1(effects::EffectDragItem::transferMimeType),
        *effects::EffectDragItem(QStringLiteral("Black & White")).transferData());
    EXPECT_TRUE(monitor.contextActions().isEmpty());
    ASSERT_TRUE(monitor.dropEffects(data));
    // The same effect dropped twice counts twice. Duplicates are not merged, so the count and the
    // badge both say 2.
    ASSERT_TRUE(monitor.dropEffects(data));
    EXPECT_EQ(monitor.effectCount(), 2);
    EXPECT_EQ(monitor.findChild<QLabel*>(QStringLiteral("effectBadge"))->text(), QStringLiteral("2"));
    // A drop on the program monitor goes to the program chain and leaves the preview chain empty.
    EXPECT_TRUE(manager->previewProgramManager().getPreviewEffectChain()->effects->empty());

    // Fetched after the drops, since an empty chain offers no actions. The viewing action is
    // triggered before the clearing one, because clearing takes away the effects the menu is
    // about.
    const QList<QAction*> actions = monitor.contextActions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), views::BusEffectTarget::clearEffectsText);
    EXPECT_EQ(actions[1]->text(), views::BusEffectTarget::viewEffectsText);
    actions[1]->trigger();
    EXPECT_EQ(manager->effectManager().selectedChain.get(),
        manager->previewProgramManager().getProgramEffectChain());
    actions[0]->trigger();
    EXPECT_EQ(monitor.effectCount(), 0);
    EXPECT_TRUE(monitor.contextActions().isEmpty());

    // Text that happens to be an effect's name is refused: a drop needs data under the transfer
    // type of the drag item.
    QMimeData unrelated;
    unrelated.setText(QStringLiteral("Black & White"));
    EXPECT_FALSE(monitor.dropEffects(unrelated));
}

} // namespace
