// Why a production could not be built: no graphics device, no command queue from it, or the frame
// processor's own failure, with the text the start-up failure view shows. A plain value; any thread.
#pragma once

#include "Audio/ProcessingError.h"
#include "Devices/GraphicsInitializationError.h"

#include <string>
#include <variant>

namespace tessaroy::production {

class ProductionStartError {
public:
    using Cause = std::variant<devices::GraphicsInitializationError, audio::ProcessingError>;

    explicit ProductionStartError(Cause cause)
        : cause_(std::move(cause))
    {
    }

    const Cause& cause() const { return cause_; }
    std::string description() const;

    friend bool operator==(const ProductionStartError&, const ProductionStartError&) = default;

private:
    Cause cause_;
};

} // namespace tessaroy::production
