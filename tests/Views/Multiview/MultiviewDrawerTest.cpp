// The multiview drawer over a production on synthetic cameras, each painted its own colour: tiles that
// follow the cameras and their marks, the gestures and keys reaching the switcher in the order given (a
// take waiting for a click still finding its camera), the program gestures putting their camera on air
// as the program compositor draws it, the height handle, the pop-out window and back, and the drawer's
// place in the main window, opened and closed by the switcher desk's toggle.
#include "Views/Multiview/MultiviewDrawer.h"
#include "Views/Multiview/MultiviewActionQueue.h"
#include "Views/Multiview/MultiviewDragHandle.h"
#include "Views/Multiview/MultiviewDrawerSlot.h"
#include "Views/Multiview/MultiviewGrid.h"
#include "Views/Multiview/MultiviewTile.h"
#include "Views/Multiview/MultiviewTileLive.h"
#include "Views/Switcher/LocalKeyEventMonitor.h"

#include "Platform/Media/MediaFixture.h"
#include "Production/ProductionTestRig.h"
#include "Production/SwitcherRig.h"
#include "Views/Main/MainWindowFixture.h"

#include "Devices/CameraFeed.h"
#include "Platform/Runtime/Channel.h"
#include "Views/Main/LiveProductionLayoutView.h"
#include "Views/Main/PreviewProgramCenterView.h"
#include "Views/Shell/MultiviewWindowController.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

using namespace tessaroy;
using namespace std::chrono_literals;
using views::MultiviewDrawer;
using views::MultiviewTile;

namespace {

// The slot sits in a plain window of 900 by 400 with two cameras already streaming, so a test
// starts with a closed drawer holding two tiles. The helpers ask the slot for the drawer, the
// model and the tiles at every call, because opening the drawer or changing the cameras can put
// other tile objects in place of those seen before.
struct MultiviewDrawerTest : ::testing::Test {
    // The cameras' colours, and the file's.
    static constexpr std::uint32_t blue = 0xff0000e0u;
    static constexpr std::uint32_t green = 0xff00c000u;
    static constexpr std::uint32_t red = 0xffff0000u;

    // Compares the three low bytes one at a time and leaves out the top one, the alpha. The
    // tolerance holds for each channel by itself: with 40, 0xff0000e0 and 0xff1000c8 are near, as
    // they differ by 16 in one channel and 24 in another.
    static bool near(std::uint32_t a, std::uint32_t b, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
                return false;
        return true;
    }
    // The middle of the canvas, below the camera's frame counter.
    static std::uint32_t centreOf(const platform::Texture& canvas)
    {
        // The row is addressed in bytes, four to a pixel, and copied out so that no alignment is
        // assumed. On a canvas of 1280 by 720 this reads row 480 at byte 2560, which is pixel 640.
        std::uint32_t value;
        std::memcpy(&value, canvas.row(canvas.height() * 2 / 3) + std::size_t(canvas.width() / 2) * 4, 4);
        return value;
    }

    void SetUp() override
    {
        // B is plugged in before A, so tiles in the order A, B can only come from sorting and not
        // from the order of arrival.
        rig.devices.addCamera("B");
        rig.devices.addCamera("A");
        rig.devices.cameras.paintSolid("A", platform::FakeCameraPattern::SolidColour {0, 0, 0xe0});
        rig.devices.cameras.paintSolid("B", platform::FakeCameraPattern::SolidColour {0, 0xc0, 0});
        manager = rig.build();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 2));
        ASSERT_TRUE(test::spinUntil(
            [&] { return rig.devices.cameras.isStreaming("A") && rig.devices.cameras.isStreaming("B"); }));
        window.resize(900, 400);
        // The window is the slot's parent and would delete it, but TearDown does so earlier, while
        // the manager that the slot refers to is still whole.
        slot = new views::MultiviewDrawerSlot(*manager, &window);
        slot->resize(900, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The tiles are there while the drawer is still closed; opening it only adds the feeds.
        ASSERT_TRUE(test::spinUntil([&] { return drawer()->tiles().size() == 2; }));
    }
    void TearDown() override
    {
        // The slot goes before the cleanup because it works on the manager. A test that has
        // deleted the slot itself must set the pointer to null, which makes this delete do
        // nothing.
        delete slot;
        // TearDown also runs when an assertion in SetUp has failed, so the manager may be null
        // here.
        if (manager)
            QCoro::waitFor(manager->cleanup());
    }

    MultiviewDrawer* drawer() const { return slot->drawer(); }
    views::MultiviewViewModel& model() const { return slot->viewModel(); }
    production::PreviewProgramManager& switcher() { return manager->previewProgramManager(); }
    MultiviewTile* tile(std::size_t index) const { return drawer()->tiles().at(index); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (MultiviewTile* each : drawer()->tiles())
            shown.push_back(each->tile().name);
        return shown;
    }
    // Gives the empty string for a file, for no source and for a camera without a feed, so a
    // comparison with "A" or "B" simply fails in those cases and can be polled while a switch is
    // under way.
    static std::string deviceOn(const production::ContentSource& source)
    {
        const auto* camera = source.asCamera();
        return camera && camera->feed ? camera->feed->deviceInfo.deviceID : std::string();
    }
    // Runs the cameras and the program compositor until its picture is `colour` in the middle.
    bool programShows(std::uint32_t colour)
    {
        // Each pass delivers a frame from both cameras, moves the rig's clock by about one frame
        // at 60 Hz and lets the event loop run before it looks at the newest canvas. There may be
        // no canvas yet, which counts as not showing. The tolerance of 40 cannot mix up the
        // colours: blue and green are 224 apart in the blue channel alone.
        return test::spinUntil(
            [&] {
                rig.devices.cameras.deliverFrames("A");
                rig.devices.cameras.deliverFrames("B");
                rig.devices.clock.advance(17ms);
                test::spinFor(2ms);
                const platform::SharedTexture canvas = manager->programCompositor().latestFrame().texture;
                return canvas && near(centreOf(*canvas), colour, 40);
            },
            10s);
    }
    // This toggles, so it must be called on a closed drawer. It returns once every tile has its
    // feed and the key catcher has the focus; without the second wait a key sent by a test could
    // come before the drawer listens.
    void open()
    {
        slot->toggleOpen();
        ASSERT_TRUE(test::spinUntil([&] { return model().feeds->size() == model().tiles->size(); }));
        ASSERT_TRUE(test::spinUntil([&] { return drawer()->keyCatcher()->hasFocus(); }));
    }

    // Members are destroyed from the last to the first, so the rig, declared first, outlives the
    // manager built on its devices and clock.
    test::ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> manager;
    QWidget window;
    views::MultiviewDrawerSlot* slot = nullptr;
};

TEST(MultiviewGridColumns, OneColumnForEveryFull200OfWidth)
{
    // The pairs sit on both sides of each step: 399 / 200 is 1 and 400 / 200 is 2 in whole
    // numbers. A width of 0 still gives one column, so a grid that has not been laid out has
    // somewhere to put its tiles.
    for (auto [width, columns] :
        {std::pair {0, 1}, {199, 1}, {399, 1}, {400, 2}, {599, 2}, {600, 3}, {1000, 5}})
        EXPECT_EQ(views::MultiviewGrid::columnCount(width), columns) << width;
}

// A take behind a click that still waits for its camera runs once the click has loaded it.
TEST(MultiviewActionQueue, EachActionWaitsForTheOneBefore)
{
    views::MultiviewActionQueue queue;
    // The channel stands in for the camera lookup: the first action stays suspended in receive()
    // until the test sends a number.
    auto found = std::make_shared<platform::Channel<int>>();
    std::vector<std::string> done;
    queue.enqueue([&, found]() -> QCoro::Task<void> {
        const auto camera = co_await found->receive();
        // A receive that ends without a value would show up as "click -1" in the final comparison.
        done.push_back("click " + std::to_string(camera.value_or(-1)));
    });
    queue.enqueue([&]() -> QCoro::Task<void> {
        done.push_back("take");
        co_return;
    });
    test::spinFor(10ms);
    // The second action has nothing of its own to wait for, so an empty list shows that it is held
    // back by the first one.
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(queue.isIdle());
    found->send(2);
    ASSERT_TRUE(test::spinUntil([&] { return queue.isIdle(); }));
    EXPECT_EQ(done, (std::vector<std::string> {"click 2", "take"}));

    // Idle again, the next action runs at once.
    queue.enqueue([&]() -> QCoro::Task<void> {
        done.push_back("dissolve");
        co_return;
    });
    // There is no turn of the event loop between the enqueue and this check, so the action must
    // have run inside the call to enqueue.
    EXPECT_EQ(done.back(), "dissolve");
}

// The first argument says whether the camera is on program, the second whether it is on preview. A
// camera can be on both at once, and then it gets the program ring.
TEST(MultiviewTileRing, ProgramWinsOverPreview)
{
    using Ring = MultiviewTile::Ring;
    EXPECT_EQ(MultiviewTile::ringFor(true, true), Ring::program);
    EXPECT_EQ(MultiviewTile::ringFor(true, false), Ring::program);
    EXPECT_EQ(MultiviewTile::ringFor(false, true), Ring::preview);
    EXPECT_EQ(MultiviewTile::ringFor(false, false), Ring::none);
}

TEST_F(MultiviewDrawerTest, TilesFollowTheCamerasAndGoLiveOnceOpen)
{
    EXPECT_EQ(names(), (std::vector<std::string> {"Camera A", "Camera B"}));
    // Closed: no feeds of the multiview's own, so still tiles with the placeholder.
    EXPECT_FALSE(qobject_cast<views::MultiviewTileLive*>(tile(0)));
    // Nothing has been drawn yet, so the later wait for a picture starts from a known false.
    EXPECT_FALSE(tile(0)->showsPicture());
    EXPECT_FALSE(slot->isVisible());

    open();
    EXPECT_TRUE(slot->isVisible());
    // The tile is fetched again after opening: the one at this place was not a live tile before,
    // and now it must be.
    auto* live = qobject_cast<views::MultiviewTileLive*>(tile(0));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->feed()->deviceInfo.deviceID, "A");
    // A picture needs a delivered frame, time on the rig's clock and a turn of the event loop, so
    // all three are repeated until the tile shows one.
    EXPECT_TRUE(test::spinUntil([&] {
        rig.devices.cameras.deliverFrames("A");
        rig.devices.clock.advance(70ms);
        test::spinFor(2ms);
        return tile(0)->showsPicture();
    }));

    // A camera plugged in while open gets a live tile in name order; one unplugged loses its tile.
    rig.devices.addCamera("C");
    ASSERT_TRUE(test::spinUntil([&] { return drawer()->tiles().size() == 3; }));
    EXPECT_EQ(names(), (std::vector<std::string> {"Camera A", "Camera B", "Camera C"}));
    // Being live is waited for apart from the tile count, since the tile may appear before its
    // feed does. C sorts last and so is at index 2.
    EXPECT_TRUE(test::spinUntil([&] { return qobject_cast<views::MultiviewTileLive*>(tile(2)) != nullptr; }));
    rig.devices.cameras.removeCamera("B");
    ASSERT_TRUE(test::spinUntil([&] { return drawer()->tiles().size() == 2; }));
    EXPECT_EQ(names(), (std::vector<std::string> {"Camera A", "Camera C"}));
}

TEST_F(MultiviewDrawerTest, ClicksDoubleClicksAndKeysReachTheSwitcherInOrder)
{
    // With studio mode on, a plain click loads its camera to preview and leaves program alone,
    // which the first check below relies on.
    switcher().setStudioModeEnabled(true);
    open();

    QTest::mouseClick(tile(1), Qt::LeftButton);
    // The click only starts the load, so the source is polled. The rings are then read without a
    // wait, because they must agree with the sources as soon as these change.
    ASSERT_TRUE(test::spinUntil([&] { return deviceOn(switcher().previewSource) == "B"; }));
    EXPECT_EQ(tile(1)->ring(), MultiviewTile::Ring::preview);
    EXPECT_EQ(tile(0)->ring(), MultiviewTile::Ring::none);

    // A double click loads and takes.
    QTest::mouseDClick(tile(0), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return deviceOn(switcher().programSource) == "A"; }));
    EXPECT_TRUE(test::spinUntil([&] { return tile(0)->ring() == MultiviewTile::Ring::program; }));

    // An alt-click cuts its camera to program.
    QTest::mouseClick(tile(1), Qt::LeftButton, Qt::AltModifier);
    ASSERT_TRUE(test::spinUntil([&] { return deviceOn(switcher().programSource) == "B"; }));
    EXPECT_EQ(manager->selectedProgramCameraID.get(), "B");
    // Puts A back on air, so that B going to program by the keys below is a real change. The take
    // also empties preview, which the next part asserts before it starts.
    QTest::mouseDClick(tile(0), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return deviceOn(switcher().programSource) == "A"; }));

    // Return, pressed right after "2", takes what the click loaded.
    ASSERT_TRUE(switcher().previewSource->isNone());
    // The keys count tiles from 1, so "2" means tile(1), camera B. Return follows with no wait
    // between them; run too early, the take would find preview empty.
    QTest::keyClick(drawer()->keyCatcher(), Qt::Key_2);
    QTest::keyClick(drawer()->keyCatcher(), Qt::Key_Return);
    // An idle queue means that both the load and the take have finished, so the sources can be
    // read directly.
    ASSERT_TRUE(test::spinUntil([&] { return drawer()->actions().isIdle(); }, 10s));
    EXPECT_EQ(deviceOn(switcher().programSource), "B");
    EXPECT_TRUE(switcher().previewSource->isNone());

    // "d" and "D" dissolve; nothing outside 1 to the tile count.
    QTest::keyClick(drawer()->keyCatcher(), Qt::Key_1);
    // Shift gives the capital letter. The "1" before it has put camera A on preview as the picture
    // to dissolve to.
    QTest::keyClick(drawer()->keyCatcher(), Qt::Key_D, Qt::ShiftModifier);
    ASSERT_TRUE(test::spinUntil([&] { return drawer()->actions().isIdle(); }));
    // The action is over once the dissolve has begun, not when it has ended, so the queue is idle
    // while the transition still runs. It moves on with the rig's clock, which the loop below
    // advances by 50 ms a pass.
    EXPECT_TRUE(switcher().isTransitioning);
    ASSERT_TRUE(test::spinUntil(
        [&] {
            rig.devices.clock.advance(50ms);
            return !switcher().isTransitioning;
        },
        10s));
    EXPECT_EQ(deviceOn(switcher().programSource), "A");
    ASSERT_TRUE(switcher().previewSource->isNone());
    // With two tiles, 5 lies above the range and 0 below it, so neither may load a camera.
    QTest::keyClick(drawer()->keyCatcher(), Qt::Key_5);
    QTest::keyClick(drawer()->keyCatcher(), Qt::Key_0);
    ASSERT_TRUE(test::spinUntil([&] { return drawer()->actions().isIdle(); }));
    EXPECT_TRUE(switcher().previewSource->isNone());

    // Closed, the keys do nothing.
    slot->toggleOpen();
    QTest::keyClick(drawer()->keyCatcher(), Qt::Key_2);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
    // wrongly accepted key time to show its effect.
    test::spinFor(20ms);
    EXPECT_TRUE(drawer()->actions().isIdle());
    EXPECT_TRUE(switcher().previewSource->isNone());
}

// The focus on a button elsewhere in the window: the keys still switch; in a text field they are typed;
// a click on a tile brings them back from the field. Ctrl-click and the tile's menu switch the program
// camera where alt-click belongs to the window manager.
TEST_F(MultiviewDrawerTest, KeysWorkWhereverTheFocusIsButInATextField)
{
    switcher().setStudioModeEnabled(true);
    auto* button = new QPushButton(QStringLiteral("Elsewhere"), &window);
    auto* field = new QLineEdit(&window);
    // New children start at the window's top left corner, so the field is moved down to keep it
    // off the button.
    field->move(0, 40);
    button->show();
    field->show();
    open();

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->hasFocus());
    // The keys are sent to the button itself, not to the key catcher, and must still load camera B
    // and take it.
    QTest::keyClick(button, Qt::Key_2);
    QTest::keyClick(button, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return drawer()->actions().isIdle(); }, 10s));
    EXPECT_EQ(deviceOn(switcher().programSource), "B");

    field->setFocus();
    // Read as commands, "1d" and Return would load camera A, dissolve to it and take. The checks
    // below cover each of these as well as the text itself.
    QTest::keyClicks(field, QStringLiteral("1d"));
    QTest::keyClick(field, Qt::Key_Return);
    test::spinFor(20ms);
    EXPECT_EQ(field->text(), QStringLiteral("1d"));
    EXPECT_TRUE(drawer()->actions().isIdle());
    EXPECT_TRUE(switcher().previewSource->isNone());
    EXPECT_FALSE(switcher().isTransitioning);

    QTest::mouseClick(tile(0), Qt::LeftButton);
    // The focus moves during the click, so this needs no wait, while the load to preview ends
    // later.
    EXPECT_TRUE(drawer()->keyCatcher()->hasFocus());
    ASSERT_TRUE(test::spinUntil([&] { return deviceOn(switcher().previewSource) == "A"; }));

    QTest::mouseClick(tile(0), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(test::spinUntil([&] { return manager->selectedProgramCameraID.get() == "A"; }));
    const QPoint centre = tile(1)->rect().center();
    // The event is built by hand and sent at once, so the menu already exists when sendEvent
    // returns. It is found by its object name as a child of the tile.
    QContextMenuEvent secondary(QContextMenuEvent::Mouse, centre, tile(1)->mapToGlobal(centre));
    QApplication::sendEvent(tile(1), &secondary);
    auto* menu = tile(1)->findChild<QMenu*>(QStringLiteral("multiviewTileMenu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Load to Program"));
    // Triggering the action runs its command without a pointer on the popup, so the menu has to be
    // closed separately.
    menu->actions().front()->trigger();
    menu->close();
    ASSERT_TRUE(test::spinUntil([&] { return manager->selectedProgramCameraID.get() == "B"; }));
}

// Whatever program holds, a file or another camera, ctrl-click, alt-click and "Load to Program" cut the
// chosen camera to air: the program picture turns to its colour, and the tile's ring follows.
TEST_F(MultiviewDrawerTest, ProgramGesturesPutTheChosenCameraOnAir)
{
    // One frame of plain red, a colour neither camera has, so the program picture tells the file
    // from both cameras.
    const QString still = test::MediaFixture::make(QStringLiteral("red.png"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=red:s=64x36"), QStringLiteral("-frames:v"), QStringLiteral("1")});
    ASSERT_FALSE(still.isEmpty());
    const auto program = manager->programCompositor().openReader();
    switcher().setStudioModeEnabled(true);
    open();
    // The tile is looked up when the gesture runs, not when the list of cases is made. The lambda
    // must return void for ASSERT_TRUE to compile inside it.
    const auto loadToProgramMenu = [this] {
        const QPoint centre = tile(1)->rect().center();
        QContextMenuEvent secondary(QContextMenuEvent::Mouse, centre, tile(1)->mapToGlobal(centre));
        QApplication::sendEvent(tile(1), &secondary);
        auto* menu = tile(1)->findChild<QMenu*>(QStringLiteral("multiviewTileMenu"));
        ASSERT_TRUE(menu);
        menu->actions().front()->trigger();
        menu->close();
    };
    struct Case {
        const char* name;
        bool fileOnProgram;
        std::function<void()> choose;
    };
    const std::vector<Case> cases {
        {"ctrl-click, a file on program", true,
            [this] { QTest::mouseClick(tile(1), Qt::LeftButton, Qt::ControlModifier); }},
        {"alt-click, camera A on program", false,
            [this] { QTest::mouseClick(tile(1), Qt::LeftButton, Qt::AltModifier); }},
        {"Load to Program, a file on program", true, loadToProgramMenu},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // After a case B is on air, so each case first puts something else there and waits until
        // it is seen. Otherwise the green looked for below could be left over from the case
        // before.
        if (each.fileOnProgram) {
            switcher().loadToProgram(
                production::ContentSource::media(test::mediaFileAt(still, media::MediaFileType::image)));
            ASSERT_TRUE(programShows(red));
        } else {
            switcher().cutCameraToProgram(model().feed(model().tiles->front()));
            ASSERT_TRUE(programShows(blue));
        }
        // With A on preview, a gesture that went by way of preview would replace it, and the last
        // check of the loop would fail.
        switcher().loadToPreview(production::ContentSource::camera(model().feed(model().tiles->front())));

        each.choose();
        // The picture is waited for first; once it is green the sources, the selected camera and
        // the ring must already agree with it.
        EXPECT_TRUE(programShows(green));
        EXPECT_EQ(deviceOn(switcher().programSource), "B");
        EXPECT_EQ(manager->selectedProgramCameraID.get(), "B");
        EXPECT_EQ(tile(1)->ring(), MultiviewTile::Ring::program);
        // Preview keeps what it held.
        EXPECT_EQ(deviceOn(switcher().previewSource), "A");
    }
}

TEST_F(MultiviewDrawerTest, TheHandleSizesTheDrawerWithinItsBounds)
{
    // Upward movement is negative and makes the drawer taller: 180 + 50 = 230. Dragging down by
    // 100 would give 80, raised to the lower bound of 120, and up by 400 would give 580, cut to
    // the upper bound of 360.
    EXPECT_EQ(MultiviewDrawer::draggedHeight(180, -50), 230);
    EXPECT_EQ(MultiviewDrawer::draggedHeight(180, 100), 120);
    EXPECT_EQ(MultiviewDrawer::draggedHeight(180, -400), 360);
    open();
    // The grid gets the drawer's height less 24, here 156 of the initial 180.
    EXPECT_EQ(drawer()->gridHeight(), 180 - 24);

    views::MultiviewDragHandle* handle = drawer()->dragHandle();
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // However many moves the drag makes, the height follows where the pointer is.
    for (int up : {1, 10, 30, 50})
        QTest::mouseMove(handle, grip - QPoint(0, up));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 50));
    // The height is worked out from the press: 180 + 50 = 230. Adding up the separate moves would
    // give 180 + 1 + 10 + 30 + 50 = 271.
    EXPECT_EQ(model().drawerHeight.get(), 230);
    EXPECT_EQ(drawer()->gridHeight(), 230 - 24);

    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(0, 300));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 300));
    // The second drag starts from the 230 the first one left: 230 - 300 is below zero and ends at
    // the lower bound of 120.
    EXPECT_EQ(model().drawerHeight.get(), 120);
    EXPECT_EQ(drawer()->gridHeight(), 96);
}

TEST_F(MultiviewDrawerTest, PoppedOutTheDrawerMovesToItsWindowAndBack)
{
    open();
    EXPECT_EQ(drawer()->popButton()->text(), QStringLiteral("Pop Out"));
    QTest::mouseClick(drawer()->popButton(), Qt::LeftButton);
    EXPECT_TRUE(model().isPoppedOut);
    EXPECT_FALSE(slot->isVisible());
    // The controller is one shared object that outlives the test, so each test that pops the
    // drawer out also has to see its window closed again.
    views::MultiviewWindowController& controller = views::MultiviewWindowController::shared();
    auto* popped = qobject_cast<MultiviewDrawer*>(controller.drawer());
    ASSERT_TRUE(popped);
    // The window holds a second drawer over the same model, while the slot hides and keeps its
    // own.
    ASSERT_NE(popped, drawer());
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(popped->popButton()->text(), QStringLiteral("Pop In"));
    EXPECT_EQ(popped->tiles().size(), 2u);

    // The window's keys work on the same model.
    switcher().setStudioModeEnabled(true);
    QTest::keyClick(popped->keyCatcher(), Qt::Key_2);
    ASSERT_TRUE(test::spinUntil([&] { return deviceOn(switcher().previewSource) == "B"; }));

    QTest::mouseClick(popped->popButton(), Qt::LeftButton);
    EXPECT_FALSE(model().isPoppedOut);
    // Popping in hides the window without destroying it, so it can still be asked for here.
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_TRUE(slot->isVisible());

    // Closing the window by its close button brings the drawer back as well.
    drawer()->popButton()->click();
    EXPECT_FALSE(slot->isVisible());
    controller.window()->close();
    EXPECT_FALSE(model().isPoppedOut);
    EXPECT_TRUE(slot->isVisible());
}

TEST_F(MultiviewDrawerTest, AnOwnerThatGoesClosesTheWindowItOpened)
{
    open();
    QTest::mouseClick(drawer()->popButton(), Qt::LeftButton);
    views::MultiviewWindowController& controller = views::MultiviewWindowController::shared();
    // The QPointer turns null when the widget is destroyed, so the check after the delete proves
    // that the window's drawer is gone and not merely hidden.
    const QPointer<QWidget> popped = controller.drawer();
    ASSERT_TRUE(popped);
    delete slot;
    // Keeps TearDown from deleting the slot a second time.
    slot = nullptr;
    EXPECT_FALSE(popped);
    EXPECT_FALSE(controller.window()->isVisible());
}

class MultiviewInTheMainWindow : public test::MainWindowFixture { };

TEST_F(MultiviewInTheMainWindow, TheToggleOpensAndClosesTheDrawerBelowTheMonitors)
{
    openProject(QStringLiteral("Show"));
    views::ContentView& view = makeWindow();
    ASSERT_TRUE(running());
    views::PreviewProgramCenterView* centre = view.liveLayout()->centre();
    QPushButton* toggle = centre->multiviewButton();
    EXPECT_EQ(toggle->text(), QStringLiteral("Multiview ▸"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The same slot is read again after the closing click, so closing must hide it and not delete
    // it.
    auto* slot = centre->findChild<views::MultiviewDrawerSlot*>();
    ASSERT_TRUE(slot);
    // The model and the widget are checked separately, as the flag could change without the slot
    // following it.
    EXPECT_TRUE(slot->viewModel().isOpen);
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("Multiview ▾"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(slot->viewModel().isOpen);
    EXPECT_FALSE(slot->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("Multiview ▸"));
}

} // namespace
