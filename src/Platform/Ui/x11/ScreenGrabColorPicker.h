// The X11 eyedropper: a frameless full-screen window showing a grab of the screen under a cross-hair;
// a click reports the colour of the pixel under it, Escape or a right click cancels. The window deletes
// itself once it has reported. Main thread only.
#pragma once

#include "Platform/Ui/ScreenColorSampler.h"

#include <QImage>
#include <QWidget>

namespace tessaroy::platform {

class ScreenGrabColorPicker final : public QWidget {
    Q_OBJECT
public:
    // Reports `unavailable` at once when the screen cannot be grabbed.
    static void start(ScreenColorSampler::Completion completion);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScreenGrabColorPicker(QImage grab, QRect geometry, ScreenColorSampler::Completion completion);
    void finish(ScreenColorSampler::Result result);

    QImage grab_;
    ScreenColorSampler::Completion completion_;
};

} // namespace tessaroy::platform
