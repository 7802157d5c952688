#include "Views/Shell/LiquidGlassMonitorFrame.h"

#include <QEvent>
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
    update();
}

void LiquidGlassMonitorFrame::frame(QWidget* picture, const QRect& area)
{
    setGeometry(area);
    raise();
    if (!picture || area.isEmpty())
        return;
    QPainterPath shape;
    shape.addRoundedRect(
        QRectF(QPointF(0, 0), QSizeF(area.size())), m_look.cornerRadius, m_look.cornerRadius);
    picture->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void LiquidGlassMonitorFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The outline's stroke lies whole inside the frame: half of it would fall outside the picture.
    const double inset = m_look.borderWidth() / 2;
    m_look.paintOutline(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

} // namespace tessaroy::views
