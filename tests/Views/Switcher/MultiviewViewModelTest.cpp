// The multiview's switching model over a production on two synthetic cameras: tile order, the number
// keys' bounds, clicks to preview or (gaming) to program, a click that finds no camera, and feeds let go
// with their tile.
#include "Views/Switcher/MultiviewViewModel.h"
#include "Views/Switcher/LocalKeyEventMonitor.h"

#include "Production/ProductionTestRig.h"

#include "Devices/CameraFeed.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tessaroy;
using namespace std::chrono_literals;
using views::MultiviewViewModel;

namespace {

// Runs a production on cameras A and B with the model on top. When a test body starts, both feeds
// run and both tiles exist, so tile(0) and tile(1) can be used without waiting.
struct MultiviewViewModelTest : ::testing::Test {
    void SetUp() override
    {
        rig.devices.addCamera("A");
        rig.devices.addCamera("B");
        manager = rig.build();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*manager, 2));
        // The feeds' captures are open, so no start is still on its way when the test ends.
        ASSERT_TRUE(test::spinUntil(
            [&] { return rig.devices.cameras.isStreaming("A") && rig.devices.cameras.isStreaming("B"); }));
        model = std::make_unique<MultiviewViewModel>(*manager);
        // Tiles may arrive after the model is built, so the set-up waits for both; otherwise
        // tile() could throw.
        ASSERT_TRUE(test::spinUntil([&] { return model->tiles->size() == 2; }));
    }
    // The model goes first because it was built on a reference to the manager. The null check is
    // needed since TearDown also runs after a SetUp that failed before there was a manager.
    void TearDown() override
    {
        model.reset();
        if (manager)
            QCoro::waitFor(manager->cleanup());
    }

    production::PreviewProgramManager& switcher() { return manager->previewProgramManager(); }
    // The reference points into the model's current list, so it must not be kept across a change
    // of the tiles. An index out of range throws; a negative one does too, as it turns into a huge
    // size_t.
    const MultiviewViewModel::Tile& tile(int index) { return model->tiles->at(std::size_t(index)); }

    // Members are destroyed in reverse order, so the rig outlives the manager that was built from
    // it.
    test::ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> manager;
    std::unique_ptr<MultiviewViewModel> model;
};

TEST(MultiviewTileOrder, SortsByNameIgnoringCase)
{
    std::vector<MultiviewViewModel::Tile> tiles {
        {"1", "1", "b-cam"}, {"2", "2", "A-Cam"}, {"3", "3", "a-cam2"}};
    // Sorts in place by the third value, the name. Ignoring case, A-Cam is a prefix of a-cam2 and
    // so comes before it.
    MultiviewViewModel::sortByName(tiles);
    std::vector<std::string> names;
    for (const auto& tile : tiles)
        names.push_back(tile.name);
    EXPECT_EQ(names, (std::vector<std::string> {"A-Cam", "a-cam2", "b-cam"}));
}

TEST_F(MultiviewViewModelTest, NumberKeysClickTheirTileAndNothingOutsideTheTiles)
{
    EXPECT_EQ(tile(0).name, "Camera A");
    switcher().setStudioModeEnabled(true);
    // Keys count from 1, so with two tiles 0 and -1 lie below the range and 3 lies just above it.
    // Each must leave preview empty.
    for (int index : {0, -1, 3}) {
        QCoro::waitFor(model->hotkeySelect(index));
        EXPECT_TRUE(switcher().previewSource->isNone()) << index;
    }
    // Key 2 means the tile at index 1, camera B.
    QCoro::waitFor(model->hotkeySelect(2));
    ASSERT_TRUE(switcher().previewSource->asCamera());
    EXPECT_EQ(switcher().previewSource->asCamera()->feed->deviceInfo.deviceID, "B");
    EXPECT_TRUE(model->isPreview(tile(1)));
    EXPECT_FALSE(model->isPreview(tile(0)));
    EXPECT_TRUE(switcher().programSource->isNone());
    EXPECT_TRUE(model->feed(tile(1)));

    // Double-click takes it across.
    QCoro::waitFor(model->doubleClick(tile(0)));
    ASSERT_TRUE(switcher().programSource->asCamera());
    EXPECT_EQ(switcher().programSource->asCamera()->feed->deviceInfo.deviceID, "A");
    // The bus already holds A here, but the model's program mark may follow later, so it is waited
    // for.
    ASSERT_TRUE(test::spinUntil([&] { return model->isProgram(tile(0)); }));
}

TEST_F(MultiviewViewModelTest, GamingClicksGoToProgramAndOptionClickCutsToProgramLeavingPreview)
{
    manager->currentTemplate = production::StudioTemplate::gaming;
    QCoro::waitFor(model->click(tile(1)));
    ASSERT_TRUE(switcher().programSource->asCamera());
    EXPECT_TRUE(model->isProgram(tile(1)));

    // The bus and the program camera move together; what preview holds stays.
    manager->currentTemplate = production::StudioTemplate::news;
    switcher().setStudioModeEnabled(true);
    // Program holds B from the gaming click, and now preview holds B as well. The option-click on
    // A must therefore change program alone, and both checks below can tell.
    QCoro::waitFor(model->click(tile(1)));
    QCoro::waitFor(model->optionClick(tile(0)));
    ASSERT_TRUE(test::spinUntil([&] { return model->isProgram(tile(0)); }));
    EXPECT_EQ(switcher().programSource->asCamera()->feed->deviceInfo.deviceID, "A");
    ASSERT_TRUE(switcher().previewSource->asCamera());
    EXPECT_EQ(switcher().previewSource->asCamera()->feed->deviceInfo.deviceID, "B");
}

TEST_F(MultiviewViewModelTest, AClickOnACameraNobodyKnowsChangesNothing)
{
    switcher().setStudioModeEnabled(true);
    QCoro::waitFor(model->click({"Z", "Z", "Camera Z"}));
    QCoro::waitFor(model->optionClick({"Z", "Z", "Camera Z"}));
    EXPECT_TRUE(switcher().previewSource->isNone());
    EXPECT_TRUE(switcher().programSource->isNone());
    // No click in this test finds a camera, so the program camera must still be unset.
    EXPECT_FALSE(manager->selectedProgramCameraID.get());
    // The failed lookup may not leave an entry behind, not even an empty one.
    EXPECT_FALSE(model->feeds->contains("Z"));
}

TEST_F(MultiviewViewModelTest, FeedsGoWithTheirTile)
{
    QCoro::waitFor(model->setOpen(true));
    // Opening the multiview fetches a feed for each tile, without any click.
    EXPECT_EQ(model->feeds->size(), 2u);
    rig.devices.cameras.removeCamera("B");
    ASSERT_TRUE(test::spinUntil([&] { return model->tiles->size() == 1; }));
    // Checked as soon as the tile is gone, with no further wait: the feed has to be let go by the
    // time the list shrinks.
    EXPECT_FALSE(model->feeds->contains("B"));
    EXPECT_TRUE(model->feeds->contains("A"));
}

TEST(LocalKeyEventMonitorTest, HandsEveryKeyToItsOwnerAndTakesTheFocus)
{
    QWidget window;
    // The window is the parent and deletes the monitor, so the raw pointer is not freed here.
    auto* catcher = new views::LocalKeyEventMonitor(&window);
    std::vector<int> keys;
    catcher->setOnKeyDown([&](const QKeyEvent& event) {
        keys.push_back(event.key());
        return true;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Nobody sets the focus in this test; the monitor has to take it by itself once the window is
    // up.
    EXPECT_TRUE(test::spinUntil([&] { return catcher->hasFocus(); }));
    QTest::keyClick(catcher, Qt::Key_3);
    QTest::keyClick(catcher, Qt::Key_Space);
    EXPECT_EQ(keys, (std::vector<int> {Qt::Key_3, Qt::Key_Space}));
}

// Once the focus has moved on: the window's keys still come, once each; a key the owner leaves goes on
// to the focused widget; a text field keeps its keys, Return included; another window's are not asked.
TEST(LocalKeyEventMonitorTest, HearsItsWindowWhereverTheFocusIsButInATextField)
{
    QWidget window;
    auto* catcher = new views::LocalKeyEventMonitor(&window);
    auto* button = new QPushButton(QStringLiteral("Elsewhere"), &window);
    auto* field = new QLineEdit(&window);
    field->move(0, 40);
    std::vector<int> keys;
    catcher->setOnKeyDown([&](const QKeyEvent& event) {
        keys.push_back(event.key());
        // Each key is recorded, but only 3 is claimed. Returning false lets the key go on to the
        // focused widget.
        return event.key() == Qt::Key_3;
    });
    int spaces = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++spaces; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->hasFocus());
    // The mouse click that moved the focus also counted as a press of the button, so the counter
    // starts again.
    spaces = 0;
    QTest::keyClick(button, Qt::Key_3);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(keys, (std::vector<int> {Qt::Key_3, Qt::Key_Space}));
    // Space was heard by the owner but not claimed, so it still presses the button, exactly once.
    EXPECT_EQ(spaces, 1);

    keys.clear();
    field->setFocus();
    // The owner would claim a 3, so the digit reaches the field only if the monitor stays out of
    // the way while text is typed.
    QTest::keyClicks(field, QStringLiteral("3"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(field->text(), QStringLiteral("3"));
    // A read-only field takes no text.
    field->setReadOnly(true);
    QTest::keyClick(field, Qt::Key_3);
    EXPECT_EQ(keys, (std::vector<int> {Qt::Key_3}));

    keys.clear();
    QWidget other;
    auto* otherButton = new QPushButton(QStringLiteral("Other"), &other);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    otherButton->setFocus();
    QTest::keyClick(otherButton, Qt::Key_3);
    EXPECT_TRUE(keys.empty());
    // Hidden, it hears nothing.
    catcher->hide();
    // The field is still read-only, a state in which the same key was heard above, so only the
    // hiding can explain the silence.
    QTest::keyClick(field, Qt::Key_3);
    EXPECT_TRUE(keys.empty());
}

} // namespace
