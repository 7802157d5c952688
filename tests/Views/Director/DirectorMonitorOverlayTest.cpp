/*
 * Drives DirectorMonitorOverlay in two ways: as a live child widget repainted by hand-made display
 * ticks, and through direct calls to paintContent on a transparent canvas. The fixture tests go
 * the first way and count real paint events, so a state change counts there only after tick() has
 * moved hostTime on and run the event loop. The box tests go the second way, never switch the
 * overlay on and need no tick. The fitting test measures where the compositor really put the
 * subject, then looks for the box there in the overlay's drawing.
 */
#include "OverlayCanvas.h"

#include "Director/AIEngineerState.h"
#include "Production/LayerCompositor.h"
#include "Support/EventLoop.h"
#include "Video/DisplayLinkHub.h"
#include "Video/fake/ManualDisplayTickSource.h"
#include "Views/Director/Overlay/DirectorMonitorOverlay.h"
#include "Views/Director/Overlay/ProgramDirectorOverlay.h"
#include "Views/Style/TahoeDesign.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tessaroy::views {
namespace {

// Counts the paints of the widget it watches.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    // Returning false passes the event on, so the watched widget still paints as it would without
    // the counter.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Member order matters: the overlay is built from monitor and displayLink, so both come before it
// and outlive it. Being destroyed first, it also leaves its parent's child list before monitor,
// which would otherwise delete a child that is not on the heap.
class DirectorMonitorOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitor.resize(320, 180);
        monitor.show();
        overlay.installEventFilter(&counter);
        overlay.setState(&state);
    }

    // One display tick, then the event loop until the repaint it asked for has run.
    void tick()
    {
        // About a sixtieth of a second in nanoseconds, so the first tick is at 1,016,666,667 and
        // time never runs backwards between ticks.
        hostTime += 16'666'667;
        ticks->tick(hostTime);
        test::spinFor(30ms);
    }

    // Owned by displayLink through the unique_ptr below; this plain pointer only lets tick() reach
    // it. It must stay declared before displayLink, whose initialiser reads it.
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub displayLink {std::unique_ptr<video::DisplayTickSource>(ticks)};
    std::uint64_t hostTime = 1'000'000'000;
    QWidget monitor;
    director::AIEngineerState state;
    DirectorMonitorOverlay overlay {&monitor, [this] { return QRect(40, 0, 240, 180); }, displayLink};
    PaintCounter counter;
};

TEST_F(DirectorMonitorOverlayTest, CoversThePictureLetsTheMouseThroughAndFollowsTheToggle)
{
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(displayLink.clientCount(), 0u);
    overlay.setOn(true);
    ASSERT_TRUE(test::spinUntil([&] { return overlay.geometry() == QRect(40, 0, 240, 180); }, 10s));
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(displayLink.clientCount(), 1u);
    // The grid over the picture: the vertical third of 240 at x 40 + 80 in the monitor.
    const QImage shown = monitor.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Row 20 is well above the horizontal third at 60, and x 100 is only 60 into the picture, so
    // of the two pixels just the one at x 120 lies on a grid line.
    EXPECT_NE(shown.pixelColor(120, 20), shown.pixelColor(100, 20));
    overlay.setOn(false);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(displayLink.clientCount(), 0u);
}

TEST_F(DirectorMonitorOverlayTest, StateChangesRepaintOnceOnTheNextDisplayTick)
{
    overlay.setOn(true);
    tick();
    ASSERT_TRUE(test::spinUntil([&] { return counter.paints > 0; }, 10s));
    // Taken after the first paint has arrived, so that the paints caused by switching on are not
    // counted as answers to the state changes.
    const int before = counter.paints;
    for (int change = 0; change < 5; ++change)
        state.totalDecisions = change;
    test::spinFor(30ms);
    EXPECT_EQ(counter.paints, before) << "nothing is drawn between ticks";
    tick();
    ASSERT_TRUE(test::spinUntil([&] { return counter.paints > before; }, 10s));
    EXPECT_EQ(counter.paints, before + 1);
    tick();
    EXPECT_EQ(counter.paints, before + 1) << "a tick without a change draws nothing";
}

// A black camera picture with a white subject over the part `subject` of it (top-left origin).
platform::SharedTexture cameraPicture(QSize size, QRectF subject)
{
    platform::SharedTexture picture
        = *platform::Texture::make({size.width(), size.height(), platform::PixelFormat::bgra8Unorm,
            platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "camera"});
    // The casts cut off fractions. For a 320 by 240 camera and the subject used below this gives x
    // 80, y 72, 80 wide and 96 high, so pixels 80..159 by 72..167 turn white.
    const QRect white(int(subject.x() * size.width()), int(subject.y() * size.height()),
        int(subject.width() * size.width()), int(subject.height() * size.height()));
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(picture->mutableRow(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = white.contains(x, y) ? 0xffffffffu : 0xff000000u;
    }
    return picture;
}

// Where the composed program shows white.
QRect whiteArea(const platform::Texture& program)
{
    // Starts as a null rectangle, which a union ignores, so the result is the tight bounds of the
    // white pixels and stays empty if there are none. Blended edge pixels count only when brighter
    // than 128.
    QRect area;
    for (int y = 0; y < program.height(); ++y)
        for (int x = 0; x < program.width(); ++x)
            if ((reinterpret_cast<const std::uint32_t*>(program.row(y))[x] & 0xff) > 128)
                area |= QRect(x, y, 1, 1);
    return area;
}

bool colourNear(const QImage& canvas, int x, int y, QColor colour)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (test::isColour(canvas, x + dx, y + dy, colour))
                return true;
    return false;
}

TEST(ProgramDirectorOverlayBoxes, LandOnTheSubjectOfTheCameraPictureAsTheCompositorFitsIt)
{
    const QSize programCanvas(640, 360);
    // Fractions of the camera picture, not of the program. The 320 by 240 camera fits into 640 by
    // 360 as 480 by 360 with 80 wide bars, so the subject spans x 80 + 120 = 200 to 320 there.
    // Scaling by the whole program would wrongly start it at 160.
    const QRectF subjectInPicture(0.25, 0.3, 0.25, 0.4);
    const struct {
        const char* name;
        QSize camera;
    } cases[] = {
        {"4:3 camera, pillarboxed", {320, 240}},
        {"9:16 camera, pillarboxed", {180, 320}},
        {"21:9 camera, letterboxed", {420, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SharedTexture program = *platform::Texture::make(
            {programCanvas.width(), programCanvas.height(), platform::PixelFormat::bgra8Unorm,
                platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite, "program"});
        production::LayerCompositor compositor(production::LayerCompositor::oneCore());
        // The temporary camera texture lives until the end of this full expression, so the raw
        // pointer from get() is valid throughout the call.
        ASSERT_TRUE(compositor.compose(cameraPicture(c.camera, subjectInPicture).get(), {}, *program));
        const QRect subjectOnProgram = whiteArea(*program);
        ASSERT_FALSE(subjectOnProgram.isEmpty());

        QWidget monitor;
        director::AIEngineerState state;
        director::Subject subject;
        subject.label = QStringLiteral("Person");
        subject.sourceID = QStringLiteral("cam1");
        subject.confidence = 0.9f;
        // The director's boxes have their origin at the bottom left.
        subject.boundingBox = {subjectInPicture.x(), 1 - subjectInPicture.bottom(), subjectInPicture.width(),
            subjectInPicture.height()};
        state.subjects = {subject};
        DirectorMonitorOverlay overlay(
            &monitor, [&] { return QRect({}, programCanvas); }, video::DisplayLinkHub::shared(),
            [&](QSizeF shown) {
                return ProgramDirectorOverlay::sourcePictureArea(c.camera, programCanvas, shown);
            });
        overlay.setState(&state);
        overlay.setSourceID(QStringLiteral("cam1"));
        const QImage drawn = test::paintedCanvas(
            programCanvas, [&](QPainter& painter) { overlay.paintContent(painter, programCanvas); });

        const QColor green = TahoeDesign::SystemColors::green;
        // QRect's right() and bottom() name the last pixel inside, so the probes below sit on the
        // subject's outermost white pixels, with one pixel of slack from colourNear.
        const QPoint centre = subjectOnProgram.center();
        EXPECT_TRUE(colourNear(drawn, subjectOnProgram.left(), centre.y(), green)) << "left edge";
        EXPECT_TRUE(colourNear(drawn, subjectOnProgram.right(), centre.y(), green)) << "right edge";
        EXPECT_TRUE(colourNear(drawn, centre.x(), subjectOnProgram.bottom(), green)) << "bottom edge";
        EXPECT_TRUE(colourNear(drawn, subjectOnProgram.right() - 4, subjectOnProgram.top(), green))
            << "top edge";
        EXPECT_FALSE(test::isColour(drawn, centre.x(), centre.y(), green)) << "the box is not filled";
    }
}

TEST(ProgramDirectorOverlayBoxes, OnlyThoseOfAFrameShortlyBeforeThePictureShownAreDrawn)
{
    const QSize canvas(200, 100);
    constexpr std::uint64_t shownAt = 10'000'000'000;
    QWidget monitor;
    director::AIEngineerState state;
    QList<director::Subject> subjects;
    // A box on the left from the frame before the picture shown, one on the right from a second earlier.
    for (const auto& [box, frameTime] : {std::pair(QRectF(0.1, 0.2, 0.3, 0.6), shownAt - 100'000'000),
             std::pair(QRectF(0.6, 0.2, 0.3, 0.6), shownAt - 1'000'000'000)}) {
        director::Subject subject;
        subject.label = QStringLiteral("Person");
        subject.sourceID = QStringLiteral("cam1");
        subject.confidence = 0.9f;
        subject.boundingBox = box;
        subject.frameHostTime = frameTime;
        subjects.append(subject);
    }
    state.subjects = subjects;
    // The empty fourth argument gives no picture area, so boxes map onto the whole canvas: x 0.1
    // and 0.6 of 200 put the left edges at 20 and 120, the two columns probed below. The last
    // argument supplies the time of the picture shown.
    DirectorMonitorOverlay overlay(
        &monitor, [&] { return QRect({}, canvas); }, video::DisplayLinkHub::shared(), {},
        [&] { return std::optional(shownAt); });
    overlay.setState(&state);
    overlay.setSourceID(QStringLiteral("cam1"));
    const QImage drawn
        = test::paintedCanvas(canvas, [&](QPainter& painter) { overlay.paintContent(painter, canvas); });
    const QColor green = TahoeDesign::SystemColors::green;
    EXPECT_TRUE(colourNear(drawn, 20, 50, green));
    EXPECT_FALSE(colourNear(drawn, 120, 50, green)) << "the older box is not drawn over the newer picture";
}

} // namespace
} // namespace tessaroy::views
