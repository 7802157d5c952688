// Turning JSON text into a document and back, with the rules every file of ours follows:
// compact output, numbers in C-locale form whatever the process locale, NaN and the
// infinities refused both ways. Pure functions; any thread.
#pragma once

#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonEncodeError.h"

#include <QByteArray>
#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

namespace tessaroy::platform {

// Parses UTF-8 JSON text; anything that is not JSON, nests beyond any file of ours, or holds a
// number too large for a double (the parser refuses those) is corrupt data.
std::expected<nlohmann::json, JsonDecodeError> decodeJson(QByteArrayView text);

// Writes the document compact, in UTF-8; a non-finite number anywhere is refused.
std::expected<QByteArray, JsonEncodeError> encodeJson(const nlohmann::json& document);

// The shortest text that reads back as the same double, with a "." as decimal separator.
std::string formatNumberCLocale(double value);

} // namespace tessaroy::platform
