/*
 * Keeps a transparent child widget over a picture and draws only the outline there. Two masks do
 * the work: one cuts the picture to the rounded shape, the other cuts the frame down to the band
 * the outline touches. A resize of the picture arrives through the event filter and runs frame(),
 * whose new geometry leads to resizeEvent() and a new band. A new look drops the cached outline
 * and recomputes the band directly, since no resize follows it.
 */
#include "Views/Shell/LiquidGlassMonitorFrame.h"

#include "Views/Controls/RegionImageDraw.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace tessaroy::views {

LiquidGlassMonitorFrame::LiquidGlassMonitorFrame(LiquidGlassMonitor look, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    setObjectName(QStringLiteral("monitorFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

LiquidGlassMonitorFrame* LiquidGlassMonitorFrame::over(QWidget* picture, LiquidGlassMonitor look)
{
    auto* frame = new LiquidGlassMonitorFrame(std::move(look), picture);
    // The filter is what makes the frame follow the picture, because a child widget is not resized
    // along with its parent by itself.
    picture->installEventFilter(frame);
    frame->frame(picture, picture->rect());
    return frame;
}

bool LiquidGlassMonitorFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        auto* picture = static_cast<QWidget*>(watched);
        frame(picture, picture->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void LiquidGlassMonitorFrame::setLook(const LiquidGlassMonitor& look)
{
    m_look = look;
    // The size may be unchanged, so the cached image has to be dropped by hand or the old look
    // would stay on screen.
    m_outline.forget();
    coverOutlineBand();
    update();
}

void LiquidGlassMonitorFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    coverOutlineBand();
}

void LiquidGlassMonitorFrame::coverOutlineBand()
{
    // A pixel more than the stroke's reach for its antialiased edge; the corners bend in by their radius.
    const int edge = int(std::ceil(m_look.borderWidth() / 2 + m_look.outlineSpread())) + 1;
    // An active look with a glow gives edge = ceil(1 + 5) + 1 = 7; with a corner radius of 10 the
    // corner squares are then 17 wide.
    const int corner = edge + int(std::ceil(m_look.cornerRadius));
    const QRect whole = rect();
    QRegion band = QRegion(whole).subtracted(QRegion(whole.adjusted(edge, edge, -edge, -edge)));
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 when a square is
    // placed against those sides.
    for (const QPoint& at : {whole.topLeft(), QPoint(whole.right() - corner + 1, whole.top()),
             QPoint(whole.left(), whole.bottom() - corner + 1),
             QPoint(whole.right() - corner + 1, whole.bottom() - corner + 1)})
        band += QRect(at, QSize(corner, corner));
    // On a frame smaller than a corner square, the squares stick out past it; the intersection
    // trims them.
    setMask(band.intersected(whole));
}

void LiquidGlassMonitorFrame::frame(QWidget* picture, const QRect& area)
{
    setGeometry(area);
    raise();
    // The frame itself is already placed by now; an empty area leaves the picture's earlier mask
    // alone.
    if (!picture || area.isEmpty())
        return;
    QPainterPath shape;
    shape.addRoundedRect(
        QRectF(QPointF(0, 0), QSizeF(area.size())), m_look.cornerRadius, m_look.cornerRadius);
    // A mask works in whole pixels, so the picture's cut corners are stepped; the antialiased
    // outline is drawn over that edge.
    picture->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void LiquidGlassMonitorFrame::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& outline = m_outline.of(*this, [this](QPainter& canvas, const QRectF& bounds) {
        // The outline's stroke lies whole inside the frame: half of it would fall outside the picture.
        const double inset = m_look.borderWidth() / 2;
        m_look.paintOutline(canvas, bounds.adjusted(inset, inset, -inset, -inset));
    });
    // Only the exposed part is copied from the cached image, which keeps the cost low when the
    // picture below repaints often.
    drawImageOverRegion(painter, event->region(), QRectF(rect()), outline);
}

} // namespace tessaroy::views
