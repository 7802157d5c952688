// Picks one colour anywhere on the screen, as the eyedroppers of the keyers do. The result reaches the
// completion once, on the main thread: a colour in sRGB, none when the user cancelled, or an error. A
// completion whose context object is gone is not called. Interface; the system's sampler is
// `SystemScreenColorSampler`, tests use a fake. Main thread only.
#pragma once

#include "Platform/Ui/ScreenColorSamplerError.h"

#include <QColor>
#include <QObject>

#include <expected>
#include <functional>
#include <optional>

namespace tessaroy::platform {

class ScreenColorSampler {
public:
    using Result = std::expected<std::optional<QColor>, ScreenColorSamplerError>;
    using Completion = std::function<void(Result)>;

    virtual ~ScreenColorSampler() = default;

    // False when picking cannot work here at all; the eyedroppers are then shown unavailable.
    virtual bool isAvailable() const = 0;
    virtual void pickColor(QObject* context, Completion completion) = 0;
};

} // namespace tessaroy::platform
