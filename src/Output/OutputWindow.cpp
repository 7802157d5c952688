#include "Output/OutputWindow.h"

#include "Platform/Runtime/MainThread.h"

#include <QPainter>
#include <QScreen>

namespace tessaroy::output {

OutputWindow::OutputWindow(QScreen& screen)
    : pixelSize_((QSizeF(screen.geometry().size()) * screen.devicePixelRatio()).toSize())
{
    setObjectName(QStringLiteral("externalOutputWindow"));
    setTitle(windowTitle);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setScreen(&screen);
    setGeometry(screen.geometry());
    showFullScreen();
}

OutputWindow::~OutputWindow()
{
    closingOurselves_ = true;
}

void OutputWindow::present(QImage picture)
{
    {
        std::lock_guard lock(pictureMutex_);
        picture_ = std::move(picture);
    }
    // One repaint waits on the main loop at most, whatever the render thread's rate.
    if (!repaintPosted_.exchange(true))
        platform::MainThread::post(this, [this] {
            repaintPosted_.store(false);
            update();
        });
}

void OutputWindow::paintEvent(QPaintEvent*)
{
    QImage picture;
    {
        std::lock_guard lock(pictureMutex_);
        picture = picture_;
    }
    QPainter painter(this);
    if (picture.isNull()) {
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        return;
    }
    picture.setDevicePixelRatio(devicePixelRatio());
    painter.drawImage(QPoint(0, 0), picture);
}

bool OutputWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close && !closingOurselves_)
        closedByUser.emit();
    return QRasterWindow::event(event);
}

} // namespace tessaroy::output
