#include "Project/JsonEntryList.h"

#include "Platform/Json/JsonText.h"

#include <cctype>
#include <optional>

namespace tessaroy::project {

namespace {

bool isBlank(QByteArrayView text)
{
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

QString tooManyEntries()
{
    return QStringLiteral("the list holds more than %1 entries").arg(platform::maximumJsonEntries);
}

// Splits the elements of the top-level array starting at `open` by their commas, outside strings
// and nested values. Elements are parsed one by one, so one bad element spoils only itself.
std::expected<JsonEntryList, QString> salvage(
    QByteArrayView bytes, qsizetype open, const platform::CancellationToken& cancel)
{
    JsonEntryList list;
    const auto full = [&] {
        return std::size_t(list.entries.size() + list.unreadable) == platform::maximumJsonEntries;
    };
    // Why the whole list is refused, when it is.
    const auto take = [&](QByteArrayView element) -> std::optional<QString> {
        if (isBlank(element))
            return std::nullopt;
        if (full())
            return tooManyEntries();
        auto value = platform::decodeJson(element, cancel);
        if (value)
            list.entries.append(std::move(*value));
        else if (value.error().kind == platform::JsonDecodeError::Kind::cancelled)
            return value.error().description();
        else
            ++list.unreadable;
        return std::nullopt;
    };
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    qsizetype start = open + 1;
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) {
                if (auto refused = take(bytes.sliced(start, i - start)))
                    return std::unexpected(*refused);
                return list;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            if (auto refused = take(bytes.sliced(start, i - start)))
                return std::unexpected(*refused);
            start = i + 1;
        }
    }
    // Cut short: what follows the last complete element is lost, whatever it would have parsed as.
    if (!isBlank(bytes.sliced(start))) {
        if (full())
            return std::unexpected(tooManyEntries());
        ++list.unreadable;
    }
    return list;
}

} // namespace

std::expected<JsonEntryList, QString> readJsonEntryList(
    QByteArrayView bytes, const platform::CancellationToken& cancel)
{
    auto document = platform::decodeJson(bytes, cancel);
    if (document) {
        if (!document->is_array())
            return std::unexpected(QStringLiteral("the file holds no list"));
        JsonEntryList list;
        list.entries.reserve(qsizetype(document->size()));
        for (auto& element : *document)
            list.entries.append(std::move(element));
        return list;
    }
    if (document.error().kind == platform::JsonDecodeError::Kind::cancelled)
        return std::unexpected(document.error().description());
    qsizetype open = 0;
    while (open < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[open])))
        ++open;
    if (open == bytes.size() || bytes[open] != '[')
        return std::unexpected(QStringLiteral("the file holds no list"));
    return salvage(bytes, open, cancel);
}

} // namespace tessaroy::project
