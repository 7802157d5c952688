/*
 * Rewrites a copy of the URL item by item and prints the copy. Query and fragment take the same
 * path through redactedItems(), and a URL that cannot be parsed or printed is reduced to its
 * scheme and a placeholder.
 */
#include "Account/RedactedForLogging.h"

#include "Account/QueryItem.h"

#include <array>

namespace tessaroy::account {

namespace {

constexpr std::array sensitiveNames {
    u"access_token", u"refresh_token", u"id_token", u"token", u"token_hash", u"code"};

QString redactedItems(const QString& encodedQuery)
{
    std::vector<QueryItem> items = QueryItem::split(encodedQuery);
    for (QueryItem& item : items) {
        // The decoded name is compared, so access%5Ftoken is caught too. An item without a value
        // gains one: code becomes code=[redacted].
        const QString name = item.name();
        if (std::ranges::find(sensitiveNames, QStringView(name)) != sensitiveNames.end())
            item.encodedValue = QStringLiteral("[redacted]");
    }
    return QueryItem::join(items);
}

QString schemeOrPlaceholder(const QUrl& url)
{
    return url.scheme().isEmpty() ? QStringLiteral("url") : url.scheme();
}

} // namespace

QString redactedForLogging(const QUrl& url)
{
    // The text of an invalid URL may still hold tokens, so none of it is passed on but the scheme.
    if (!url.isValid())
        return schemeOrPlaceholder(url) + QStringLiteral("://[unparseable]");
    QUrl redacted = url;
    if (url.hasQuery())
        redacted.setQuery(redactedItems(url.query(QUrl::FullyEncoded)), QUrl::TolerantMode);
    if (url.hasFragment())
        redacted.setFragment(redactedItems(url.fragment(QUrl::FullyEncoded)), QUrl::TolerantMode);
    const QString text = redacted.toString(QUrl::FullyEncoded);
    if (!redacted.isValid() || text.isEmpty())
        return schemeOrPlaceholder(url) + QStringLiteral("://[redacted]");
    return text;
}

} // namespace tessaroy::account
