// The output's borderless full-screen window "Tessaroy LED Output" on one screen. It is painted from
// the thread that presents to it (the output's render clock), into its own backing store, and never
// waits on the main thread: a busy interface cannot hold a picture back. Each presented picture is
// drawn 1:1 at once, so the newest always wins. When the window is uncovered or resized the render
// thread paints the last picture again at its next tick. When its screen goes away it hides at once,
// so it never covers the operator's screen while the display manager lets the change settle.
// Closing it from outside (the window manager) stops its painting before Qt takes the platform window
// down, and is announced through `closedByUser`; it paints nothing after either.
// Made, shown and released on the main thread (after the render thread has stopped); `present` and
// `repaintIfNeeded` from one other thread at a time.
#pragma once

#include "Output/OutputSurface.h"

#include <QImage>
#include <QPointer>
#include <QWindow>

#include <atomic>
#include <memory>
#include <mutex>

class QBackingStore;
class QScreen;

namespace tessaroy::output {

class OutputWindow final : public QWindow, public OutputSurface {
    Q_OBJECT
public:
    static inline const QString windowTitle = QStringLiteral("Tessaroy LED Output");

    explicit OutputWindow(QScreen& screen);
    ~OutputWindow() override;

    QSize pixelSize() const override { return pixelSize_; }
    void present(QImage picture) override;
    void repaintIfNeeded() override;

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paint(const QImage& picture);
    void leaveScreen();
    void stopPainting();

    const QSize pixelSize_;
    QPointer<QScreen> screen_;
    std::atomic<bool> needsRepaint_ {false};
    // Its screen went or it was closed from outside.
    std::atomic<bool> paintingStopped_ {false};
    // The window's size in its own units, for the painting thread.
    std::atomic<int> width_;
    std::atomic<int> height_;
    bool closingOurselves_ = false;
    bool wasFullScreen_ = false;

    // Painting thread only, under the mutex (which the main thread takes to hide the window).
    std::mutex paintMutex_;
    std::unique_ptr<QBackingStore> backingStore_;
    QImage picture_;
};

} // namespace tessaroy::output
