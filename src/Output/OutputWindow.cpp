#include "Output/OutputWindow.h"

#include "Platform/Log/Console.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

namespace tessaroy::output {

OutputWindow::OutputWindow(QScreen& screen)
    : pixelSize_((QSizeF(screen.geometry().size()) * screen.devicePixelRatio()).toSize())
    , screen_(&screen)
    , width_(screen.geometry().width())
    , height_(screen.geometry().height())
{
    setObjectName(QStringLiteral("externalOutputWindow"));
    setSurfaceType(QSurface::RasterSurface);
    setTitle(windowTitle);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setScreen(&screen);
    setGeometry(screen.geometry());
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* removed) {
        if (removed == screen_)
            leaveScreen();
    });
    // Qt moves a window whose screen went to another one; ours must not land on the operator's.
    connect(this, &QWindow::screenChanged, this, [this](QScreen* now) {
        if (now != screen_)
            leaveScreen();
    });
    connect(this, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        const bool fullScreen = state == Qt::WindowFullScreen;
        if (fullScreen == wasFullScreen_)
            return;
        wasFullScreen_ = fullScreen;
        platform::console(fullScreen ? "🖥️ External window entered full-screen"
                                     : "🖥️ External window exited full-screen");
    });
    create();
    showFullScreen();
}

OutputWindow::~OutputWindow()
{
    closingOurselves_ = true;
}

void OutputWindow::present(QImage picture)
{
    std::lock_guard lock(paintMutex_);
    picture_ = std::move(picture);
    paint(picture_);
}

void OutputWindow::repaintIfNeeded()
{
    if (!needsRepaint_.exchange(false))
        return;
    std::lock_guard lock(paintMutex_);
    paint(picture_);
}

void OutputWindow::paint(const QImage& picture)
{
    if (paintingStopped_.load())
        return;
    const QSize size(width_.load(), height_.load());
    if (size.isEmpty())
        return;
    if (!backingStore_)
        backingStore_ = std::make_unique<QBackingStore>(this);
    if (backingStore_->size() != size)
        backingStore_->resize(size);
    const QRect area(QPoint(0, 0), size);
    backingStore_->beginPaint(area);
    {
        QPainter painter(backingStore_->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // A picture as wide as the window and at least as tall covers it all: no black under it.
        const bool covered = !picture.isNull()
            && qint64(picture.height()) * size.width() >= qint64(size.height()) * picture.width();
        if (!covered)
            painter.fillRect(area, Qt::black);
        if (!picture.isNull()) {
            QImage shown = picture;
            shown.setDevicePixelRatio(qreal(picture.width()) / qMax(1, size.width()));
            painter.drawImage(QPoint(0, 0), shown);
        }
    }
    backingStore_->endPaint();
    backingStore_->flush(area);
}

void OutputWindow::leaveScreen()
{
    if (paintingStopped_.exchange(true))
        return;
    platform::console("🖥️ External output's screen went away: output window hidden");
    // No paint is under way once the lock is held, and none starts after.
    std::lock_guard lock(paintMutex_);
    hide();
}

void OutputWindow::stopPainting()
{
    paintingStopped_.store(true);
    // Waits for a paint under way; none starts after.
    std::lock_guard lock(paintMutex_);
}

void OutputWindow::exposeEvent(QExposeEvent*)
{
    needsRepaint_.store(true);
}

void OutputWindow::resizeEvent(QResizeEvent* event)
{
    width_.store(event->size().width());
    height_.store(event->size().height());
    needsRepaint_.store(true);
    platform::console(QStringLiteral("🖥️ External window resized to: (%1, %2)")
                          .arg(event->size().width())
                          .arg(event->size().height()));
}

bool OutputWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close && !closingOurselves_) {
        // Qt destroys the platform window once the close is handled, while the render thread may be
        // painting into it.
        stopPainting();
        closedByUser.emit();
    }
    return QWindow::event(event);
}

} // namespace tessaroy::output
