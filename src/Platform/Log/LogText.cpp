/*
 * Both functions work on UTF-16 units: one rewrites control characters as escapes, the other
 * shortens text to a number of units.
 */
#include "Platform/Log/LogText.h"

#include <algorithm>

namespace tessaroy::platform {

namespace {

bool isControlCharacter(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f);
}

void appendEscape(QString& out, char16_t unit)
{
    switch (unit) {
    case u'\n':
        out += u"\\n";
        return;
    case u'\r':
        out += u"\\r";
        return;
    case u'\t':
        out += u"\\t";
        return;
    default:
        break;
    }
    if (unit <= 0x7f)
        out += QStringLiteral("\\x%1").arg(unsigned(unit), 2, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
}

} // namespace

QString escapeControlCharacters(QStringView text)
{
    // Text without control characters, the usual case, is returned directly; otherwise the part
    // before the first one is copied in one piece and the rest unit by unit.
    const auto first = std::ranges::find_if(text, [](QChar c) { return isControlCharacter(c.unicode()); });
    if (first == text.end())
        return text.toString();
    QString out;
    out.reserve(text.size() + 8);
    out += text.first(first - text.begin());
    for (auto it = first; it != text.end(); ++it) {
        if (isControlCharacter(it->unicode()))
            appendEscape(out, it->unicode());
        else
            out += *it;
    }
    return out;
}

QString cutForLog(QStringView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.toString();
    // A negative limit counts as 0, which leaves only the marker.
    qsizetype kept = std::max<qsizetype>(limit, 0);
    // With a limit of 160 and a high surrogate at index 159, 159 units are kept and the whole pair
    // counts as left out. The marker comes on top of the limit.
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.first(kept).toString() + QStringLiteral("…[+%1 characters]").arg(text.size() - kept);
}

} // namespace tessaroy::platform
