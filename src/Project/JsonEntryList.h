// The entries of a stored JSON list, also of one that is cut short or damaged inside: every
// element that parses is kept, in order, and the others are counted, so a torn write or a bad byte
// costs the entries it touches, never the list. Pure; any thread.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <expected>

namespace tessaroy::project {

struct JsonEntryList {
    QList<nlohmann::json> entries;
    // Elements that did not parse, a trailing one cut short included.
    int unreadable = 0;
};

// Refused (with the reason) when the text is no list at all.
std::expected<JsonEntryList, QString> readJsonEntryList(QByteArrayView bytes);

} // namespace tessaroy::project
