/*
 * Drives the output canvas with mouse events and checks how drags and hovers turn into a mapping.
 * The canvas is 400 by 300 points, so a distance in points becomes a fraction by dividing by those
 * sides. A press decides between moving the box and resizing it by a handle. A move is held in the
 * canvas until the release, and the manager then fits the result to its limits. Tests place a
 * known box first, since each expected value is worked out from it.
 */
#include "Views/OutputMapping/InteractiveOutputCanvas.h"

#include "OutputMappingEditorFixture.h"

#include <QApplication>
#include <QMouseEvent>

using tessaroy::output::OutputMapping;
using tessaroy::views::InteractiveOutputCanvas;
using Handle = InteractiveOutputCanvas::ResizeHandle;

namespace {

// The tests rely on place leaving the posted counter alone, so the count reflects the mouse events
// that follow.
class InteractiveOutputCanvasTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    InteractiveOutputCanvasTest()
        : canvas(*manager)
    {
        canvas.resize(400, 300);
        canvas.show();
        // In canvas points this box runs from (100, 75) to (300, 225), with its centre at (200,
        // 150).
        place(QPointF(0.25, 0.25), QSizeF(0.5, 0.5));
    }

    // Replaces the whole mapping, so a test or table row starts from exactly these values whatever
    // the previous drag left behind. The lock is off unless asked for.
    void place(QPointF position, QSizeF size, double scale = 1, bool locked = false, float rotation = 0)
    {
        OutputMapping mapping(position, size, rotation, scale);
        mapping.aspectRatioLocked = locked;
        manager->updateMapping(mapping);
    }
    void send(QEvent::Type type, QPointF point, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // Left is always the button named as the cause, while buttons says what is held down. Pass
        // Qt::NoButton for a release or a plain hover.
        QMouseEvent event(type, point, canvas.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    }
    void drag(QPointF from, QPointF by)
    {
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, from + by);
        send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    // Works from the mapping as it is now, so ask again after each drag. The result of anchorPoint
    // is dereferenced without a check, so the handle must be one that has a point.
    QPointF anchor(Handle handle) const
    {
        return *InteractiveOutputCanvas::anchorPoint(
            handle, InteractiveOutputCanvas::mappingRectInCanvas(manager->currentMapping, canvas.size()));
    }

    InteractiveOutputCanvas canvas;
};

TEST_F(InteractiveOutputCanvasTest, KeepsTheManagersCanvasSizeAtItsOwn)
{
    // Written once it is on screen.
    EXPECT_EQ(manager->canvasSize.get(), QSizeF(400, 300));
    int writes = 0;
    auto counted = manager->canvasSize.didChange.connect(&canvas, [&writes](const QSizeF&) { ++writes; });
    // Resizing to the present size must not write the same value again; a real change writes once.
    canvas.resize(400, 300);
    EXPECT_EQ(writes, 0);
    canvas.resize(500, 300);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(manager->canvasSize.get(), QSizeF(500, 300));
}

TEST_F(InteractiveOutputCanvasTest, ABoxDragMovesOnlyTheDrawnBoxUntilItEnds)
{
    const QPointF centre(200, 150);
    send(QEvent::MouseButtonPress, centre);
    // Nine points are not enough to begin a drag, so a slightly unsteady click does not move the
    // box.
    send(QEvent::MouseMove, centre + QPointF(9, 0));
    EXPECT_FALSE(canvas.isDragging());
    EXPECT_TRUE(canvas.showsHandles());
    send(QEvent::MouseMove, centre + QPointF(40, 30));
    EXPECT_TRUE(canvas.isDragging());
    EXPECT_TRUE(manager->isDragging);
    EXPECT_FALSE(canvas.showsHandles());
    // The first 9 points are not lost once the drag begins. The box moves by the whole distance
    // from the press: 100 + 40 and 75 + 30.
    EXPECT_EQ(canvas.drawnBox().topLeft(), QPointF(140, 105));
    // The manager already knows that a drag is on, but no new mapping is posted until the release,
    // and then just one.
    EXPECT_EQ(posted, 0);
    send(QEvent::MouseButtonRelease, centre + QPointF(40, 30), Qt::NoButton);
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(manager->isDragging);
    EXPECT_TRUE(canvas.showsHandles());
    EXPECT_EQ(canvas.dragOffset(), QSizeF());
    // 0.25 + 40 / 400 and 0.25 + 30 / 300 both give 0.35.
    EXPECT_NEAR(manager->currentMapping->position.x(), 0.35, 1e-9);
    EXPECT_NEAR(manager->currentMapping->position.y(), 0.35, 1e-9);

    // Past an edge the position handed over is 1 or 0, which the manager fits to the box.
    drag(centre, QPointF(1000, -1000));
    // A box half the canvas wide can start no further right than 1 - 0.5, so the 1 handed over
    // becomes 0.5.
    EXPECT_NEAR(manager->currentMapping->position.x(), 0.5, 1e-9);
    EXPECT_EQ(manager->currentMapping->position.y(), 0);
}

TEST_F(InteractiveOutputCanvasTest, HandleDragsResizeFromTheStartingValues)
{
    // A resize adds the dragged fraction to the size and then keeps the centre. In the scale 2
    // row, 10 / 400 adds 0.025 to the width without being halved. The drawn box is 0.5 wide with
    // its centre at 0.1 + 0.25 = 0.35; at the new drawn width of 0.55 it starts at 0.35 - 0.275 =
    // 0.075. In the locked corner row, the height reaches 0.25 + 30 / 300 = 0.35 and the width
    // follows at twice that, 0.7.
    const struct {
        const char* what;
        QPointF position;
        QSizeF size;
        double scale;
        bool locked;
        Handle handle;
        QPointF by;
        QPointF expectedPosition;
        QSizeF expectedSize;
    } cases[] = {
        {"bottom right far inwards", {0.25, 0.25}, {0.5, 0.5}, 1, false, Handle::bottomRight, {-400, -300},
            {0.475, 0.475}, {0.05, 0.05}},
        {"top left to the left edge and on", {0.2, 0.25}, {0.5, 0.5}, 1, false, Handle::topLeft, {-160, 0},
            {0, 0.25}, {0.9, 0.5}},
        {"right at scale 2 works before scale", {0.1, 0.1}, {0.25, 0.25}, 2, false, Handle::right, {10, 0},
            {0.075, 0.1}, {0.275, 0.25}},
        // The manager keeps the box's centre as it takes the size.
        {"locked corner, equal steps: width follows", {0.1, 0.1}, {0.5, 0.25}, 1, true, Handle::bottomRight,
            {40, 30}, {0, 0.05}, {0.7, 0.35}},
        {"locked side: height follows", {0.1, 0.1}, {0.5, 0.25}, 1, true, Handle::right, {40, 0},
            {0.05, 0.075}, {0.6, 0.3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.position, c.size, c.scale, c.locked);
        // Taken after the box is placed and before the drag, because the handle moves along with
        // the box.
        const QPointF from = anchor(c.handle);
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, from + c.by);
        EXPECT_TRUE(canvas.isResizing());
        EXPECT_TRUE(manager->isResizing);
        // Handles stay in view during a resize, unlike during a move, when they are hidden.
        EXPECT_TRUE(canvas.showsHandles());
        send(QEvent::MouseButtonRelease, from + c.by, Qt::NoButton);
        EXPECT_FALSE(manager->isResizing);
        const OutputMapping& result = manager->currentMapping;
        EXPECT_NEAR(result.size.width(), c.expectedSize.width(), 1e-9);
        EXPECT_NEAR(result.size.height(), c.expectedSize.height(), 1e-9);
        EXPECT_NEAR(result.position.x(), c.expectedPosition.x(), 1e-9);
        EXPECT_NEAR(result.position.y(), c.expectedPosition.y(), 1e-9);
    }
}

TEST_F(InteractiveOutputCanvasTest, GuidesShowWhereTheBoxLinesUpStrictlyWithinTheThreshold)
{
    manager->snapThreshold = 10;
    const QLineF centreLine(200, 0, 200, 300);
    // A box 100 points wide whose centre is 9.5, then 10 points left of the canvas's centre.
    place(QPointF(140.5 / 400, 0.3), QSizeF(0.25, 0.25));
    // The box's centre is at 140.5 + 50 = 190.5, which is 9.5 from 200 and inside the threshold of
    // 10.
    EXPECT_TRUE(canvas.guidelines(canvas.size()).contains(centreLine));
    place(QPointF(140.0 / 400, 0.3), QSizeF(0.25, 0.25));
    // At 190 the distance is exactly 10, and a distance equal to the threshold does not count.
    EXPECT_FALSE(canvas.guidelines(canvas.size()).contains(centreLine));
    place(QPointF(0, 0), QSizeF(1, 1));
    // A box filling the canvas lines up everywhere. The lists are compared in order: the two
    // centre lines, then left, right, top and bottom.
    EXPECT_EQ(canvas.guidelines(canvas.size()),
        QList<QLineF>({centreLine, QLineF(0, 150, 400, 150), QLineF(0, 0, 0, 300), QLineF(400, 0, 400, 300),
            QLineF(0, 0, 400, 0), QLineF(0, 300, 400, 300)}));
}

TEST_F(InteractiveOutputCanvasTest, ATurnedBoxKeepsItsHandlesOnTheUnturnedRectangle)
{
    // 200 by 75 points about (200, 150), turned upright.
    place(QPointF(0.25, 0.375), QSizeF(0.5, 0.25), 1, false, 90);
    // Upright, the box covers x from 162.5 to 237.5 and y from 50 to 250, while the unturned
    // rectangle covers 100 to 300 and 112.5 to 187.5. The two press points below each lie in just
    // one of them and away from the handles.
    EXPECT_EQ(anchor(Handle::topLeft), QPointF(100, 112.5));
    // Inside the unturned box but outside the turned one: no move starts.
    drag(QPointF(120, 140), QPointF(30, 0));
    EXPECT_EQ(posted, 0);
    // On the turned box, above the unturned one: it moves.
    drag(QPointF(200, 90), QPointF(40, 0));
    EXPECT_EQ(posted, 1);
    // A handle of the unturned rectangle still resizes.
    drag(anchor(Handle::right), QPointF(40, 0));
    // The width grows by 40 / 400, from 0.5 to 0.6, so the drag is measured along the canvas and
    // not along the turned box.
    EXPECT_NEAR(manager->currentMapping->size.width(), 0.6, 1e-9);
}

TEST_F(InteractiveOutputCanvasTest, HandlesShowTheirCursorsAndLeavingKeepsIt)
{
    const std::pair<Handle, Qt::CursorShape> cursors[] = {{Handle::none, Qt::ArrowCursor},
        {Handle::topLeft, Qt::SizeFDiagCursor}, {Handle::bottomRight, Qt::SizeFDiagCursor},
        {Handle::topRight, Qt::SizeBDiagCursor}, {Handle::bottomLeft, Qt::SizeBDiagCursor},
        {Handle::top, Qt::SizeVerCursor}, {Handle::bottom, Qt::SizeVerCursor},
        {Handle::left, Qt::SizeHorCursor}, {Handle::right, Qt::SizeHorCursor}};
    for (const auto& [handle, shape] : cursors)
        EXPECT_EQ(InteractiveOutputCanvas::cursorForHandle(handle), shape);

    // With no button held this is a hover, which changes the cursor without starting a resize.
    send(QEvent::MouseMove, anchor(Handle::top), Qt::NoButton);
    EXPECT_EQ(canvas.cursor().shape(), Qt::SizeVerCursor);
    send(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton);
    // (5, 5) is clear of the box and its handles, yet the cursor stays as the last handle set it.
    EXPECT_EQ(canvas.cursor().shape(), Qt::SizeVerCursor);
}

} // namespace
