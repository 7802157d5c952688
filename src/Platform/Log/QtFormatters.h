// libfmt support for the Qt text types, for log and console lines. A QUrl prints without its
// user info, query and fragment, which may carry credentials or tokens; log the text of a
// deliberately redacted URL where the query matters.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <fmt/format.h>

template<>
struct fmt::formatter<QByteArray> : fmt::formatter<fmt::string_view> {
    auto format(const QByteArray& bytes, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(
            {bytes.constData(), static_cast<std::size_t>(bytes.size())}, context);
    }
};

template<>
struct fmt::formatter<QString> : fmt::formatter<QByteArray> {
    auto format(const QString& text, fmt::format_context& context) const
    {
        return fmt::formatter<QByteArray>::format(text.toUtf8(), context);
    }
};

template<>
struct fmt::formatter<QUrl> : fmt::formatter<QString> {
    auto format(const QUrl& url, fmt::format_context& context) const
    {
        if (!url.isValid())
            return fmt::formatter<QString>::format(QStringLiteral("[invalid url]"), context);
        QString text
            = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
        if (url.hasQuery())
            text += QStringLiteral("?[redacted]");
        if (url.hasFragment())
            text += QStringLiteral("#[redacted]");
        return fmt::formatter<QString>::format(text, context);
    }
};
