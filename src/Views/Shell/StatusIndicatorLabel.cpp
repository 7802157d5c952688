#include "Views/Shell/StatusIndicatorLabel.h"

#include <QPainter>

namespace tessaroy::views {

StatusIndicatorLabel::StatusIndicatorLabel(const QString& text, StatusIndicator indicator, QWidget* parent)
    : QLabel(text, parent)
    , m_indicator(std::move(indicator))
{
    setAccessibleName(text);
}

void StatusIndicatorLabel::setIndicator(const StatusIndicator& indicator)
{
    m_indicator = indicator;
    update();
}

void StatusIndicatorLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        // The shadow falls a point below the chip: keep the chip a point inside the label.
        m_indicator.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5));
    }
    QLabel::paintEvent(event);
}

} // namespace tessaroy::views
