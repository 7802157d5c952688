/*
 * Takes a still picture of one screen, shows it in a window over that screen and reads the chosen
 * colour from the stored image, not from the live screen. A mouse press or Escape leads to finish,
 * which gives up the keyboard and closes the window before reporting.
 */
#include "Platform/Ui/x11/ScreenGrabColorPicker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace tessaroy::platform {

void ScreenGrabColorPicker::start(ScreenColorSampler::Completion completion)
{
    // Only the screen under the cursor is covered; the primary one stands in when the cursor is on
    // none.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Grabbed before the picker is shown, so that its own window is not in the picture.
    const QPixmap grab = screen ? screen->grabWindow(0) : QPixmap();
    if (grab.isNull()) {
        completion(std::unexpected(ScreenColorSamplerError::unavailable));
        return;
    }
    auto* picker = new ScreenGrabColorPicker(grab.toImage(), screen->geometry(), std::move(completion));
    picker->show();
    picker->activateWindow();
    // The window bypasses the window manager, which therefore gives it no focus; without the grab,
    // Escape might not reach it.
    picker->grabKeyboard();
}

ScreenGrabColorPicker::ScreenGrabColorPicker(
    QImage grab, QRect geometry, ScreenColorSampler::Completion completion)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint)
    , grab_(std::move(grab))
    , completion_(std::move(completion))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    setGeometry(geometry);
}

void ScreenGrabColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Stretches the grab over the whole window, which is the mapping that mousePressEvent
    // reverses.
    painter.drawImage(rect(), grab_);
}

void ScreenGrabColorPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        finish(std::optional<QColor>());
        return;
    }
    // The grab is in device pixels; the window in logical ones.
    const QPointF scale(
        double(grab_.width()) / std::max(1, width()), double(grab_.height()) / std::max(1, height()));
    // With a grab 3840 wide in a window 1920 wide the scale is 2, so a press at x 100.5 reads
    // column 201.
    const QPoint pixel(int(event->position().x() * scale.x()), int(event->position().y() * scale.y()));
    if (!grab_.valid(pixel)) {
        finish(std::optional<QColor>());
        return;
    }
    finish(std::optional<QColor>(grab_.pixelColor(pixel).toRgb()));
}

void ScreenGrabColorPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        finish(std::optional<QColor>());
}

void ScreenGrabColorPicker::finish(ScreenColorSampler::Result result)
{
    releaseKeyboard();
    // Taken out of the widget first, because close also schedules its deletion through
    // WA_DeleteOnClose.
    auto completion = std::move(completion_);
    close();
    if (completion)
        completion(std::move(result));
}

} // namespace tessaroy::platform
