/*
 * Searches the list from the front, so both replacing and reading act on the first match and leave
 * later duplicates untouched.
 */
#include "Platform/Net/HttpHeaders.h"

namespace tessaroy::platform {

void HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
    for (auto& field : m_fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            // The field keeps its position and the original spelling of its name.
            field.second = value;
            return;
        }
    }
    append(name, value);
}

std::optional<QByteArray> HttpHeaders::value(QByteArrayView name) const
{
    for (const auto& field : m_fields) {
        if (QByteArrayView(field.first).compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return std::nullopt;
}

} // namespace tessaroy::platform
