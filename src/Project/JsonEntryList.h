// The entries of a stored JSON list, also of one that is cut short or damaged inside: every
// element that parses is kept, in order, and the others are counted, so a torn write or a bad byte
// costs the entries it touches, never the list. A list of more than platform::maximumJsonEntries,
// or over its memory bound (platform::maximumJsonDocumentBytes unless the record sets its own), is
// refused whole. Pure; any thread.
#pragma once

#include "Platform/Json/JsonText.h"
#include "Platform/Runtime/CancellationToken.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>

namespace tessaroy::project {

struct JsonEntryList {
    QList<nlohmann::json> entries;
    // Elements that did not parse, a trailing one cut short included.
    int unreadable = 0;
};

// Refused (with the reason) when the text is no list at all, a list of too many entries, entries
// that would take more memory than `maximumDocumentBytes`, or when `cancel` is set before the
// reading ends.
std::expected<JsonEntryList, QString> readJsonEntryList(QByteArrayView bytes,
    const platform::CancellationToken& cancel = {},
    std::size_t maximumDocumentBytes = platform::maximumJsonDocumentBytes);

} // namespace tessaroy::project
