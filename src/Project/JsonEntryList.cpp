#include "Project/JsonEntryList.h"

#include "Platform/Json/JsonText.h"

#include <cctype>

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

// Splits the elements of the top-level array starting at `open` by their commas, outside strings
// and nested values. Elements are parsed one by one, so one bad element spoils only itself.
JsonEntryList salvage(QByteArrayView bytes, qsizetype open)
{
    JsonEntryList list;
    const auto take = [&](QByteArrayView element) {
        if (isBlank(element))
            return;
        if (auto value = platform::decodeJson(element))
            list.entries.append(std::move(*value));
        else
            ++list.unreadable;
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
                take(bytes.sliced(start, i - start));
                return list;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            take(bytes.sliced(start, i - start));
            start = i + 1;
        }
    }
    // Cut short: what follows the last complete element is lost, whatever it would have parsed as.
    if (!isBlank(bytes.sliced(start)))
        ++list.unreadable;
    return list;
}

} // namespace

std::expected<JsonEntryList, QString> readJsonEntryList(QByteArrayView bytes)
{
    if (auto document = platform::decodeJson(bytes)) {
        if (!document->is_array())
            return std::unexpected(QStringLiteral("the file holds no list"));
        JsonEntryList list;
        for (auto& element : *document)
            list.entries.append(std::move(element));
        return list;
    }
    qsizetype open = 0;
    while (open < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[open])))
        ++open;
    if (open == bytes.size() || bytes[open] != '[')
        return std::unexpected(QStringLiteral("the file holds no list"));
    return salvage(bytes, open);
}

} // namespace tessaroy::project
