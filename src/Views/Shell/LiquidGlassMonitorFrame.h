// The monitor frame laid over a picture widget: the glow and the outline of a LiquidGlassMonitor,
// with the picture's corners rounded to its shape. Clicks pass through it to the picture. The frame
// covers only the band along its edges that the outline reaches, drawn once per size and look, so a
// picture that changes every frame repaints the outline only where it meets it, as a copy. Owned by
// the widget that holds the picture; main thread only.
#pragma once

#include "Views/Controls/PaintedPicture.h"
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
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void coverOutlineBand();

    LiquidGlassMonitor m_look;
    // The glow and the outline at the frame's size, remade when the size or the look changes.
    PaintedPicture m_outline;
};

} // namespace tessaroy::views
