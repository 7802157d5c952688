// Layer handles: the move, resize and pinch rules as tables, and pointer gestures on a handle view
// whose select and update actions record what a layer stack would be told.
#include "Views/Monitor/LayerHandleView.h"

#include "Production/LayerStackManager.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace tessaroy;
using production::CompositedLayer;
using views::LayerHandleView;
using Handle = LayerHandleView::Handle;

namespace {

const QSizeF canvas {400, 200};

CompositedLayer layerAt(CompositedLayer::Point centre, CompositedLayer::Size size)
{
    CompositedLayer layer;
    layer.centerNorm = centre;
    layer.sizeNorm = size;
    return layer;
}

struct ResizeCase {
    Handle handle;
    QPointF translation;
    CompositedLayer::Size size;
    CompositedLayer::Point centre;
};

TEST(LayerHandleRules, ResizeFromEachHandleKeepsTheOppositeSideUntilALimit)
{
    // Width 0.4, height 0.4, centred; 40 points are 0.1 of the width, 20 points 0.1 of the height.
    const std::vector<ResizeCase> cases {
        {Handle::left, {40, 0}, {0.3, 0.4}, {0.55, 0.5}},
        {Handle::right, {40, 0}, {0.5, 0.4}, {0.55, 0.5}},
        {Handle::top, {0, 20}, {0.4, 0.3}, {0.5, 0.55}},
        {Handle::bottom, {0, -20}, {0.4, 0.3}, {0.5, 0.45}},
        {Handle::topLeft, {-40, -20}, {0.5, 0.5}, {0.45, 0.45}},
        {Handle::bottomRight, {40, 20}, {0.5, 0.5}, {0.55, 0.55}},
        {Handle::topRight, {40, 20}, {0.5, 0.3}, {0.55, 0.55}},
        {Handle::bottomLeft, {40, 20}, {0.3, 0.5}, {0.55, 0.55}},
        // Far to the left: the width stops at 0.05, the centre keeps following half the pointer.
        {Handle::right, {-200, 0}, {0.05, 0.4}, {0.25, 0.5}},
        // Far out: no side beyond the canvas, no centre off it.
        {Handle::bottomRight, {800, 400}, {1, 1}, {1, 1}},
    };
    const CompositedLayer layer = layerAt({0.5, 0.5}, {0.4, 0.4});
    for (const ResizeCase& c : cases) {
        const CompositedLayer edited = LayerHandleView::resized(
            layer, c.handle, layer.centerNorm, layer.sizeNorm, c.translation, canvas);
        EXPECT_NEAR(edited.sizeNorm.width, c.size.width, 1e-9) << int(c.handle);
        EXPECT_NEAR(edited.sizeNorm.height, c.size.height, 1e-9) << int(c.handle);
        EXPECT_NEAR(edited.centerNorm.x, c.centre.x, 1e-9) << int(c.handle);
        EXPECT_NEAR(edited.centerNorm.y, c.centre.y, 1e-9) << int(c.handle);
        EXPECT_EQ(edited.id, layer.id);
    }
}

TEST(LayerHandleRules, MovesKeepTheCentreOnTheCanvasAndPinchesScaleWithinLimits)
{
    const CompositedLayer layer = layerAt({0.5, 0.5}, {0.4, 0.3});
    struct MoveCase {
        QPointF translation;
        CompositedLayer::Point centre;
    };
    for (const MoveCase& c :
        std::vector<MoveCase> {{{40, 20}, {0.6, 0.6}}, {{-1000, 1000}, {0, 1}}, {{0, 0}, {0.5, 0.5}}}) {
        const CompositedLayer edited = LayerHandleView::moved(layer, layer.centerNorm, c.translation, canvas);
        EXPECT_NEAR(edited.centerNorm.x, c.centre.x, 1e-9);
        EXPECT_NEAR(edited.centerNorm.y, c.centre.y, 1e-9);
        EXPECT_EQ(edited.sizeNorm, layer.sizeNorm);
    }
    struct PinchCase {
        double scale;
        CompositedLayer::Size size;
    };
    for (const PinchCase& c : std::vector<PinchCase> {{2, {0.8, 0.6}}, {3, {1, 0.9}}, {0.01, {0.05, 0.05}}}) {
        const CompositedLayer edited = LayerHandleView::pinched(layer, layer.sizeNorm, c.scale);
        EXPECT_NEAR(edited.sizeNorm.width, c.size.width, 1e-9) << c.scale;
        EXPECT_NEAR(edited.sizeNorm.height, c.size.height, 1e-9) << c.scale;
        EXPECT_EQ(edited.centerNorm, layer.centerNorm);
    }
}

TEST(LayerHandleRules, RetitlingFitsTheBoxOnlyWithAutoFit)
{
    CompositedLayer layer = layerAt({0.5, 0.5}, {0.3, 0.3});
    production::TitleOverlay title;
    title.fontSize = 20;
    layer.source = production::LayerSource::title(title);
    const auto empty = LayerHandleView::retitled(layer, QString(), canvas);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->source.titleOverlay()->text, QString());
    // A space plus the margin, but at least 24 x 20 points: 24 / 400 wide.
    EXPECT_NEAR(empty->sizeNorm.width, 24.0 / 400, 0.03);
    EXPECT_EQ(empty->centerNorm, layer.centerNorm);

    title.autoFit = false;
    layer.source = production::LayerSource::title(title);
    const auto kept = LayerHandleView::retitled(layer, QStringLiteral("A much longer title"), canvas);
    EXPECT_EQ(kept->sizeNorm, layer.sizeNorm);
    EXPECT_EQ(kept->source.titleOverlay()->text, QStringLiteral("A much longer title"));
    // A camera layer has no text to write.
    CompositedLayer camera = layerAt({0.5, 0.5}, {0.3, 0.3});
    camera.source = production::LayerSource::camera(QUuid::createUuid());
    EXPECT_FALSE(LayerHandleView::retitled(camera, QStringLiteral("x"), canvas));
}

// A canvas with one handle view whose actions note what the stack would be told.
struct RecordingStack : ::testing::Test {
    QWidget canvasWidget;
    production::LayerStackManager manager;
    int selections = 0;
    std::vector<CompositedLayer> updates;
    LayerHandleView* view = nullptr;

    void make(CompositedLayer layer, bool selected)
    {
        canvasWidget.resize(400, 200);
        view = new LayerHandleView(
            layer, canvas, selected, false, [this] { ++selections; },
            [this](const CompositedLayer& edited) {
                updates.push_back(edited);
                view->setLayer(edited, canvas, true);
            },
            &manager, &canvasWidget);
        canvasWidget.show();
    }
    QPoint onCanvas(QPointF point) const { return (point - view->pos()).toPoint(); }
};

TEST_F(RecordingStack, DragInsideMovesAndAPressOnAHandleResizes)
{
    make(layerAt({0.5, 0.5}, {0.4, 0.4}), true);
    QTest::mousePress(view, Qt::LeftButton, {}, onCanvas({200, 100}));
    QTest::mouseMove(view, onCanvas({240, 120}));
    QTest::mouseRelease(view, Qt::LeftButton, {}, onCanvas({240, 120}));
    EXPECT_EQ(selections, 1);
    ASSERT_FALSE(updates.empty());
    EXPECT_NEAR(updates.back().centerNorm.x, 0.6, 1e-6);
    EXPECT_NEAR(updates.back().centerNorm.y, 0.6, 1e-6);

    // The left handle, now at (160, 120): a press writes the geometry unchanged once.
    updates.clear();
    const QPointF left = view->handlePosition(Handle::left);
    QTest::mousePress(view, Qt::LeftButton, {}, onCanvas(left));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates.back().sizeNorm, (CompositedLayer::Size {0.4, 0.4}));
    QTest::mouseMove(view, onCanvas(left + QPointF(40, 0)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, onCanvas(left + QPointF(40, 0)));
    EXPECT_NEAR(updates.back().sizeNorm.width, 0.3, 1e-6);
    EXPECT_NEAR(updates.back().centerNorm.x, 0.65, 1e-6);
    EXPECT_EQ(selections, 2);
}

TEST_F(RecordingStack, AClickOnATitleSelectsItAndOpensItsEditor)
{
    CompositedLayer layer = layerAt({0.5, 0.5}, {0.5, 0.5});
    production::TitleOverlay title;
    title.text = QStringLiteral("Hello");
    title.autoFit = false;
    layer.source = production::LayerSource::title(title);
    make(layer, false);
    QTest::mouseClick(view, Qt::LeftButton, {}, onCanvas({200, 100}));
    EXPECT_EQ(selections, 1);
    ASSERT_TRUE(view->isEditingTitle());
    EXPECT_EQ(manager.editingLayerID.get(), layer.id);
    auto* editor = canvasWidget.findChild<QLineEdit*>(QStringLiteral("titleEditor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("Hello"));
    QTest::keyClicks(editor, QStringLiteral("!"));
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().source.titleOverlay()->text, QStringLiteral("Hello!"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(view->isEditingTitle());
    EXPECT_FALSE(manager.editingLayerID.get());
}

} // namespace
