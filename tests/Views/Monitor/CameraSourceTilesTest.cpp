// The camera tiles of the sources panel on a production with synthetic cameras: a click reuses the
// running feed and loads it to preview, or under the gaming template to program as the program camera;
// the feed tile follows its feed's picture, frame and status, and a camera that fails or goes away
// leaves the tile without its last picture. "PTZ Control…" of a device tile and of a live card is
// driven against the project's VISCA-over-IP simulator on loopback.
#include "Views/Main/CamerasSourceView.h"
#include "Views/Main/MainWindowFactory.h"
#include "Views/Monitor/CameraDeviceButton.h"
#include "Views/Monitor/LiveCameraFeedButton.h"
#include "Views/Monitor/PTZControlDialog.h"
#include "Views/Shell/StatusIndicatorLabel.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/Switcher/CameraFeedItem.h"

#include "Production/ProductionTestRig.h"
#include "Support/ViscaCameraSimulator.h"

#include "Devices/CameraFeed.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Production/PreviewProgramManager.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

// A production on the synthetic camera "A", its feed streaming.
std::unique_ptr<production::UnifiedProductionManager> startOnCameraA(test::ProductionTestRig& rig)
{
    rig.devices.addCamera("A");
    auto manager = rig.build();
    // Waits for the feed to run and also for the backend to report the stream as open, so that the
    // tests can deliver frames or end the stream straight away.
    if (manager && test::ProductionTestRig::feedsRunning(*manager, 1)
        && test::spinUntil([&] { return rig.devices.cameras.isStreaming("A"); }))
        return manager;
    // A manager whose camera did not start is cleaned up here, because the callers stop at a null
    // result and do not reach their own cleanup.
    if (manager)
        QCoro::waitFor(manager->cleanup());
    return nullptr;
}

TEST(CameraSourceTilesTest, TheTabCountsTheLiveFeedsOnALiveStatusChip)
{
    test::ProductionTestRig rig;
    auto manager = startOnCameraA(rig);
    ASSERT_TRUE(manager);
    {
        // The tab has a scope of its own so that it is gone before the manager it works on is
        // cleaned up.
        views::CamerasSourceView tab(*manager, views::MainWindowFactory {}.withStandIns());
        const auto* count = tab.findChild<views::StatusIndicatorLabel*>(QStringLiteral("liveFeedCount"));
        ASSERT_TRUE(count);
        EXPECT_TRUE(test::spinUntil([&] { return count->text() == QStringLiteral("1"); }));
        EXPECT_EQ(count->accessibleName(), QStringLiteral("1"));
        EXPECT_EQ(count->indicator().color, views::TahoeDesign::Colors::live);
        EXPECT_TRUE(count->indicator().isActive);
    }
    QCoro::waitFor(manager->cleanup());
}

TEST(CameraSourceTilesTest, ClicksReuseTheRunningFeedAndFollowTheTemplate)
{
    test::ProductionTestRig rig;
    auto manager = startOnCameraA(rig);
    ASSERT_TRUE(manager);
    const auto feed = manager->cameraFeedManager().activeFeeds->front();
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    // With studio mode on, the first click can go to preview and leave program empty, which is
    // what the checks below tell apart.
    switcher.setStudioModeEnabled(true);

    views::CameraDeviceButton device(feed->device(), *manager);
    // Awaited directly instead of clicked, so that the checks run when the whole activation has
    // finished.
    QCoro::waitFor(device.activate());
    // Still one feed: the tile has to find the one that is already running for its device. A
    // second would mean that the same camera had been started twice.
    EXPECT_EQ(manager->cameraFeedManager().activeFeeds->size(), 1u);
    ASSERT_TRUE(switcher.previewSource->asCamera());
    EXPECT_EQ(switcher.previewSource->asCamera()->feed, feed);
    EXPECT_TRUE(switcher.programSource->isNone());
    EXPECT_FALSE(manager->selectedProgramCameraID.get());

    // The template decides where the same feed goes. Under gaming it lands on program, and its ID
    // becomes the selected program camera, which the click to preview had left unset.
    manager->currentTemplate = production::StudioTemplate::gaming;
    views::LiveCameraFeedButton live(feed, *manager);
    QCoro::waitFor(live.activate());
    ASSERT_TRUE(switcher.programSource->asCamera());
    EXPECT_EQ(manager->selectedProgramCameraID.get(), std::optional<std::string>("A"));

    EXPECT_EQ(views::LiveCameraFeedButton::frameCountText(0), QStringLiteral("0 frames"));
    // Large counts are written without digit grouping.
    EXPECT_EQ(views::LiveCameraFeedButton::frameCountText(12345), QStringLiteral("12345 frames"));
    QCoro::waitFor(manager->cleanup());
}

// A device tile names what the device layer knows of the camera's pictures, not an unknown maker; a
// camera that describes no format shows its name alone.
TEST(CameraSourceTilesTest, TheDeviceTileShowsTheCamerasLargestFormat)
{
    test::ProductionTestRig rig;
    rig.devices.addCamera("A");
    platform::CameraDeviceDescription bare = platform::FakeCameraBackend::camera("B", "Camera B");
    // Without formats the second line has nothing to say, so the tile for "B" must be the name
    // alone, with no line break after it.
    bare.formats.clear();
    rig.devices.cameras.addCamera(bare, true);
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    const struct {
        const char* id;
        const char* name;
        QString text;
    } cases[] {
        {"A", "Camera A", QStringLiteral("Camera A\n1280×720 · 30 fps")},
        {"B", "Camera B", QStringLiteral("Camera B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The listed entry brings just an ID and a name. The line with the format has to come from
        // the device layer, which is why the text is waited for.
        const views::CameraDeviceButton tile(
            views::CameraDeviceButton::listedDevice({c.id, c.name, c.id}), *manager);
        EXPECT_TRUE(test::spinUntil([&] { return tile.text() == c.text; })) << tile.text().toStdString();
        EXPECT_FALSE(tile.text().contains(QStringLiteral("Unknown")));
    }
    // The symbol sits in a monitor frame of the preview colour, lit whatever the camera does.
    const auto frame = views::CameraDeviceButton::pictureFrame();
    EXPECT_EQ(frame.borderColor, views::TahoeDesign::Colors::preview);
    EXPECT_TRUE(frame.isActive);
    views::CameraDeviceButton tile(views::CameraDeviceButton::listedDevice({"A", "Camera A", "A"}), *manager);
    tile.resize(tile.sizeHint());
    const QImage shot = tile.grab().toImage();
    // A point on the left edge of the frame: the picture area starts 4 pixels in and 4 pixels
    // down, and the point lies halfway down its height. Much red and green with little blue is
    // yellow, and the loose bounds leave room for a blended edge.
    const QColor outline(shot.pixel(4, 4 + views::CameraDeviceButton::pictureHeight / 2));
    EXPECT_GT(outline.red(), 150);
    EXPECT_GT(outline.green(), 150);
    EXPECT_LT(outline.blue(), 100) << "the preview yellow outlines the symbol's area";

    devices::CameraDeviceInfo camera;
    // Size is compared before frame rate. The two 1920×1080 formats beat 640×480 despite its 120
    // fps, and between them 59.94 beats 29.97.
    camera.supportedFormats = {devices::VideoFormatInfo::from({0, 1920, 1080, {{1, 29.97}}, {}}),
        devices::VideoFormatInfo::from({0, 1920, 1080, {{1, 59.94}}, {}}),
        devices::VideoFormatInfo::from({0, 640, 480, {{1, 120}}, {}})};
    EXPECT_EQ(views::CameraDeviceButton::formatSummary(camera), QStringLiteral("1920×1080 · 59.94 fps"));
    QCoro::waitFor(manager->cleanup());
}

// The tile of a running camera from its first frames to its end, once by a failing stream and once
// by the camera going away.
TEST(CameraSourceTilesTest, TheFeedTileFollowsItsFeedAndShowsAnEndedCameraWithoutItsLastPicture)
{
    using Status = devices::CameraFeed::ConnectionStatus;
    // One way for a camera to end, with the kind of status its feed must reach and the dot colour
    // its tile must show afterwards.
    struct Ending {
        const char* name;
        std::function<void(test::ProductionTestRig&)> end;
        Status::Kind status;
        QColor dot;
    };
    // The two endings are told apart on the tile: a failed stream is an error with a red dot, an
    // unplugged camera is merely disconnected and gets the colour of secondary text.
    const std::vector<Ending> endings {
        {"failed stream",
            [](test::ProductionTestRig& rig) {
                rig.devices.cameras.failStream("A", platform::CaptureError::ioFailed);
            },
            Status::Kind::error, views::TahoeDesign::SystemColors::red},
        {"camera unplugged", [](test::ProductionTestRig& rig) { rig.devices.cameras.removeCamera("A"); },
            Status::Kind::disconnected, views::TahoeDesign::Colors::secondaryText},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Each round uses up its camera, so the rig, the manager and the tile are made anew for
        // the next ending.
        test::ProductionTestRig rig;
        auto manager = startOnCameraA(rig);
        ASSERT_TRUE(manager);
        const auto feed = manager->cameraFeedManager().activeFeeds->front();
        views::LiveCameraFeedButton tile(feed, *manager);
        const views::CameraFeedItem& card = tile.card();

        // Frames are delivered and the clock is moved on in every pass, since the first frame need
        // not be the one that reaches the card.
        ASSERT_TRUE(test::spinUntil([&] {
            rig.devices.cameras.deliverFrames("A");
            rig.devices.clock.advance(34ms);
            return card.showsPicture();
        }));
        EXPECT_TRUE(card.showsActiveFrame());
        const auto* frame = card.findChild<views::LiquidGlassMonitorFrame*>(QStringLiteral("monitorFrame"));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->look().borderColor, views::TahoeDesign::Colors::live);
        EXPECT_TRUE(frame->look().isActive) << "a live feed's tile glows";
        EXPECT_EQ(card.statusColor(), views::TahoeDesign::SystemColors::green);
        // No frame is delivered between reading the two sides, so both hold the same count.
        EXPECT_EQ(tile.accessibleName(), card.nameText() + QLatin1Char(' ') + card.frameCountText());
        EXPECT_TRUE(card.frameCountText().endsWith(QStringLiteral(" frames")));
        EXPECT_NE(card.frameCountText(), QStringLiteral("0 frames"));

        // Only the plain image: the tile still shows it.
        feed->previewPixmap = QPixmap();
        EXPECT_TRUE(card.showsPicture());

        ending.end(rig);
        // Waits for the status and for the end of the capture as well, so that the tile is judged
        // in its final state and not halfway through the ending.
        ASSERT_TRUE(test::spinUntil(
            [&] { return feed->connectionStatus->kind == ending.status && !feed->isCapturing(); }));
        EXPECT_FALSE(card.showsPicture());
        EXPECT_FALSE(card.showsActiveFrame());
        EXPECT_FALSE(frame->look().isActive);
        EXPECT_EQ(card.statusColor(), ending.dot);
        QCoro::waitFor(manager->cleanup());
    }
}

// Opens the PTZ dialog the way the operator does, from the menu of a tile on a production with the
// single camera "A". The dialogs are children of the tile they were opened from, so they live as
// long as that tile, even after they have been closed.
class PTZControlDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts on a machine that has confirmed no PTZ address.
        platform::UserDefaults::standard().remove(QStringLiteral("ptzConfirmedAddresses"));
        rig.devices.addCamera("A");
        manager = rig.build();
        // The manager is tested first because feedsRunning() is given the object itself, which a
        // failed build would not provide.
        ASSERT_TRUE(manager && test::ProductionTestRig::feedsRunning(*manager, 1));
        tile = std::make_unique<views::CameraDeviceButton>(
            manager->cameraFeedManager().activeFeeds->front()->device(), *manager);
    }

    void TearDown() override
    {
        // The tile works on the manager, so it goes first, together with the dialogs that are its
        // children.
        tile.reset();
        if (manager)
            QCoro::waitFor(manager->cleanup());
    }

    // Through a tile's context menu, as the operator opens it: the device tile's unless told.
    views::PTZControlDialog* openFromTheMenu(QWidget* owner = nullptr)
    {
        owner = owner ? owner : tile.get();
        // With this policy Qt makes the context menu from the widget's own actions, so triggering
        // the action does the same as choosing the menu entry.
        EXPECT_EQ(owner->contextMenuPolicy(), Qt::ActionsContextMenu);
        for (QAction* action : owner->actions()) {
            if (action->text() == QStringLiteral("PTZ Control…"))
                action->trigger();
        }
        // Every opening makes a new dialog while earlier ones may still be children of the owner,
        // so the last is taken as the one just opened. The result is null if the owner has none at
        // all.
        const auto dialogs = owner->findChildren<views::PTZControlDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }

    // The saved settings name their camera by this ID, so the tests use it to build the entries
    // they expect.
    QString cameraID() const { return QString::fromStdString(tile->device().deviceID); }

    // setText() is not held back by a validator or by what could be typed, so any text gets as far
    // as the dialog's own checks.
    void type(views::PTZControlDialog& dialog, const QString& address, const QString& port)
    {
        dialog.addressField()->setText(address);
        dialog.portField()->setText(port);
    }

    // Destroyed in reverse order, so each member goes before the one it was built on: the tile,
    // then the manager, then the rig.
    test::ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> manager;
    std::unique_ptr<views::CameraDeviceButton> tile;
};

TEST_F(PTZControlDialogTest, RefusesInputThatCannotReachACameraAndSavesNothing)
{
    views::PTZControlDialog* dialog = openFromTheMenu();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->protocolField()->currentText(), QStringLiteral("VISCA over IP"));
    EXPECT_EQ(dialog->portField()->text(), QStringLiteral("52381"));
    EXPECT_TRUE(dialog->addressField()->text().isEmpty());
    for (QWidget* control :
        {static_cast<QWidget*>(dialog->testButton()), static_cast<QWidget*>(dialog->saveButton())})
        EXPECT_EQ(control->accessibleName(), static_cast<QPushButton*>(control)->text());

    const struct {
        const char* address;
        const char* port;
        const char* message;
    } cases[] = {
        {"", "52381", "Enter the camera's IP address or host name."},
        {"192.168.0.300", "52381", "\"192.168.0.300\" is not an IP address or host name."},
        {"camera one", "52381", "\"camera one\" is not an IP address or host name."},
        {"255.255.255.255", "52381",
            "\"255.255.255.255\" is a broadcast, multicast or unspecified address, not one camera's."},
        {"0.0.0.0", "52381",
            "\"0.0.0.0\" is a broadcast, multicast or unspecified address, not one camera's."},
        {"192.168.0.10", "0", "The port must be a number from 1 to 65535."},
        {"192.168.0.10", "65536", "The port must be a number from 1 to 65535."},
        {"192.168.0.10", "visca", "The port must be a number from 1 to 65535."},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.address + std::string(" : ") + entry.port);
        // The same dialog is used for all cases, so each message has to replace the one from the
        // case before.
        type(*dialog, entry.address, entry.port);
        dialog->saveButton()->click();
        EXPECT_TRUE(dialog->message()->isVisibleTo(dialog));
        EXPECT_EQ(dialog->message()->text(), QString::fromUtf8(entry.message));
        // The list is not reset between cases, so an entry that slipped in would make the later
        // cases fail too.
        EXPECT_TRUE(manager->previewProgramManager().ptzCameras->isEmpty());
        // Testing must go through the same check as saving. An attempt to connect would replace
        // the refusal with a result of its own.
        dialog->testButton()->click();
        EXPECT_EQ(dialog->message()->text(), QString::fromUtf8(entry.message)) << "nothing is sent";
    }
}

TEST_F(PTZControlDialogTest, TestShowsTheCamerasAnswerOrItsSilenceAndSaveKeepsTheSettings)
{
    test::ViscaCameraSimulator camera {rig.devices.clock};
    views::PTZControlDialog* dialog = openFromTheMenu();
    ASSERT_TRUE(dialog);
    // The port is asked from the simulator and not fixed here, so the dialog is sure to talk to
    // this instance.
    const QString port = QString::number(camera.udpPort());
    // The blanks around the address are there to be trimmed: further down it is saved as
    // 127.0.0.1.
    type(*dialog, QStringLiteral(" 127.0.0.1 "), port);
    dialog->testButton()->click();
    // Relies on the Test button being disabled while a request is under way, so that its coming
    // back marks the end of the attempt, whether answered or not.
    ASSERT_TRUE(test::spinUntil([&] { return dialog->testButton()->isEnabled(); }));
    EXPECT_EQ(
        dialog->message()->text(), QStringLiteral("Connected: the camera points at P: 0.0 T: 0.0 Z: 0.0"));
    // Shows that the reported position came from an exchange with the simulator and was not just
    // made up by the dialog.
    EXPECT_FALSE(camera.received().isEmpty());

    // A camera that keeps quiet is not taken for connected.
    camera.setSilent(true);
    dialog->testButton()->click();
    // The longer limit lets the dialog's own timeout run out first; the test is about the message
    // that follows it.
    ASSERT_TRUE(test::spinUntil([&] { return dialog->testButton()->isEnabled(); }, std::chrono::seconds(30)));
    EXPECT_EQ(dialog->message()->text(), QStringLiteral("Operation timed out"));

    // The simulator is still silent here, so saving must not depend on a camera that answers.
    dialog->saveButton()->click();
    const QList<project::CameraPTZSettings> saved = manager->previewProgramManager().ptzCameras;
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(
        saved[0], (project::CameraPTZSettings {cameraID(), "VISCA over IP", "127.0.0.1", camera.udpPort()}));

    // Saved again with another port: one entry for the camera, shown when the dialog opens.
    views::PTZControlDialog* again = openFromTheMenu();
    // It has to be another dialog, or its fields might just hold what was typed into the first
    // one. A new one can have them only from the saved settings.
    ASSERT_NE(again, dialog);
    EXPECT_EQ(again->addressField()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(again->portField()->text(), port);
    again->portField()->setText(QStringLiteral("52381"));
    ASSERT_TRUE(again->saveSettings());
    // Saving replaces the entry with the same camera ID. The list stays at 1, and the port changes
    // from the simulator's to 52381.
    ASSERT_EQ(manager->previewProgramManager().ptzCameras->size(), 1);
    EXPECT_EQ(manager->previewProgramManager().ptzCameras->front().port, 52381);
}

TEST_F(PTZControlDialogTest, APTZCameraIsMadePlainAgainFromEitherTile)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    // The entry of a different camera, which must come through everything that is done to camera
    // "A" unchanged.
    const project::CameraPTZSettings other {"another-camera", "VISCA over IP", "10.0.0.9", 52381};
    switcher.ptzCameras = {other};
    views::PTZControlDialog* dialog = openFromTheMenu();
    ASSERT_TRUE(dialog);
    // The list already holds an entry, but not for this camera, so the dialog has nothing to take
    // back and offers no such button.
    EXPECT_FALSE(dialog->plainCameraButton()) << "a plain camera is plain already";
    // A host name is accepted just like an IP address. Saving adds it beside the other camera's
    // entry, which makes 2.
    type(*dialog, QStringLiteral("camera-a.studio.example"), QStringLiteral("52381"));
    dialog->saveButton()->click();
    ASSERT_EQ(switcher.ptzCameras->size(), 2);

    // The live card of the running camera offers the same dialog, for the same camera.
    views::LiveCameraFeedButton live(manager->cameraFeedManager().activeFeeds->front(), *manager);
    views::PTZControlDialog* fromTheCard = openFromTheMenu(&live);
    ASSERT_TRUE(fromTheCard);
    // The card finds the settings by the camera of its feed, so what was saved through the device
    // tile has to appear here too.
    EXPECT_EQ(fromTheCard->addressField()->text(), QStringLiteral("camera-a.studio.example"));
    QPushButton* plain = fromTheCard->plainCameraButton();
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isVisibleTo(fromTheCard));
    EXPECT_EQ(plain->text(), QStringLiteral("Not a PTZ camera"));
    EXPECT_EQ(plain->accessibleName(), plain->text());
    plain->click();
    // The whole list is compared: the entry of camera "A" is gone and the other one has kept all
    // its values.
    EXPECT_EQ(switcher.ptzCameras.get(), QList<project::CameraPTZSettings> {other});
    EXPECT_FALSE(fromTheCard->isVisible());
}

TEST_F(PTZControlDialogTest, AProjectsAddressIsShownAndConfirmedOnlyBySavingIt)
{
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    // Made before anything is confirmed and asked again after saving, so contains() must see
    // confirmations that come later and not a state taken at construction. They are kept apart
    // from the project's settings, which is why SetUp() has to remove them.
    const project::ConfirmedPTZAddresses confirmed;
    // As a project from elsewhere brings it.
    const project::CameraPTZSettings brought {cameraID(), "VISCA over IP", "ptz-7.example", 5678};
    // Put in place without the dialog, so the address is part of the project while nobody on this
    // machine has confirmed it.
    switcher.ptzCameras = {brought};
    ASSERT_FALSE(confirmed.contains(brought));

    views::PTZControlDialog* dialog = openFromTheMenu();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->addressField()->text(), QStringLiteral("ptz-7.example"));
    EXPECT_TRUE(dialog->message()->isVisibleTo(dialog));
    // The note names both address and port, since the operator has to judge where the control
    // commands would go.
    EXPECT_TRUE(dialog->message()->text().contains("ptz-7.example, port 5678, which is not confirmed"))
        << dialog->message()->text().toStdString();
    dialog->reject();
    EXPECT_FALSE(confirmed.contains(brought)) << "closing the dialog confirms nothing";

    dialog = openFromTheMenu();
    ASSERT_TRUE(dialog);
    // Saving the values as they are is enough to confirm them. The project's entry stays the same,
    // and the confirmation is what is new.
    ASSERT_TRUE(dialog->saveSettings());
    EXPECT_TRUE(confirmed.contains(brought));
    EXPECT_EQ(switcher.ptzCameras.get(), QList<project::CameraPTZSettings> {brought});
    // Confirmed, it is shown without the note.
    views::PTZControlDialog* again = openFromTheMenu();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->message()->isVisibleTo(again));
}

} // namespace
