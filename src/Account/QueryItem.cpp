/*
 * Cuts a query into items before anything is decoded, so an encoded separator stays in its value:
 * a=1%262 is one item whose value() is 1&2. Percent decoding leaves a plus sign as it is.
 */
#include "Account/QueryItem.h"

#include <QUrl>

namespace tessaroy::account {

QString QueryItem::name() const
{
    return QUrl::fromPercentEncoding(encodedName.toUtf8());
}

std::optional<QString> QueryItem::value() const
{
    if (!encodedValue)
        return std::nullopt;
    return QUrl::fromPercentEncoding(encodedValue->toUtf8());
}

std::vector<QueryItem> QueryItem::split(const QString& encodedQuery)
{
    std::vector<QueryItem> items;
    // Empty pieces are kept, so a&&b gives three items and join() restores it.
    for (const QString& piece : encodedQuery.split(u'&')) {
        // Only the first equals sign cuts: a=b=c is a with b=c.
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0)
            items.push_back({piece, std::nullopt});
        else
            items.push_back({piece.left(equals), piece.mid(equals + 1)});
    }
    return items;
}

QString QueryItem::join(const std::vector<QueryItem>& items)
{
    QStringList pieces;
    for (const QueryItem& item : items)
        pieces.append(item.encodedValue ? item.encodedName + u'=' + *item.encodedValue : item.encodedName);
    return pieces.join(u'&');
}

} // namespace tessaroy::account
