// Holds one widget at the largest size of a given width-to-height ratio that fits inside the box,
// centred; a ratio that is not finite or not above 0 counts as 16:9. Extra widgets added as
// overlays are laid over the fitted area's top-trailing corner; a monitor frame, when given, over the
// whole fitted area. Main thread only.
#pragma once

#include "Views/Shell/LiquidGlassMonitor.h"

#include <QPointer>
#include <QWidget>

namespace tessaroy::views {

class LiquidGlassMonitorFrame;

class RatioFitBox : public QWidget {
    Q_OBJECT
public:
    explicit RatioFitBox(QWidget* content, QWidget* parent = nullptr);

    void setAspectRatio(double ratio);
    double aspectRatio() const { return m_ratio; }
    // A ratio to use: `ratio` when finite and above 0, else 16/9.
    static double usableRatio(double ratio);
    // The fitted area for `bounds`.
    static QRect fitted(const QRect& bounds, double ratio);

    void setCornerOverlay(QWidget* overlay);
    void setMonitorFrame(const LiquidGlassMonitor& look);
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_overlay;
    LiquidGlassMonitorFrame* m_frame = nullptr;
    double m_ratio = 16.0 / 9.0;
};

} // namespace tessaroy::views
