// A text item of the overlay list: identity and content only. Plain value type.
#pragma once

#include <QString>
#include <QUuid>

namespace tessaroy::effects {

struct TextOverlay {
    QUuid id;
    QString text;

    bool operator==(const TextOverlay&) const = default;
};

} // namespace tessaroy::effects
