// One entry of the overlay list: a text or a countdown, identified by the id of what it holds.
// Plain value type.
#pragma once

#include "Effects/CountdownOverlay.h"
#include "Effects/TextOverlay.h"

#include <QUuid>

#include <variant>

namespace tessaroy::effects {

struct OverlayItem {
    std::variant<TextOverlay, CountdownOverlay> content;

    QUuid id() const
    {
        return std::visit([](const auto& overlay) { return overlay.id; }, content);
    }

    bool operator==(const OverlayItem&) const = default;
};

} // namespace tessaroy::effects
