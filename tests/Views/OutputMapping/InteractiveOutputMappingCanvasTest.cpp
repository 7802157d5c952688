/*
 * Drives the mapping canvas with synthetic mouse events and compares what the shared manager then
 * holds. The fixture sets a 400 by 200 point canvas and a centred half-size box, so a drag in
 * points turns into fractions of the canvas that can be worked out by hand. A drag is press, move
 * and release, with the readouts taken before the release. The live preview is checked by painting
 * a second canvas with the preview on and off and comparing single pixels.
 */
#include "Views/OutputMapping/InteractiveOutputMappingCanvas.h"

#include "OutputMappingEditorFixture.h"
#include "Production/SwitcherRig.h"
#include "Views/Style/TahoeDesign.h"

#include <QApplication>
#include <QMouseEvent>

using tessaroy::output::OutputMapping;
using tessaroy::views::InteractiveOutputMappingCanvas;
using tessaroy::views::ResizeHandle;

namespace {

class InteractiveOutputMappingCanvasTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    // The base class has built the manager by the time the canvas takes it, and the canvas, a
    // member here, is destroyed before it.
    InteractiveOutputMappingCanvasTest()
        : canvas(*manager, {})
    {
        canvas.resize(400, 200);
        OutputMapping mapping(QPointF(0.25, 0.25), QSizeF(0.5, 0.5), 0, 1);
        // Unlocked, so that a side handle changes one dimension; with the lock on, a new width
        // would change the height too.
        mapping.aspectRatioLocked = false;
        manager->updateMapping(mapping);
    }

    void send(QEvent::Type type, QPointF point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt reports the buttons still down after the event, so a release carries none.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, canvas.mapToGlobal(point), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(&canvas, &event);
    }
    // The modifiers go with the move alone. The readouts are kept before the release, because the
    // live edit line is gone after it.
    void drag(QPointF from, QPointF by, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, from + by, modifiers);
        during = canvas.readouts();
        send(QEvent::MouseButtonRelease, from + by);
    }

    InteractiveOutputMappingCanvas canvas;
    QStringList during;
};

TEST_F(InteractiveOutputMappingCanvasTest, HandlesAndTheBoxEditThroughTheSetters)
{
    struct Case {
        const char* name;
        QPointF from;
        QPointF by;
        Qt::KeyboardModifiers modifiers;
        QPointF position;
        QSizeF size;
    };
    // The box covers 100..300 by 50..150 points; 40 by 20 points are a tenth of the canvas each way.
    const Case cases[] = {
        {"right", {300, 100}, {40, 20}, Qt::NoModifier, {0.2, 0.25}, {0.6, 0.5}},
        {"bottom", {200, 150}, {40, 20}, Qt::NoModifier, {0.25, 0.2}, {0.5, 0.6}},
        {"bottom right", {300, 150}, {40, 20}, Qt::NoModifier, {0.2, 0.2}, {0.6, 0.6}},
        {"left", {100, 100}, {40, 20}, Qt::NoModifier, {0.4, 0.25}, {0.4, 0.5}},
        {"top left", {100, 50}, {40, 20}, Qt::NoModifier, {0.4, 0.4}, {0.4, 0.4}},
        {"move", {200, 100}, {40, 20}, Qt::NoModifier, {0.35, 0.35}, {0.5, 0.5}},
        {"move with Shift", {200, 100}, {40, 20}, Qt::ShiftModifier, {0.27, 0.27}, {0.5, 0.5}},
        {"shorter than 10 points", {200, 100}, {6, 6}, Qt::NoModifier, {0.25, 0.25}, {0.5, 0.5}},
        {"outside the box", {20, 20}, {40, 20}, Qt::NoModifier, {0.25, 0.25}, {0.5, 0.5}},
    };
    // A copy, applied again before each case so that no drag starts from where the last one ended.
    // With Shift the box moves a fifth as far: 40 of 400 points is 0.1, so x goes from 0.25 to
    // 0.27. The 6 by 6 drag is about 8.5 points long and moves nothing.
    const OutputMapping start = manager->currentMapping;
    for (const Case& c : cases) {
        manager->updateMapping(start);
        drag(c.from, c.by, c.modifiers);
        const OutputMapping& mapping = manager->currentMapping;
        EXPECT_NEAR(mapping.position.x(), c.position.x(), 1e-9) << c.name;
        EXPECT_NEAR(mapping.position.y(), c.position.y(), 1e-9) << c.name;
        EXPECT_NEAR(mapping.size.width(), c.size.width(), 1e-9) << c.name;
        EXPECT_NEAR(mapping.size.height(), c.size.height(), 1e-9) << c.name;
        EXPECT_FALSE(canvas.isDragging() || canvas.isResizing()) << c.name;
    }
}

TEST_F(InteractiveOutputMappingCanvasTest, ReadoutsInOutputPixelsAndLiveEditWhileDragging)
{
    // The readout includes the scale: 0.5 × 1.5 × 1920 is 1440 and 0.5 × 1.5 × 1080 is 810, while
    // the position is 0.25 × 1920 and 0.1 × 1080.
    OutputMapping mapping(QPointF(0.25, 0.1), QSizeF(0.5, 0.5), 0, 1.5);
    manager->updateMapping(mapping);
    EXPECT_EQ(canvas.readouts(),
        QStringList({QStringLiteral("Position 480, 108"), QStringLiteral("Size 1440×810")}));
    EXPECT_EQ(canvas.readoutPills()[0].color, tessaroy::views::TahoeDesign::SystemColors::blue);
    EXPECT_EQ(canvas.readoutPills()[1].color, tessaroy::views::TahoeDesign::SystemColors::green);
    // 0.3333 × 1920 is 639.936, and the readout cuts the fraction off instead of rounding to 640.
    manager->updateMapping(OutputMapping(QPointF(0.3333, 0), QSizeF(0.5, 0.5), 0, 1));
    EXPECT_TRUE(canvas.readouts()[0].startsWith(QStringLiteral("Position 639,")));
    drag({200, 100}, {40, 20});
    EXPECT_EQ(during.back(), QStringLiteral("Live Edit Active"));
    EXPECT_EQ(canvas.readouts().size(), 2);
}

TEST_F(InteractiveOutputMappingCanvasTest, TheLivePreviewFillsTheBoxTurnedAsOnTheOutput)
{
    tessaroy::test::SwitcherRig rig;
    // The fixture's canvas was built without a switcher, so the preview needs a canvas of its own.
    InteractiveOutputMappingCanvas previewing(*manager, rig.switcher.get());
    previewing.resize(400, 200);
    const auto shown = [&](bool livePreview) {
        manager->livePreviewEnabled = livePreview;
        return previewing.grab().toImage();
    };
    // The box is 200 by 100 points about the centre; turned a quarter, 100 by 200.
    const QPoint inTheBox(110, 60);
    const QPoint inTheTurnedBox(200, 10);
    // Each point lies in one of the two boxes and not in the other. Turned, the box spans 150 to
    // 250 across and 0 to 200 down, which leaves out (110, 60) and takes in (200, 10). A preview
    // that ignored the rotation would fail both checks at 90 degrees.
    for (const float rotation : {0.0f, 90.0f}) {
        manager->setRotation(rotation);
        const QImage with = shown(true);
        const QImage without = shown(false);
        const bool turned = rotation != 0;
        EXPECT_NE(
            with.pixel(turned ? inTheTurnedBox : inTheBox), without.pixel(turned ? inTheTurnedBox : inTheBox))
            << rotation;
        EXPECT_EQ(
            with.pixel(turned ? inTheBox : inTheTurnedBox), without.pixel(turned ? inTheBox : inTheTurnedBox))
            << rotation;
    }
}

TEST(ResizeHandleTest, RawValuesAndCursors)
{
    EXPECT_EQ(tessaroy::views::resizeHandleFromRawValue(QStringLiteral("TL")), ResizeHandle::topLeft);
    // Raw values are case-sensitive, and an unknown one gives an empty result instead of some
    // default handle.
    EXPECT_FALSE(tessaroy::views::resizeHandleFromRawValue(QStringLiteral("tl")));
    EXPECT_EQ(tessaroy::views::cursorShape(ResizeHandle::bottomRight), Qt::CrossCursor);
    EXPECT_EQ(tessaroy::views::cursorShape(ResizeHandle::top), Qt::SizeVerCursor);
    EXPECT_EQ(tessaroy::views::cursorShape(ResizeHandle::left), Qt::SizeHorCursor);
}

} // namespace
