// The side panels' behaviour on a real stage: the scene object list, the LED-wall feeds card and
// the read-only properties of the selection.
#include "Views/Style/TahoeDesign.h"
#include "Views/VirtualProduction/AlternateViewport/InteractionDebugOverlay.h"
#include "Views/VirtualProduction/CommandPalette.h"
#include "Views/VirtualProduction/LEDWallCameraFeedModal.h"
#include "Views/VirtualProduction/LEDWallStatusPanel.h"
#include "Views/VirtualProduction/ObjectListPanel.h"
#include "Views/VirtualProduction/ObjectListRow.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/RoundedCard.h"
#include "Views/VirtualProduction/SelectionProperties.h"

#include "Platform/Ui/FontRole.h"

#include "Devices/DeviceTestRig.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Support/EventLoop.h"
#include "Views/Controls/ElidedLabel.h"
#include "Views/Controls/TransitionEffect.h"
#include "Views/ViewMotionOn.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <numbers>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Gives each test a fresh stage with two objects and a production state whose selection the panels
// share. The LED wall comes first and the set piece second; tests count on front() being the wall
// and back() the piece, and on list rows in that order, so keep the order in which they are added.
struct PanelStage : ::testing::Test {
    studio::VirtualStudioManager stage;
    VirtualProductionState state;

    PanelStage()
    {
        // The wall's position shows up again in the properties test as "(1.00, 0.50, -2.00)".
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {1, 0.5, -2});
        stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {0, 0, 0});
    }

    // Whether `picture` shows ink, and all its solid ink in `color`.
    static bool drawnIn(const QImage& picture, const QColor& color)
    {
        // Stays false for a picture with no solid pixel or no size at all, so a symbol that was
        // not found or not drawn fails the check instead of passing for lack of a wrong pixel.
        bool inked = false;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Soft edge pixels are left out: at low opacity, the rounding of stored colours
                // shifts them too far to compare. Opacity itself is therefore not checked here.
                if (pixel.alpha() < 128)
                    continue;
                inked = true;
                // Each channel may be off by 3: for a wanted 255, 252 passes and 251 fails.
                if (std::abs(pixel.red() - color.red()) > 3 || std::abs(pixel.green() - color.green()) > 3
                    || std::abs(pixel.blue() - color.blue()) > 3)
                    return false;
            }
        }
        return inked;
    }
    // What the widget and its children draw, over nothing.
    static QImage drawnBy(QWidget& widget)
    {
        QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and whatever the widget leaves unpainted has to
        // read as alpha 0.
        picture.fill(Qt::transparent);
        // Passing only DrawChildren leaves out the window background that render() would otherwise
        // paint, which would fill the corners the tests expect to be empty.
        widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    }
    // Unlike drawnIn, this compares opacity too, so a tint at the wrong strength does not match.
    // Each channel may be off by 4.
    static bool near(const QColor& shown, const QColor& wanted)
    {
        return std::abs(shown.red() - wanted.red()) <= 4 && std::abs(shown.green() - wanted.green()) <= 4
            && std::abs(shown.blue() - wanted.blue()) <= 4 && std::abs(shown.alpha() - wanted.alpha()) <= 4;
    }
    static void settle(QWidget& panel)
    {
        // As the side panel hosts it: as wide as the panel, as tall as it asks.
        panel.setFixedWidth(296);
        panel.show();
        // Layout requests still in the queue are handled first, then the layout is worked out, and
        // only then does the panel take the height it asks for. Measured earlier, it could have a
        // stale size.
        QCoreApplication::sendPostedEvents();
        panel.layout()->activate();
        panel.adjustSize();
    }

    // Finds widgets by type and name, leaving out hidden ones, such as the old content a rebuild
    // has hidden but not yet deleted. Visibility is judged relative to the panel, so this also
    // works on a panel that was never shown. The result can be empty.
    template<typename Widget>
    static std::vector<Widget*> named(QWidget& panel, const QString& name)
    {
        std::vector<Widget*> found;
        for (Widget* widget : panel.findChildren<Widget*>(name))
            if (widget->isVisibleTo(&panel))
                found.push_back(widget);
        return found;
    }
};

TEST_F(PanelStage, TheObjectListSelectsOneHidesLocksAndDeletes)
{
    ObjectListPanel list(stage, state.selectedObjects);
    const auto wall = stage.studioObjects->front();
    const auto piece = stage.studioObjects->back();
    // The piece starts out selected, so choosing the wall has to replace the selection and not add
    // to it.
    state.selectedObjects = std::set<QUuid> {piece->id};
    list.selectObject(*wall);
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});
    EXPECT_TRUE(wall->isSelected);

    // The list is rebuilt before each lookup, with no turn of the event loop in between, so the
    // first button found belongs to the wall's row as it is now.
    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectVisibilityButton")).front()->click();
    EXPECT_FALSE(wall->isVisible);
    // Hiding has to reach the scene node as well as the object's flag, or the list would call it
    // hidden while the viewports still drew it.
    EXPECT_TRUE(wall->node.isHidden());
    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectLockButton")).front()->click();
    EXPECT_TRUE(wall->isLocked);

    list.rebuild();
    // The wall is locked at this point, so the click may change neither the stage nor the
    // selection.
    named<QToolButton>(list, QStringLiteral("objectDeleteButton")).front()->click();
    EXPECT_EQ(stage.studioObjects->size(), 2u) << "a locked object stays";
    EXPECT_EQ(state.selectedObjects.get(), std::set<QUuid> {wall->id});
    list.rebuild();
    // The same button locks and unlocks: this second click takes the lock off, and the next delete
    // goes through.
    named<QToolButton>(list, QStringLiteral("objectLockButton")).front()->click();
    list.rebuild();
    named<QToolButton>(list, QStringLiteral("objectDeleteButton")).front()->click();
    EXPECT_EQ(stage.studioObjects->size(), 1u) << "unlocked, it goes";
    // The deleted wall was the selected object, so its id has to leave the selection along with
    // it.
    EXPECT_TRUE(state.selectedObjects->empty());
}

TEST_F(PanelStage, ARowShowsItsButtonsWhileHoveredOrSelectedAndIsTintedByHover)
{
    ObjectListPanel list(stage, state.selectedObjects);
    state.selectedObjects = std::set<QUuid> {stage.studioObjects->front()->id};
    list.rebuild();
    const auto rows = named<ObjectListRow>(list, QStringLiteral("objectListRow"));
    ASSERT_EQ(rows.size(), 2u);
    ObjectListRow& selected = *rows[0];
    ObjectListRow& other = *rows[1];
    // The list is never shown in this test, so isVisible() would be false for both rows. Asking
    // relative to the list tells whether the row itself hides its buttons.
    const auto buttonsShown = [&](ObjectListRow& row) {
        return row.findChild<QWidget*>(QStringLiteral("objectRowButtons"))->isVisibleTo(&list);
    };
    EXPECT_TRUE(buttonsShown(selected));
    EXPECT_FALSE(buttonsShown(other));
    EXPECT_EQ(other.backgroundColorForRow(), QColor(Qt::transparent));

    // Sent straight to the row, the event stands for the pointer coming over it, wherever the real
    // pointer is.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(&other, &enter);
    EXPECT_TRUE(buttonsShown(other));
    EXPECT_EQ(other.backgroundColorForRow(), TahoeDesign::withOpacity(Qt::white, 0.1));
    EXPECT_EQ(selected.backgroundColorForRow(),
        TahoeDesign::withOpacity(colorForObjectType(studio::StudioTool::ledWall), 0.3))
        << "selection outweighs hover";

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&other, &leave);
    EXPECT_FALSE(buttonsShown(other));
    EXPECT_EQ(other.backgroundColorForRow(), QColor(Qt::transparent));
}

// A click on a row leaves that object the only one selected, whatever keys are held and however many
// the viewport had chosen.
TEST_F(PanelStage, AClickOnARowLeavesOnlyItsObjectSelected)
{
    ObjectListPanel list(stage, state.selectedObjects);
    list.resize(300, 400);
    list.show();
    const auto wall = stage.studioObjects->front();
    const auto piece = stage.studioObjects->back();
    // Row 0 is the wall and row 1 the set piece. The modifiers are those that extend or toggle a
    // selection in many lists, and here they must do neither.
    const struct {
        const char* name;
        std::size_t row;
        Qt::KeyboardModifiers modifiers;
    } clicks[] {
        {"a plain click", 0, Qt::NoModifier},
        {"Shift", 1, Qt::ShiftModifier},
        {"Ctrl", 0, Qt::ControlModifier},
        {"Shift and Ctrl", 1, Qt::ShiftModifier | Qt::ControlModifier},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        // Each click is tried with both objects selected, where the other one has to drop out, and
        // with only the clicked one selected, where Ctrl must not toggle it off.
        for (const bool bothBefore : {true, false}) {
            const auto& clicked = click.row == 0 ? wall : piece;
            const std::set<QUuid> before
                = bothBefore ? std::set {wall->id, piece->id} : std::set {clicked->id};
            // The objects carry a selected flag of their own beside the shared set of ids. Both
            // are set by hand so that they agree before the click.
            wall->setSelected(before.contains(wall->id));
            piece->setSelected(before.contains(piece->id));
            state.selectedObjects = before;
            // Fetched anew in each round, so no pointer is kept from before the selection changed.
            const auto rows = named<ObjectListRow>(list, QStringLiteral("objectListRow"));
            ASSERT_EQ(rows.size(), 2u);
            QTest::mouseClick(rows[click.row], Qt::LeftButton, click.modifiers, QPoint(40, 10));
            // The shared set, the objects' flags and the rows each hold the selection, and all
            // three have to name the clicked object alone.
            EXPECT_EQ(state.selectedObjects.get(), std::set {clicked->id}) << "both before: " << bothBefore;
            EXPECT_EQ(wall->isSelected.get(), clicked == wall);
            EXPECT_EQ(piece->isSelected.get(), clicked == piece);
            EXPECT_EQ(rows[0]->isSelected(), clicked == wall);
            EXPECT_EQ(rows[1]->isSelected(), clicked == piece);
        }
    }
}

// Watched, a row eases its tint and outline into a change of its selection over a fifth of a
// second, and its buttons scale and fade in and out; the row itself stays, not built anew.
TEST_F(PanelStage, ARowEasesIntoItsSelectionAndScalesItsButtonsInAndOut)
{
    const test::MotionOn motion;
    ObjectListPanel list(stage, state.selectedObjects);
    list.resize(300, 400);
    list.show();
    // The last check asks this pointer whether the row still exists, as it turns null if a rebuild
    // destroys the row. It is the set piece's row, the last in the list.
    const QPointer<ObjectListRow> row = named<ObjectListRow>(list, QStringLiteral("objectListRow")).back();
    QWidget* buttons = row->findChild<QWidget*>(QStringLiteral("objectRowButtons"));
    const QColor kindTint = TahoeDesign::withOpacity(colorForObjectType(studio::StudioTool::setPiece), 0.3);

    // Neither a rebuild nor the event loop comes between this and the next check, so the row has
    // to follow the shared selection at once, with only its look easing in.
    state.selectedObjects = std::set<QUuid> {stage.studioObjects->back()->id};
    EXPECT_TRUE(row->isSelected());
    EXPECT_LT(row->shownBorderWidth(), 2) << "the outline eases in";
    EXPECT_TRUE(buttons->isVisible());
    // The effect sits on the buttons only while they come in. The wait below asks for it to be
    // gone, along with the full outline of 2 and the full tint.
    auto* entering = qobject_cast<TransitionEffect*>(buttons->graphicsEffect());
    ASSERT_TRUE(entering);
    EXPECT_EQ(entering->kind(), TransitionEffect::Kind::shrinking) << "the buttons grow in";
    ASSERT_TRUE(test::spinUntil([&] {
        return row->shownBorderWidth() == 2 && row->shownBackground() == kindTint
            && !buttons->graphicsEffect();
    }));

    state.selectedObjects = std::set<QUuid>();
    EXPECT_TRUE(buttons->isVisible()) << "they leave over a moment";
    // Hiding comes at the end of the way out: the buttons stay visible until their transition is
    // over, and the outline shrinks to 0.
    ASSERT_TRUE(test::spinUntil([&] { return !buttons->isVisible() && row->shownBorderWidth() == 0; }));
    EXPECT_EQ(row->shownBackground(), QColor(Qt::transparent));
    EXPECT_TRUE(row) << "the same row all along";
}

TEST_F(PanelStage, TheListScrollsUnderItsHeaderAndKeepsItsPlaceThroughChanges)
{
    {
        // A short list shows all its rows, however little room the column around it has.
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        auto* shortList = new ObjectListPanel(stage, state.selectedObjects);
        layout->addWidget(shortList);
        // The label takes any spare height, and at 150 the column is tight. The list has to hold
        // on to the height of its rows by itself.
        layout->addWidget(new QLabel(QStringLiteral("below")), 1);
        column.resize(300, 150);
        column.show();
        QScrollArea* rows = nullptr;
        // The scroll area is looked up on each try, since the panel may replace its content while
        // the loop runs. It counts only once its rows have been laid out and have a height.
        ASSERT_TRUE(test::spinUntil([&] {
            const auto shown = named<QScrollArea>(*shortList, QStringLiteral("objectListScroll"));
            rows = shown.size() == 1 ? shown.front() : nullptr;
            return rows && rows->widget()->height() > 0;
        }));
        EXPECT_EQ(rows->verticalScrollBar()->maximum(), 0) << "no row hidden";
        EXPECT_GE(rows->height(), rows->widget()->sizeHint().height());
    }
    // Together with the wall and the piece from the fixture this makes 32 rows, too many for the
    // list's greatest height.
    for (int i = 0; i < 30; ++i)
        stage.addSetPieceFromAsset(studio::SetPieceAsset::predefinedPieces().front(), {float(i), 0, 0});
    ObjectListPanel list(stage, state.selectedObjects);
    list.resize(300, 800);
    list.show();
    // Gives the scroll area only when exactly one is shown and it has something to scroll, which
    // is after layout. Until then it gives null, so the waits go on.
    const auto shownScroll = [&]() -> QScrollArea* {
        const auto shown = named<QScrollArea>(list, QStringLiteral("objectListScroll"));
        return shown.size() == 1 && shown.front()->verticalScrollBar()->maximum() > 0 ? shown.front()
                                                                                      : nullptr;
    };
    ASSERT_TRUE(test::spinUntil([&] { return shownScroll() != nullptr; }));
    QScrollArea* scroll = shownScroll();
    EXPECT_EQ(scroll->height(), ObjectListPanel::maximumRowsHeight) << "a long list keeps its room, no more";
    EXPECT_FALSE(scroll->isAncestorOf(list.findChild<QLabel*>(QStringLiteral("sceneObjectCount"))))
        << "the header stays put";

    QScrollBar* bar = scroll->verticalScrollBar();
    // The far end is the hardest place to keep: rebuilt rows that are not laid out yet have no
    // such range, and a value set too early would be cut to 0.
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    list.selectObject(*stage.studioObjects->back());
    list.rebuild();
    // The new content shows at the next turn of the loop.
    ASSERT_TRUE(test::spinUntil([&] { return shownScroll() != nullptr && shownScroll() != scroll; }));
    // The bar is taken from the new scroll area. The old one may be deleted by now, so its pointer
    // is good only for the comparison above.
    QScrollBar* rebuilt = shownScroll()->verticalScrollBar();
    EXPECT_TRUE(test::spinUntil([&] { return rebuilt->value() == scrolled; }))
        << "the list stays where the operator scrolled it: " << rebuilt->value() << ", not " << scrolled;
}

// Each list sits on a card of its own: nothing of its bands past the rounded corners, a light outline
// along its edge, and a count badge in the list's colours.
TEST_F(PanelStage, BothListsSitOnRoundedOutlinedCardsWithTheirCounts)
{
    // The rig, the feed manager and the panels are declared in the order they lean on each other,
    // so they are torn down the other way round, panels first.
    test::DeviceTestRig devices;
    devices::CameraFeedManager feeds(devices.makeManager());
    ObjectListPanel objects(stage, state.selectedObjects);
    LEDWallStatusPanel walls(stage, feeds);
    // How opaque a colour laid over a translucent one shows.
    const auto opacityOver = [](const QColor& top, const QColor& below) {
        // The usual rule for laying one colour over another. Text at 0.7 over a background at 0.1
        // gives 0.7 + 0.1 × 0.3 = 0.73, or 186 of 255, while opaque text gives 255 whatever lies
        // below.
        return qRound(255 * (top.alphaF() + below.alphaF() * (1 - top.alphaF())));
    };
    const QColor white = Qt::white;
    const struct {
        const char* name;
        QWidget& panel;
        const char* count;
        QColor background;
        QColor text;
        bool roundedAsAPill;
    } cases[] {
        {"scene objects", objects, "sceneObjectCount", TahoeDesign::withOpacity(white, 0.1),
            TahoeDesign::withOpacity(white, 0.7), false},
        {"LED walls", walls, "ledWallCount", TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.2),
            TahoeDesign::SystemColors::blue, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        settle(each.panel);
        auto* card = each.panel.findChild<RoundedCard*>();
        ASSERT_TRUE(card);
        const QImage shown = drawnBy(*card);
        // The cards have a radius of 8. The inner corner of this pixel, at (2, 2), is about 8.5
        // from the arc's centre at (8, 8), so the pixel lies wholly outside the card and stays
        // empty.
        EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0) << "nothing past the rounded corner";
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2).alpha(), 0);
        const int middle = shown.height() / 2;
        // Column 0 lies on the outline, which is 1 wide, and column 4 on the card inside it.
        // Halfway down, both are clear of the rounded corners.
        EXPECT_GT(shown.pixelColor(0, middle).lightness(), shown.pixelColor(4, middle).lightness())
            << "the outline is lighter than the card inside it";

        auto* count = each.panel.findChild<QLabel*>(QString::fromLatin1(each.count));
        ASSERT_TRUE(count);
        const QImage badge = drawnBy(*count);
        // One pixel in from the left at half height is clear of the digit and the corners, so only
        // the badge's background shows.
        EXPECT_TRUE(near(badge.pixelColor(1, badge.height() / 2), each.background))
            << badge.pixelColor(1, badge.height() / 2).name(QColor::HexArgb).toStdString();
        // A pill's wide curve leaves this pixel empty, while a small corner radius covers it.
        EXPECT_EQ(badge.pixelColor(1, 1).alpha() == 0, each.roundedAsAPill) << "its corner radius";
        // Soft glyph edges are fainter than the text colour, so the strongest pixel stands for the
        // count. Thin strokes may fall a little short of it, hence the margin of 12: 174 to 198
        // for an expected 186.
        int mostOpaque = 0;
        for (int y = 0; y < badge.height(); ++y)
            for (int x = 0; x < badge.width(); ++x)
                mostOpaque = std::max(mostOpaque, badge.pixelColor(x, y).alpha());
        EXPECT_NEAR(mostOpaque, opacityOver(each.text, each.background), 12) << "the count's own opacity";
    }
}

// Symbols are drawn in the colours the lists give them, whatever colours the icon theme has.
TEST_F(PanelStage, TheListsSymbolsAreDrawnInTheirColours)
{
    test::DeviceTestRig devices;
    devices::CameraFeedManager feeds(devices.makeManager());
    ObjectListPanel objects(stage, state.selectedObjects);
    LEDWallStatusPanel walls(stage, feeds);
    // Finds a symbol by the name its widget carries as a property and returns the picture it
    // shows: a label's pixmap, or a button's icon at the size the button uses. An unknown name
    // gives a null image, which drawnIn turns into a failure.
    const auto symbol = [](QWidget& panel, const char* name) -> QImage {
        for (QWidget* widget : panel.findChildren<QWidget*>()) {
            if (widget->property("symbolName").toString() != QLatin1String(name))
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget))
                return label->pixmap().toImage();
            if (auto* button = qobject_cast<QToolButton*>(widget))
                return button->icon().pixmap(button->iconSize()).toImage();
        }
        return {};
    };
    // The name "tv" occurs in both panels, so each case gives the panel to search along with the
    // symbol and its colour.
    const struct {
        QWidget& panel;
        const char* symbol;
        QColor color;
    } cases[] {
        {objects, "list.bullet.rectangle", Qt::white},
        {objects, "tv", colorForObjectType(studio::StudioTool::ledWall)},
        {objects, "cube.box", colorForObjectType(studio::StudioTool::setPiece)},
        {objects, "eye", TahoeDesign::SystemColors::green},
        {objects, "lock.open", TahoeDesign::SystemColors::gray},
        {objects, "trash", TahoeDesign::SystemColors::red},
        {walls, "tv.and.hifispeaker.fill", TahoeDesign::SystemColors::blue},
        {walls, "tv", TahoeDesign::Colors::secondaryText},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.symbol);
        EXPECT_TRUE(drawnIn(symbol(each.panel, each.symbol), each.color));
    }
}

// Without a wall the card counts 0 and says so under a display struck through, not the plain one.
TEST_F(PanelStage, WithoutLEDWallsTheCardSaysSoUnderAStruckThroughDisplay)
{
    // The wall goes and the set piece stays, so a card that counted every object on stage would
    // show 1.
    stage.deleteObject(stage.studioObjects->front());
    test::DeviceTestRig devices;
    devices::CameraFeedManager feeds(devices.makeManager());
    LEDWallStatusPanel panel(stage, feeds);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("ledWallCount"))->text(), "0")
        << "a set piece is no LED wall";
    auto* symbol = panel.findChild<QLabel*>(QStringLiteral("ledWallEmptySymbol"));
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->property("symbolName"), "tv.slash");
    const QImage shown = symbol->pixmap().toImage();
    EXPECT_TRUE(drawnIn(shown, TahoeDesign::Colors::secondaryText));
    // The test owns this label, made only for comparison. Comparing pictures catches a symbol that
    // carries the new name but still draws the old shape.
    const std::unique_ptr<QLabel> plain(symbolLabel("tv", TahoeDesign::Colors::secondaryText, 22));
    EXPECT_NE(shown, plain->pixmap().toImage()) << "not the display of a wall without a feed";
    QStringList texts;
    for (QLabel* label : panel.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("No LED Walls"));
    EXPECT_TRUE(texts.contains("Add LED walls to connect camera feeds"));
}

TEST_F(PanelStage, TheLEDWallCardAsksForTheModalOfTheWallItsButtonIsOn)
{
    test::DeviceTestRig devices;
    devices::CameraFeedManager feeds(devices.makeManager());
    LEDWallStatusPanel panel(stage, feeds);
    // Only an address to compare, never followed.
    const void* asked = nullptr;
    // The card does not open the modal itself: it posts a notification with the wall as its
    // object, and the test listens in place of the host. The post arrives within the click, so no
    // event loop is needed before the check.
    const auto observer = platform::NotificationCenter::shared().addObserver(
        platform::NotificationNames::showLEDWallCameraFeedModal,
        [&](const platform::Notification& notification) { asked = notification.object; });
    const auto connects = named<QPushButton>(panel, QStringLiteral("ledWallConnectButton"));
    ASSERT_EQ(connects.size(), 1u) << "one button per LED wall";
    connects.front()->click();
    EXPECT_EQ(asked, stage.studioObjects->front().get());
}

// The badge follows the feed the wall shows: a camera that stops or goes away takes "LIVE" with
// it and brings "Connect" back.
TEST_F(PanelStage, TheLEDWallCardShowsLiveOnlyWhileTheWallsFeedRuns)
{
    // The end function breaks off the running feed in its own way, and feedLine is what the wall's
    // row has to read afterwards.
    struct Case {
        const char* name;
        std::function<void(test::DeviceTestRig&)> end;
        QString feedLine;
    };
    const Case cases[] {
        {"stopped",
            [](test::DeviceTestRig& devices) {
                // The camera is taken away and put back as one that is not connected. The feed
                // stays known and keeps its name, with its state behind it, unlike the unplugged
                // case, where no feed is left to name.
                devices.cameras.removeCamera("cam-a", false);
                devices.addCamera("cam-a", false);
            },
            QStringLiteral("Camera cam-a · Disconnected")},
        {"unplugged", [](test::DeviceTestRig& devices) { devices.cameras.removeCamera("cam-a"); },
            QStringLiteral("No feed connected")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        test::DeviceTestRig devices;
        devices.addCamera("cam-a");
        devices::CameraFeedManager feeds(devices.makeManager());
        // The list is checked for being empty first, as front() may not be called on an empty one.
        // The same test serves both to wait for the start and to see the end.
        const auto running = [&] {
            return !feeds.activeFeeds->empty()
                && feeds.activeFeeds->front()->connectionStatus->kind
                == devices::CameraFeed::ConnectionStatus::Kind::connected;
        };
        ASSERT_TRUE(test::spinUntil(running));
        const auto wall = stage.studioObjects->front();
        // The wall is connected before the panel is built, so the first card already has to show
        // the feed as live.
        wall->connectCameraFeed(feeds.activeFeeds->front()->id);
        LEDWallStatusPanel panel(stage, feeds);
        settle(panel);
        // Between a rebuild's removal of the old card and its new one there may be no line to read.
        const auto feedLine = [&] {
            const auto lines = named<QLabel>(panel, QStringLiteral("ledWallFeedLine"));
            return lines.empty() ? QString() : lines.front()->text();
        };
        ASSERT_EQ(named<QWidget>(panel, QStringLiteral("ledWallLiveBadge")).size(), 1u);
        EXPECT_EQ(feedLine(), "Camera cam-a");
        // A green dot before "LIVE", 6 wide, and before the feed's name, 4 wide.
        const auto greenDotLeads = [](QWidget& line, int side) {
            // Reads two pixels at half height. For a dot 6 wide, x 3 has to be green and x 7
            // empty; for one 4 wide, x 2 and x 5. That fixes the dot's place and keeps it from
            // being wider.
            const QImage shown = drawnBy(line);
            return near(shown.pixelColor(side / 2, shown.height() / 2), TahoeDesign::SystemColors::green)
                && shown.pixelColor(side + 1, shown.height() / 2).alpha() == 0;
        };
        EXPECT_TRUE(greenDotLeads(*named<QWidget>(panel, QStringLiteral("ledWallLiveBadge")).front(), 6));
        // The dot is drawn beside the label and not in it, so the label's parent is the widget to
        // look at.
        EXPECT_TRUE(greenDotLeads(
            *named<QLabel>(panel, QStringLiteral("ledWallFeedLine")).front()->parentWidget(), 4));
        EXPECT_TRUE(named<QPushButton>(panel, QStringLiteral("ledWallConnectButton")).empty());

        // A frame has to arrive first, so that what ends is a feed that really delivered pictures.
        devices.cameras.deliverFrames("cam-a", 1);
        ASSERT_TRUE(test::spinUntil([&] { return feeds.activeFeeds->front()->frameCount > 0; }));
        each.end(devices);
        // No rebuild is called: the panel has to notice the end by itself. Its line may change a
        // moment after the feed's status, so the wait asks for both.
        ASSERT_TRUE(test::spinUntil([&] { return !running() && feedLine() == each.feedLine; }))
            << feedLine().toStdString();
        EXPECT_TRUE(wall->isDisplayingCameraFeed()) << "the wall keeps its connection";
        EXPECT_TRUE(named<QWidget>(panel, QStringLiteral("ledWallLiveBadge")).empty());
        EXPECT_EQ(named<QPushButton>(panel, QStringLiteral("ledWallConnectButton")).size(), 1u);
        // The wall belongs to the fixture and is used again by the next case, whose rig and feeds
        // are new. Left connected, it would keep the id of a feed from this one.
        wall->disconnectCameraFeed();
    }
}

TEST_F(PanelStage, ManyLEDWallsScrollUnderTheCardsHeader)
{
    test::DeviceTestRig devices;
    devices::CameraFeedManager feeds(devices.makeManager());
    // Hosted as the side panel hosts it: a column with room to spare below.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* panel = new LEDWallStatusPanel(stage, feeds);
    column->addWidget(panel);
    column->addStretch();
    host.resize(320, 900);
    host.show();
    // Looked up on each call, because a rebuild replaces the scroll area and the rows.
    const auto list = [&] { return named<QScrollArea>(*panel, QStringLiteral("ledWallListScroll")).front(); };
    const auto rows = [&] { return named<QFrame>(*panel, QStringLiteral("ledWallRow")); };
    // Hides the fixture's function of the same name. Here the surrounding column sets the panel's
    // size, so its layout is the one to work out.
    const auto settle = [&] {
        QCoreApplication::sendPostedEvents();
        column->activate();
    };
    settle();
    // With a single wall the list stays below its limit and has nothing to scroll.
    EXPECT_LT(list()->height(), LEDWallStatusPanel::listMaximumHeight);
    EXPECT_GE(list()->viewport()->height(), rows().front()->height()) << "one wall needs its row and no more";
    EXPECT_EQ(list()->verticalScrollBar()->maximum(), 0);
    // Eleven more beside the fixture's wall make the 12 rows counted below, enough to reach the
    // limit.
    for (int more = 0; more < 11; ++more)
        stage.addLEDWall(studio::LEDWallAsset::predefinedWalls().front(), {0, 1, 0});
    panel->rebuild();
    settle();
    QScrollArea* scroll = list();
    EXPECT_EQ(scroll->height(), LEDWallStatusPanel::listMaximumHeight);
    EXPECT_EQ(rows().size(), 12u);
    // The list's place in the panel serves twice: for the card's full height, which is this
    // offset, the list and 1 for the lower outline, and after scrolling, to show that the list
    // itself has not moved.
    const QPoint listAt = scroll->mapTo(panel, QPoint(0, 0));
    EXPECT_GT(listAt.y(), 0) << "the header sits above the list";
    EXPECT_EQ(panel->height(), listAt.y() + LEDWallStatusPanel::listMaximumHeight + 1)
        << "the card ends with the list, inside its outline";
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_EQ(scroll->mapTo(panel, QPoint(0, 0)), listAt) << "only the rows move";
}

// A feed started from the modal reports to the host only while the modal is open: one cancelled
// meanwhile leaves its wall unconnected, though the camera runs.
TEST_F(PanelStage, AFeedStillStartingWhenTheModalIsCancelledConnectsNothing)
{
    test::DeviceTestRig devices;
    devices.addCamera("cam-a");
    devices::CameraFeedManager feeds(devices.makeManager());
    // A device has to be discovered before a modal can be asked to start it.
    ASSERT_TRUE(test::spinUntil([&] { return !feeds.availableDevices().empty(); }));
    // The manager starts every camera it finds, and a running feed connects at once: stopped, the
    // dialogs' start is one still under way.
    ASSERT_TRUE(test::spinUntil(
        [&] { return !feeds.activeFeeds->empty() && feeds.activeFeeds->front()->isCapturing(); }));
    QCoro::waitFor(feeds.stopAllFeeds());
    const auto wall = stage.studioObjects->front();
    int cancelledReports = 0;
    int openReports = 0;
    // Two modals for the same wall and camera differ only in that one is cancelled, so the open
    // one shows what the other would have reported.
    LEDWallCameraFeedModal cancelled(
        wall, feeds, [&](auto) { ++cancelledReports; }, [] {});
    LEDWallCameraFeedModal open(
        wall, feeds, [&](auto) { ++openReports; }, [] {});
    // Both starts are asked for before the cancel, with no turn of the event loop between, so the
    // first modal closes while its feed is still starting.
    cancelled.startDeviceFeed(feeds.availableDevices().front());
    open.startDeviceFeed(feeds.availableDevices().front());
    cancelled.findChild<QPushButton*>(QStringLiteral("feedModalCancelButton"))->click();
    // The open modal's report proves that a start has run to its end, so the zero below is not
    // just a count read too early.
    ASSERT_TRUE(test::spinUntil([&] { return openReports == 1; })) << "the open one reports its feed";
    EXPECT_EQ(cancelledReports, 0);
    EXPECT_FALSE(feeds.activeFeeds->empty()) << "the camera runs all the same";
}

TEST_F(PanelStage, DebugCamerasShowsWhatDiscoveryFoundInTheModal)
{
    test::DeviceTestRig devices;
    devices.addCamera("cam-a");
    devices::CameraFeedManager feeds(devices.makeManager());
    ASSERT_TRUE(test::spinUntil([&] { return !feeds.availableDevices().empty(); }));
    const auto wall = stage.studioObjects->front();
    const auto debugButton = [](QWidget& modal) {
        return named<QPushButton>(modal, QStringLiteral("feedModalDebugButton")).front();
    };

    // Held by pointer so that it can be destroyed right after its button is pressed, while its
    // report may still be on the way.
    auto gone = std::make_unique<LEDWallCameraFeedModal>(
        wall, feeds, [](auto) {}, [] {});
    debugButton(*gone)->click();
    gone.reset();
    test::spinFor(std::chrono::milliseconds(50)); // a report for a closed modal goes nowhere

    LEDWallCameraFeedModal modal(
        wall, feeds, [](auto) {}, [] {});
    // Empty as long as no report label is shown, which lets the waits and checks treat a missing
    // report and a blank one alike.
    const auto report = [&] {
        const auto shown = named<QLabel>(modal, QStringLiteral("feedModalCameraReport"));
        return shown.empty() ? QString() : shown.front()->text();
    };
    EXPECT_TRUE(report().isEmpty()) << "nothing before it is asked for";
    debugButton(modal)->click();
    ASSERT_TRUE(test::spinUntil([&] { return !report().isEmpty(); }));
    // Only the opening lines are compared, with one camera found and connected; what the report
    // says after them is left open.
    EXPECT_TRUE(report().startsWith("Camera Detection Debug:\n- Total cameras: 1\n- Connected cameras: 1\n"))
        << report().toStdString();
    // A rebuild makes the content anew, so the report has to be kept by the modal and not only in
    // the label that showed it.
    modal.rebuild();
    EXPECT_FALSE(report().isEmpty()) << "it stays with the modal";
}

TEST_F(PanelStage, ThePropertiesDescribeTheFirstSelectedObjectOnStage)
{
    SelectionProperties properties(stage, state);
    EXPECT_TRUE(properties.isHidden()) << "nothing selected, no card";
    const auto wall = stage.studioObjects->front();
    const auto piece = stage.studioObjects->back();
    // The set is sorted by id, and these ids are random, so its first entry can be any of the
    // three. The wall has to be described because it comes first on the stage. The third id
    // belongs to no object.
    state.selectedObjects = std::set<QUuid> {piece->id, wall->id, QUuid::createUuid()};
    properties.rebuild();
    EXPECT_FALSE(properties.isHidden());
    QStringList values;
    // The accessible name holds label and value together and in full, even where the shown text is
    // cut short.
    for (QLabel* label : properties.findChildren<QLabel*>(QStringLiteral("propertyValue")))
        values << label->accessibleName();
    EXPECT_TRUE(values.contains("Position: (1.00, 0.50, -2.00)")) << values.join(u'|').toStdString();
    EXPECT_TRUE(values.contains("Name: " + wall->name.get()));
    // Three ids are selected and one object is described, which leaves 2 to count, one of them
    // without an object.
    bool countsMissing = false;
    for (QLabel* label : properties.findChildren<QLabel*>())
        countsMissing |= label->text() == "+ 2 more objects";
    EXPECT_TRUE(countsMissing) << "ids without an object still count";

    // The angles go in as radians: -π becomes -180.0 degrees and π/2 becomes 90.0, each with one
    // decimal.
    EXPECT_EQ(formattedRotation({-std::numbers::pi, std::numbers::pi / 2, 0}), "(-180.0°, 90.0°, 0.0°)");
}

// The building blocks keep the measures the panels are drawn with: card radii, materials and
// hairlines, text styles, frames.
TEST_F(PanelStage, TheBuildingBlocksKeepTheirMeasures)
{
    using Material = TahoeDesign::Material;
    QVBoxLayout* column = nullptr;
    QWidget host;
    auto* blocks = new QVBoxLayout(&host);
    QWidget* header = sectionHeader("slider.horizontal.3", "Properties", TahoeDesign::SystemColors::blue);
    QWidget* section = propertySection("Transform", column);
    QWidget* stats = statsCard("Objects", "2", TahoeDesign::SystemColors::green, "cube.box.fill");
    QWidget* shortcut = shortcutRow("\u21e7L", "Light");
    QWidget* property = propertyRow("Position", "(1.00, 0.50, -2.00)");
    QWidget* chosen = selectedObjectRow(*stage.studioObjects->front());
    QPushButton* tinted
        = modernButton("Discover Cameras", "magnifyingglass", TahoeDesign::SystemColors::blue, [] {});
    CommandPalette palette(state);
    ObjectListPanel objects(stage, state.selectedObjects);
    test::DeviceTestRig modalDevices;
    devices::CameraFeedManager modalFeeds(modalDevices.makeManager());
    std::vector<std::shared_ptr<devices::CameraFeed>> running;
    // Two feeds are made by hand and given their status, so a live and a connecting row can be
    // measured without a camera running.
    for (auto [name, status] : {std::pair {"Live Camera", devices::CameraFeed::ConnectionStatus::connected()},
             {"Waking Camera", devices::CameraFeed::ConnectionStatus::connecting()}}) {
        devices::CameraDeviceInfo info;
        info.id = info.deviceID = name;
        info.displayName = name;
        running.push_back(std::make_shared<devices::CameraFeed>(info));
        running.back()->connectionStatus = status;
    }
    // Puts the two feeds in place of the manager's own list. This comes before the modal is built,
    // so its first content already has their rows.
    modalFeeds.activeFeeds = running;
    // With a feed on the wall, the modal has the disconnect button that is measured below.
    stage.studioObjects->front()->connectCameraFeed(running.front()->id);
    LEDWallCameraFeedModal modal(
        stage.studioObjects->front(), modalFeeds, [](auto) {}, [] {});
    test::DeviceTestRig devices;
    // The wall card gets a manager of its own, which does not hold the two made-up feeds.
    devices::CameraFeedManager feeds(devices.makeManager());
    LEDWallStatusPanel walls(stage, feeds);
    InteractionDebugOverlay interaction;
    // Adding the blocks to the layout makes them children of the host, which then deletes them.
    // The cast gives the list one element type, as a button pointer among widget pointers would
    // not compile.
    for (QWidget* block : {header, section, stats, shortcut, property, chosen, static_cast<QWidget*>(tinted)})
        blocks->addWidget(block);
    host.show();
    objects.show();
    walls.show();
    palette.show();
    // Sizes are compared below, so the layouts queued by showing the windows have to be worked out
    // first.
    QCoreApplication::sendPostedEvents();

    const struct {
        const char* name;
        QWidget* card;
        double radius;
        Material material;
        double outline;
        // The usual outline, white at a tenth. Only the command palette's card names another, at
        // twice that strength.
        QColor outlineColor = TahoeDesign::withOpacity(Qt::white, 0.1);
    } cards[] {
        {"section header", header, 12, Material::ultraThin, 0.5},
        {"command palette", palette.findChild<RoundedCard*>("commandPaletteCard"), 20, Material::ultraThin, 1,
            TahoeDesign::withOpacity(Qt::white, 0.2)},
        {"command palette header", palette.findChild<RoundedCard*>("commandPaletteHeader"), 16,
            Material::ultraThin, 0.5},
        {"command palette search", palette.findChild<RoundedCard*>("commandPaletteSearchRow"), 12,
            Material::regular, 0.5},
        {"property section", section, 12, Material::regular, 0.5},
        {"stats card", stats, 10, Material::regular, 0.5},
        {"scene object list", objects.findChild<RoundedCard*>(), 8, Material::regular, 1},
        {"LED wall feeds", walls.findChild<RoundedCard*>(), 8, Material::regular, 1},
    };
    for (const auto& each : cards) {
        SCOPED_TRACE(each.name);
        // Null both when the search found no card and when a block is some other kind of widget.
        // The assertion then ends the test before the pointer is used.
        auto* card = qobject_cast<RoundedCard*>(each.card);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->radius(), each.radius);
        EXPECT_EQ(card->material(), each.material);
        EXPECT_EQ(card->outlineWidth(), each.outline);
        EXPECT_EQ(card->outlineColor(), each.outlineColor);
    }
    EXPECT_EQ(palette.findChild<RoundedCard*>("commandPaletteCard")->size(), QSize(450, 500));

    // Where several labels share a name, as the palette's entries do, this gives the first one, so
    // the entry checked below is "Add LED Wall".
    const auto labelOf = [](QWidget* block, const char* name) { return block->findChild<QLabel*>(name); };
    const QFont caption = platform::font(platform::FontRole::caption);
    const QFont caption2 = platform::font(platform::FontRole::caption2);
    // Sizes taken from a font role follow the platform's text styles, while those given as plain
    // numbers are fixed by the block itself.
    const struct {
        const char* name;
        QLabel* label;
        QString text;
        int pixelSize;
        QFont::Weight weight;
    } texts[] {
        {"header title", labelOf(header, "sectionHeaderTitle"), "Properties",
            platform::font(platform::FontRole::title3).pixelSize(), QFont::DemiBold},
        {"section title in capitals", labelOf(section, "propertySectionTitle"), "TRANSFORM", 14,
            QFont::DemiBold},
        {"stats value", labelOf(stats, "statsValue"), "2",
            platform::font(platform::FontRole::footnote).pixelSize(), QFont::DemiBold},
        {"property label with its colon", labelOf(property, "propertyLabel"), "Position:", 14, QFont::Medium},
        {"property value", labelOf(property, "propertyValue"), "(1.00, 0.50, -2.00)", 14, QFont::Medium},
        {"key badge", labelOf(shortcut, "shortcutKey"), "\u21e7L", caption.pixelSize(), QFont::DemiBold},
        {"scene object count", labelOf(&objects, "sceneObjectCount"), "2", caption.pixelSize(),
            QFont::Normal},
        {"LED wall count", labelOf(&walls, "ledWallCount"), "1", caption2.pixelSize(), QFont::Normal},
        {"LED wall name", labelOf(&walls, "ledWallName"), stage.studioObjects->front()->name,
            caption.pixelSize(), QFont::Normal},
        {"palette title", labelOf(&palette, "commandPaletteTitle"), "Command Palette",
            platform::font(platform::FontRole::title2).pixelSize(), QFont::DemiBold},
        {"palette entry", labelOf(&palette, "commandPaletteEntryTitle"), "Add LED Wall", 14, QFont::Medium},
        {"palette key hint", labelOf(&palette, "commandPaletteShortcut"), "L", 12, QFont::Medium},
        {"camera-feed modal title", labelOf(&modal, "feedModalTitle"), "Connect Camera Feed",
            platform::font(platform::FontRole::title2).pixelSize(), QFont::DemiBold},
        {"interaction status", labelOf(&interaction, "interactionCameraStatus"), "Camera Control",
            caption2.pixelSize(), QFont::Normal},
    };
    for (const auto& each : texts) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(each.label);
        // An elided label may show its text cut to the room it has, so its full text is compared
        // instead.
        const auto* elided = qobject_cast<ElidedLabel*>(each.label);
        EXPECT_EQ(elided ? elided->fullText() : each.label->text(), each.text);
        EXPECT_EQ(each.label->font().pixelSize(), each.pixelSize);
        EXPECT_EQ(each.label->font().weight(), each.weight);
    }
    EXPECT_EQ(labelOf(property, "propertyLabel")->width(), 60);
    EXPECT_EQ(labelOf(shortcut, "shortcutKey")->size(), QSize(24, 20)) << "whatever the key's length";
    EXPECT_EQ(labelOf(shortcut, "shortcutKey")->font().family(),
        platform::monospacedFont(platform::FontRole::caption).family());
    // Labels that show only a symbol have no text and are not counted, so 1 means the name stands
    // alone.
    int chosenTexts = 0;
    for (QLabel* label : chosen->findChildren<QLabel*>())
        chosenTexts += label->text().isEmpty() ? 0 : 1;
    EXPECT_EQ(chosenTexts, 1) << "the selected object's row names it, with no kind beside it";

    // The width of the first label carrying the symbol, or -1 when there is none, so a missing
    // symbol fails the comparison instead of crashing.
    const auto frameOf = [](QWidget& panel, const QString& symbol) {
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->property("symbolName").toString() == symbol)
                return label->width();
        return -1;
    };
    EXPECT_EQ(frameOf(objects, "tv"), 20) << "the object list's kind symbol";
    EXPECT_EQ(frameOf(palette, "tv.fill"), 20) << "a palette entry's symbol";
    EXPECT_EQ(tinted->iconSize(), QSize(16, 12)) << "a 12 symbol, 8 before the title with the style's 4";
    EXPECT_EQ(tinted->font().pixelSize(), caption.pixelSize());
    EXPECT_EQ(tinted->font().weight(), QFont::Medium);
    EXPECT_EQ(frameOf(walls, "tv"), 16) << "the wall row's symbol";

    // The camera-feed modal's buttons and running-feed rows.
    const struct {
        const char* name;
        platform::FontRole role;
    } buttons[] {
        {"feedModalRefreshButton", platform::FontRole::caption},
        {"feedModalHeaderCancelButton", platform::FontRole::body},
        {"feedModalCancelButton", platform::FontRole::body},
        {"feedModalDebugButton", platform::FontRole::body},
        {"feedModalDisconnectButton", platform::FontRole::body},
    };
    // The weight is medium for all five, and only the size depends on the button's role.
    for (const auto& each : buttons) {
        SCOPED_TRACE(each.name);
        auto* button = modal.findChild<QPushButton*>(each.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->font().pixelSize(), platform::font(each.role).pixelSize());
        EXPECT_EQ(button->font().weight(), QFont::Medium);
    }
    const int disconnectSide
        = QFontMetrics(platform::font(platform::FontRole::callout, QFont::Medium)).height();
    EXPECT_EQ(modal.findChild<QPushButton*>("feedModalDisconnectButton")->iconSize(),
        QSize(disconnectSide + 4, disconnectSide))
        << "its symbol a callout line high, 8 before the title with the style's 4";
    // A discovery finishing meanwhile rebuilds the modal; the rows it left wait hidden for deletion.
    QList<QPushButton*> rows = modal.findChildren<QPushButton*>("feedModalFeedRow");
    // Without this the count below could include rows of the previous content.
    rows.removeIf([&](QPushButton* row) { return !row->isVisibleTo(&modal); });
    ASSERT_EQ(rows.size(), 2);
    for (QPushButton* row : rows) {
        SCOPED_TRACE(row->accessibleName().toStdString());
        // Rows are told apart by their name, so their order in the list does not matter.
        const bool live = row->accessibleName() == "Live Camera";
        EXPECT_EQ(row->findChild<QLabel*>("feedModalStatusDot")->size(), QSize(8, 8));
        // The symbol is as wide as a caption line is high, again taken from the font's own
        // measures.
        EXPECT_EQ(frameOf(*row, "video.fill"),
            QFontMetrics(platform::font(platform::FontRole::caption, QFont::Medium)).height());
        // A row with no effect counts as fully opaque, so a live row may do without one. The
        // connecting row needs an effect at 0.6.
        auto* dimmed = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
        EXPECT_EQ(dimmed ? dimmed->opacity() : 1.0, live ? 1.0 : 0.6) << "the whole row dimmed unless live";
    }
    // Covers each row's visibility, lock and delete buttons, including those now hidden because
    // their row is neither hovered nor selected.
    for (QToolButton* button : objects.findChildren<QToolButton*>())
        EXPECT_EQ(button->size(), QSize(16, 16)) << button->objectName().toStdString();
}

} // namespace
