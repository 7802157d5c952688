// The monitor frame laid over a picture widget: the glow and the outline of a LiquidGlassMonitor,
// with the picture's corners rounded to its shape. Clicks pass through it to the picture. Owned by
// the widget that holds the picture; main thread only.
#pragma once

#include "Views/Shell/LiquidGlassMonitor.h"

#include <QPointer>
#include <QWidget>

namespace tessaroy::views {

class LiquidGlassMonitorFrame final : public QWidget {
    Q_OBJECT
public:
    LiquidGlassMonitorFrame(LiquidGlassMonitor look, QWidget* parent);
    // A frame that lies over the whole of `picture`, as its child, and follows its size.
    static LiquidGlassMonitorFrame* over(QWidget* picture, LiquidGlassMonitor look);

    const LiquidGlassMonitor& look() const { return m_look; }
    void setLook(const LiquidGlassMonitor& look);
    // Lays the frame over `area` of its parent and rounds `picture` to it.
    void frame(QWidget* picture, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LiquidGlassMonitor m_look;
};

} // namespace tessaroy::views
