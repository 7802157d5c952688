// One item of a URL query, or of a fragment written like a query, exactly as written: "a=1&b&c="
// holds a with "1", b without a value and c with an empty one. Splitting and joining keep the
// order and the encoding of every item, so a rewritten URL differs only where it was changed.
// A value; any thread.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tessaroy::account {

struct QueryItem {
    QString encodedName;
    // Absent when the item has no "=".
    std::optional<QString> encodedValue;

    QString name() const;
    std::optional<QString> value() const;

    static std::vector<QueryItem> split(const QString& encodedQuery);
    static QString join(const std::vector<QueryItem>& items);
};

} // namespace tessaroy::account
