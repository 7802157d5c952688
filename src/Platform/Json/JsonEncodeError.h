// Why a value could not be written as JSON, and where. A plain value; any thread.
#pragma once

#include <QString>

#include <string>

namespace tessaroy::platform {

struct JsonEncodeError {
    enum class Kind {
        nonFiniteNumber, // NaN and the infinities have no JSON form
        invalidText, // a string that is not UTF-8
    };

    Kind kind = Kind::nonFiniteNumber;
    std::string keyPath;
    // The refused number as text ("NaN", "Infinity", "-Infinity"); empty for invalidText.
    std::string value {};

    // The fixed text of the kind, the refused value, then the key path.
    QString description() const;

    bool operator==(const JsonEncodeError&) const = default;
};

} // namespace tessaroy::platform
