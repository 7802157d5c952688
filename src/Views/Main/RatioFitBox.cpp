/*
 * Keeps the content, the frame and the corner overlay aligned on one fitted rectangle. Resizes and
 * each setter end in place(), which recomputes that rectangle and lays the widgets out again.
 */
#include "Views/Main/RatioFitBox.h"

#include "Views/Shell/LiquidGlassMonitorFrame.h"

#include <cmath>

namespace tessaroy::views {

RatioFitBox::RatioFitBox(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 90);
    if (m_content)
        m_content->setParent(this);
}

double RatioFitBox::usableRatio(double ratio)
{
    return std::isfinite(ratio) && ratio > 0 ? ratio : 16.0 / 9.0;
}

// Tries the full width first and falls back to the full height: 400x180 at 16:9 would need a
// height of 225, so it becomes 320x180, moved right by 40.
QRect RatioFitBox::fitted(const QRect& bounds, double ratio)
{
    ratio = usableRatio(ratio);
    int width = bounds.width();
    int height = int(std::lround(width / ratio));
    if (height > bounds.height()) {
        height = bounds.height();
        width = int(std::lround(height * ratio));
    }
    return QRect(bounds.x() + (bounds.width() - width) / 2, bounds.y() + (bounds.height() - height) / 2,
        width, height);
}

void RatioFitBox::setAspectRatio(double ratio)
{
    // Storing only a usable ratio keeps the divisions in sizeHint and heightForWidth from ever
    // meeting 0.
    m_ratio = usableRatio(ratio);
    updateGeometry();
    place();
}

// Takes over the overlay and deletes a different earlier one; null just removes it.
void RatioFitBox::setCornerOverlay(QWidget* overlay)
{
    if (m_overlay && m_overlay != overlay) {
        // Hidden at once: the deletion waits for the event loop.
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    m_overlay = overlay;
    // Whoever gives the overlay keeps its visibility.
    if (m_overlay && m_overlay->parentWidget() != this)
        m_overlay->setParent(this);
    place();
}

void RatioFitBox::setMonitorFrame(const LiquidGlassMonitor& look)
{
    if (m_frame)
        m_frame->setLook(look);
    else
        m_frame = new LiquidGlassMonitorFrame(look, this);
    place();
}

QSize RatioFitBox::sizeHint() const
{
    return {640, int(std::lround(640 / m_ratio))};
}

int RatioFitBox::heightForWidth(int width) const
{
    return int(std::lround(width / m_ratio));
}

void RatioFitBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void RatioFitBox::place()
{
    const QRect area = fitted(rect(), m_ratio);
    if (m_content)
        m_content->setGeometry(area);
    if (m_frame)
        m_frame->frame(m_content, area);
    if (m_overlay) {
        const QSize size = m_overlay->sizeHint();
        m_overlay->setGeometry(area.right() - size.width() - 8, area.top() + 8, size.width(), size.height());
        // The frame covers the whole area, so the overlay is brought to the front after it.
        m_overlay->raise();
    }
}

} // namespace tessaroy::views
