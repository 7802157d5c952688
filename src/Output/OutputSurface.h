// Where the output's pictures go: a borderless full-screen window on one display, or a fake in tests.
// `present` and `repaintIfNeeded` are called from the render thread, one call at a time; the rest is
// main thread only. Closing the surface from outside (the window manager) is announced once.
#pragma once

#include "Platform/Observe/Signal.h"

#include <QImage>
#include <QSize>

namespace tessaroy::output {

class OutputSurface {
public:
    virtual ~OutputSurface() = default;

    // The picture size in device pixels.
    virtual QSize pixelSize() const = 0;
    // Shows the picture from the calling thread; the newest presented is what stays on screen.
    virtual void present(QImage picture) = 0;
    // Called on render ticks that present nothing new: shows the last picture again where the
    // surface lost it (uncovered, resized).
    virtual void repaintIfNeeded() { }

    platform::Signal<> closedByUser;
};

} // namespace tessaroy::output
