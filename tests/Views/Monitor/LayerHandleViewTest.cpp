// Layer handles: the move, resize and pinch rules as tables, pointer gestures on a handle view whose
// select and update actions record what a layer stack would be told, and gestures on the interactive
// overlay over a real layer stack, checked where the compositor then draws the layer, in its pixels.
#include "Views/Monitor/LayerHandleView.h"
#include "Views/Monitor/LayersInteractiveOverlay.h"
#include "Views/Style/TahoeDesign.h"

#include "Production/LayerCompositor.h"
#include "Production/LayerStackManager.h"
#include "Production/TitleRenderer.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointingDevice>
#include <QTest>

#include <cstring>
#include <memory>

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
    const auto empty = LayerHandleView::retitled(layer, QString(), canvas, canvas);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->source.titleOverlay()->text, QString());
    // A space plus the margin, but at least 24 x 20 points: 24 / 400 wide.
    EXPECT_NEAR(empty->sizeNorm.width, 24.0 / 400, 0.03);
    EXPECT_EQ(empty->centerNorm, layer.centerNorm);

    title.autoFit = false;
    layer.source = production::LayerSource::title(title);
    const auto kept = LayerHandleView::retitled(layer, QStringLiteral("A much longer title"), canvas, canvas);
    EXPECT_EQ(kept->sizeNorm, layer.sizeNorm);
    EXPECT_EQ(kept->source.titleOverlay()->text, QStringLiteral("A much longer title"));
    // A camera layer has no text to write.
    CompositedLayer camera = layerAt({0.5, 0.5}, {0.3, 0.3});
    camera.source = production::LayerSource::camera(QUuid::createUuid());
    EXPECT_FALSE(LayerHandleView::retitled(camera, QStringLiteral("x"), canvas, canvas));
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
            layer, canvas, canvas, selected, false, [this] { ++selections; },
            [this](const CompositedLayer& edited) {
                updates.push_back(edited);
                view->setLayer(edited, canvas, canvas, true);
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

// The overlay of a program monitor 320 x 180 points over a real stack, and the same stack drawn by the
// compositor on a 640 x 360 pixel canvas: blue layer over a red bus.
struct OverTheStack : ::testing::Test {
    static constexpr QSize monitor {320, 180};
    static constexpr QSize frame {640, 360};
    static constexpr std::uint32_t blue = 0xff0000ffu;

    void SetUp() override
    {
        window.resize(monitor);
        overlay = new views::LayersInteractiveOverlay(manager, false, &window);
        overlay->setFrameSize(frame);
        overlay->resize(monitor);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QUuid add(CompositedLayer layer)
    {
        const QUuid id = layer.id;
        manager.setLayers({layer}, false);
        manager.selectLayer(id, false);
        return id;
    }

    static platform::SharedTexture solid(QSize size, std::uint32_t colour)
    {
        auto texture
            = *platform::Texture::make({size.width(), size.height(), platform::PixelFormat::bgra8Unorm,
                platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "test"});
        for (int y = 0; y < size.height(); ++y)
            std::fill_n(reinterpret_cast<std::uint32_t*>(texture->mutableRow(y)), size.width(), colour);
        return texture;
    }

    // Where the compositor draws the stack's one layer: the pixels that came out blue (within the
    // blend's rounding).
    QRect drawnBox() const
    {
        std::vector<production::LayerPicture> pictures;
        for (const CompositedLayer& layer : manager.layers.get())
            pictures.push_back({layer, solid({16, 9}, blue), 1, std::nullopt});
        platform::SharedTexture canvas = solid(frame, 0);
        production::LayerCompositor compositor(production::LayerCompositor::oneCore());
        EXPECT_TRUE(compositor.compose(solid(frame, 0xffff0000u).get(), pictures, *canvas));
        QRect box;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                std::uint32_t value;
                std::memcpy(&value, canvas->row(y) + std::size_t(x) * 4, 4);
                const bool isBlue
                    = (value & 0xff) > 0xf8 && ((value >> 8) & 0xff) < 8 && ((value >> 16) & 0xff) < 8;
                if (isBlue)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }

    LayerHandleView* handle(const QUuid& id) const { return overlay->handle(id); }
    // A fitting title "Hi" in the middle, clicked to open its editor.
    QLineEdit* editCentredTitle(double fontSize)
    {
        CompositedLayer layer = layerAt({0.5, 0.5}, {0.2, 0.2});
        production::TitleOverlay title;
        title.text = QStringLiteral("Hi");
        title.fontSize = fontSize;
        layer.source = production::LayerSource::title(title);
        const QUuid id = add(layer);
        QTest::mouseClick(handle(id), Qt::LeftButton, {}, on(id, {160, 90}));
        return handle(id)->titleEditor();
    }
    // A point of the monitor, in the handle view's own coordinates.
    QPoint on(const QUuid& id, QPointF point) const { return (point - handle(id)->pos()).toPoint(); }

    QWidget window;
    production::LayerStackManager manager;
    views::LayersInteractiveOverlay* overlay = nullptr;
};

TEST_F(OverTheStack, MovesAndResizesLandWhereThePointerWentInTheDrawnFrame)
{
    // A quarter of each side, centred: 80 x 45 points, 160 x 90 pixels from (240, 135).
    const QUuid id = add(layerAt({0.5, 0.5}, {0.25, 0.25}));
    EXPECT_EQ(drawnBox(), QRect(240, 135, 160, 90));

    // 32 x 18 points to the right and down are 64 x 36 pixels.
    QTest::mousePress(handle(id), Qt::LeftButton, {}, on(id, {160, 90}));
    QTest::mouseMove(handle(id), on(id, {176, 99}));
    QTest::mouseMove(handle(id), on(id, {192, 108}));
    QTest::mouseRelease(handle(id), Qt::LeftButton, {}, on(id, {192, 108}));
    EXPECT_EQ(drawnBox(), QRect(304, 171, 160, 90));

    // The right handle 32 points further: the left edge stays, the box is 64 pixels wider.
    const QPointF right = handle(id)->handlePosition(Handle::right);
    QTest::mousePress(handle(id), Qt::LeftButton, {}, on(id, right));
    QTest::mouseMove(handle(id), on(id, right + QPointF(32, 0)));
    QTest::mouseRelease(handle(id), Qt::LeftButton, {}, on(id, right + QPointF(32, 0)));
    EXPECT_EQ(drawnBox(), QRect(304, 171, 224, 90));
    EXPECT_EQ(manager.selectedLayerID.get(), id);
}

// Layers under one of the very same frame take no handle, so a stack of thousands alike costs a
// handle per frame; the top one takes the click, and a covered layer selected gets its own.
TEST_F(OverTheStack, LayersOfTheSameFrameShareOneHandle)
{
    std::vector<CompositedLayer> stack(5000, layerAt({0.5, 0.5}, {0.25, 0.25}));
    for (std::size_t index = 0; index < stack.size(); ++index) {
        stack[index].id = QUuid::createUuid();
        stack[index].zIndex = std::int64_t(index);
    }
    stack.push_back(layerAt({0.2, 0.2}, {0.1, 0.1}));
    manager.setLayers(stack, false);
    EXPECT_EQ(overlay->findChildren<LayerHandleView*>().size(), 2);
    const QUuid top = stack[4999].id;
    ASSERT_TRUE(handle(top));
    QTest::mouseClick(handle(top), Qt::LeftButton, {}, on(top, {160, 90}));
    EXPECT_EQ(manager.selectedLayerID.get(), top);

    const QUuid covered = stack[10].id;
    EXPECT_FALSE(handle(covered));
    manager.selectLayer(covered, false);
    ASSERT_TRUE(handle(covered));
    EXPECT_TRUE(handle(covered)->isVisible());
    EXPECT_EQ(overlay->findChildren<LayerHandleView*>().size(), 3);
}

// Two fingers on a touch screen spread to twice their distance: the layer doubles about its centre,
// and the first finger, which also arrives as a mouse press, moves nothing.
TEST_F(OverTheStack, ATouchScreenPinchScalesTheLayerAboutItsCentre)
{
    add(layerAt({0.5, 0.5}, {0.25, 0.25}));
    // The test owns the device it creates.
    const std::unique_ptr<QPointingDevice> touchScreen(QTest::createTouchDevice());
    QPointingDevice* screen = touchScreen.get();
    // In the window's points, which are the monitor's: the handle view grows under the fingers.
    const QPoint centre(160, 90);
    // The pinch begins at the fingers' first move together: from 20 points apart, to 40.
    QTest::touchEvent(&window, screen).press(0, centre - QPoint(9, 0)).press(1, centre + QPoint(9, 0));
    for (int spread = 10; spread <= 20; ++spread)
        QTest::touchEvent(&window, screen)
            .move(0, centre - QPoint(spread, 0))
            .move(1, centre + QPoint(spread, 0));
    QTest::touchEvent(&window, screen).release(0, centre - QPoint(20, 0)).release(1, centre + QPoint(20, 0));
    const CompositedLayer& pinched = manager.layers.get().front();
    EXPECT_NEAR(pinched.sizeNorm.width, 0.5, 1e-6);
    EXPECT_NEAR(pinched.sizeNorm.height, 0.5, 1e-6);
    EXPECT_EQ(pinched.centerNorm, (CompositedLayer::Point {0.5, 0.5}));
    EXPECT_EQ(drawnBox(), QRect(160, 90, 320, 180));
}

// The editor's box follows the text as it is typed, and a fitting title's layer with it.
TEST_F(OverTheStack, TheTitleEditorGrowsWithItsText)
{
    QLineEdit* editor = editCentredTitle(16);
    ASSERT_TRUE(editor);
    const int shortWidth = editor->width();
    QTest::keyClicks(editor, QStringLiteral(" and welcome to the show"));
    const QString text = QStringLiteral("Hi and welcome to the show");
    EXPECT_EQ(manager.layers.get().front().source.titleOverlay()->text, text);
    const QSizeF box = LayerHandleView::titleEditorSize(text, 16, monitor.width(), frame.width());
    EXPECT_EQ(editor->size(), QSize(int(std::ceil(box.width())), int(std::ceil(box.height()))));
    EXPECT_GT(editor->width(), shortWidth);
    // Centred on the layer.
    EXPECT_LE((QRectF(editor->geometry()).center() - QPointF(160, 90)).manhattanLength(), 1.5);
    EXPECT_GT(manager.layers.get().front().sizeNorm.width, 0.2);
    for (int i = 0; i < text.size(); ++i)
        QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->width(), 60);
}

// A fitting title is measured as the frame draws it: its box holds the typed text at its full size in
// the frame's pixels with the editor's margin of 22 monitor points (44 pixels here), and the editor on
// the monitor is that box at the monitor's scale.
TEST_F(OverTheStack, AFittingTitleIsMeasuredInTheFramesPixels)
{
    QLineEdit* editor = editCentredTitle(48);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral(" and welcome"));
    const QString text = QStringLiteral("Hi and welcome");
    ASSERT_EQ(manager.layers.get().front().source.titleOverlay()->text, text);

    const QRect drawn = drawnBox();
    const QSizeF measured = LayerHandleView::measuredTextSize(text, 48, 0.95 * frame.width());
    EXPECT_NEAR(drawn.width(), measured.width() + 44, 2);
    EXPECT_NEAR(drawn.height(), measured.height() + 44, 2);
    EXPECT_EQ(production::TitleRenderer::fittedPixelSize(text, 48, drawn.width(), drawn.height()), 48);
    EXPECT_NEAR(editor->width(), drawn.width() / 2.0, 2);
    EXPECT_NEAR(editor->height(), drawn.height() / 2.0, 2);
    EXPECT_EQ(editor->font().pixelSize(), 24);
}

} // namespace

// The look of a selected frame: orange handles 10 across, ringed in black, over the canvas.
TEST_F(RecordingStack, TheHandlesAreOrangeCirclesTenAcross)
{
    make(layerAt({0.5, 0.5}, {0.4, 0.4}), true);
    EXPECT_EQ(LayerHandleView::handleDiameter, 10);
    const QImage drawn = canvasWidget.grab().toImage();
    for (const Handle handle : LayerHandleView::allHandles) {
        const QColor centre = drawn.pixelColor(view->handlePosition(handle).toPoint());
        EXPECT_NEAR(centre.red(), views::TahoeDesign::SystemColors::orange.red(), 3);
        EXPECT_NEAR(centre.green(), views::TahoeDesign::SystemColors::orange.green(), 3);
        EXPECT_NEAR(centre.blue(), views::TahoeDesign::SystemColors::orange.blue(), 3);
    }
}
