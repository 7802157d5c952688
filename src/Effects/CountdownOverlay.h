// A countdown item of the overlay list: identity and its length in whole seconds (stored as given, also
// zero or negative). Plain value type.
#pragma once

#include <QUuid>

namespace tessaroy::effects {

struct CountdownOverlay {
    QUuid id;
    int duration = 0;

    bool operator==(const CountdownOverlay&) const = default;
};

} // namespace tessaroy::effects
