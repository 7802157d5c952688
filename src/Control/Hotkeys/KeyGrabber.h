// System-wide key combinations taken before any application sees them, and their presses reported.
// The real one grabs keys on the X server; tests press keys on a fake. Main thread only.
#pragma once

#include "Control/Hotkeys/KeyCombination.h"

#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace tessaroy::control {

class KeyGrabber {
public:
    virtual ~KeyGrabber() = default;

    // Why no key can be grabbed here; none when keys can be.
    virtual std::optional<QString> unavailableReason() const = 0;
    // Why the combination could not be taken, when it could not.
    virtual std::expected<void, QString> grab(KeyCombination combination) = 0;
    virtual void ungrabAll() = 0;

    // Called with each press of a grabbed combination; the press reaches no application.
    std::function<void(KeyCombination)> pressed;
};

} // namespace tessaroy::control
