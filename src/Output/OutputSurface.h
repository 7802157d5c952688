// Where the output's pictures go: a borderless full-screen window on one display, or a fake in tests.
// `present` takes pictures from the render thread (the newest replaces one not shown yet); the rest is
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
    // Any thread.
    virtual void present(QImage picture) = 0;

    platform::Signal<> closedByUser;
};

} // namespace tessaroy::output
