// Turning JSON text into a document and back, with the rules every file of ours follows:
// compact output, numbers in C-locale form whatever the process locale, NaN and the
// infinities refused both ways. Reading takes time linear in the text, within bounds of depth
// and entries far beyond any file of ours. Pure functions; any thread.
#pragma once

#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonEncodeError.h"
#include "Platform/Runtime/CancellationToken.h"

#include <QByteArray>
#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <string>

namespace tessaroy::platform {

// Lists and objects nest at most this deep in a document that is read.
inline constexpr int maximumJsonDepth = 128;
// No list or object that is read holds more entries than this.
inline constexpr std::size_t maximumJsonEntries = std::size_t(1) << 20;
// A document that is read takes at most about this much memory. A value costs tens of bytes in
// memory however short its text, so a record of many small lists would otherwise take twenty times
// its size; the records a save writes take a small part of this.
inline constexpr std::size_t maximumJsonDocumentBytes = std::size_t(128) << 20;

// Parses UTF-8 JSON text; anything that is not JSON, nests deeper than maximumJsonDepth, or holds
// a number too large for a double (the parser refuses those) is corrupt data, and a list or object
// of more than maximumJsonEntries, or a document that would take more than
// maximumJsonDocumentBytes, is refused as tooManyEntries. `cancel` is looked at every few thousand
// values: once it is set the parse ends as cancelled.
std::expected<nlohmann::json, JsonDecodeError> decodeJson(
    QByteArrayView text, const CancellationToken& cancel = {});
// The same for documents that share the memory bound: `documentBytes` holds what those read before
// take, and gains what this one takes. A file whose own size bound lets it hold more rich entries
// than maximumJsonDocumentBytes take sets a bound of its own.
std::expected<nlohmann::json, JsonDecodeError> decodeJson(QByteArrayView text,
    const CancellationToken& cancel, std::size_t& documentBytes,
    std::size_t maximumDocumentBytes = maximumJsonDocumentBytes);

// Writes the document compact, in UTF-8; a non-finite number anywhere is refused.
std::expected<QByteArray, JsonEncodeError> encodeJson(const nlohmann::json& document);

// The shortest text that reads back as the same double, with a "." as decimal separator.
std::string formatNumberCLocale(double value);

} // namespace tessaroy::platform
