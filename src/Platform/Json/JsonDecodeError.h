// Why a JSON document could not be read as the record asked for, and where.
// A plain value; any thread.
#pragma once

#include <QString>

#include <string>

namespace tessaroy::platform {

struct JsonDecodeError {
    enum class Kind {
        missingKey, // a required key is absent or null
        wrongType, // the value has another JSON type than the field
        corruptData, // not JSON, or a value outside what the field allows
        tooManyEntries, // more entries in a list or object, or values in a document, than ours hold
        cancelled, // the reading was cancelled before its end
    };

    Kind kind = Kind::corruptData;
    std::string keyPath; // empty for the document itself
    std::string detail;

    // The fixed text of the kind, then the key path and the detail.
    QString description() const;

    bool operator==(const JsonDecodeError&) const = default;
};

} // namespace tessaroy::platform
