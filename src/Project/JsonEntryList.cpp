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

// Hands each element of the top-level list opening at `open` to `take`, blank ones too, split by
// the commas outside strings and nested values, until `take` gives a reason to stop, which is
// returned. Of a list cut short, what follows the last comma comes last, marked as cut short.
template<class Take>
std::optional<QString> forEachElement(QByteArrayView bytes, qsizetype open, Take take)
{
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
            if (depth == 0)
                return take(bytes.sliced(start, i - start), false);
            --depth;
        } else if (c == ',' && depth == 0) {
            if (auto refused = take(bytes.sliced(start, i - start), false))
                return refused;
            start = i + 1;
        }
    }
    return take(bytes.sliced(start), true);
}

// Where the top-level list opens, if the text is one. A byte order mark may lead, as the parser
// of a whole list allows.
std::optional<qsizetype> listOpening(QByteArrayView bytes)
{
    qsizetype open = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (open < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[open])))
        ++open;
    if (open == bytes.size() || bytes[open] != '[')
        return std::nullopt;
    return open;
}

// Elements are parsed one by one, so one bad element spoils only itself.
std::expected<JsonEntryList, QString> salvage(QByteArrayView bytes, qsizetype open,
    const platform::CancellationToken& cancel, std::size_t maximumDocumentBytes)
{
    JsonEntryList list;
    // The entries share the memory bound of one document.
    std::size_t documentBytes = 0;
    // Why the whole list is refused, when it is.
    const auto take = [&](QByteArrayView element, bool cutShort) -> std::optional<QString> {
        if (isBlank(element))
            return std::nullopt;
        if (std::size_t(list.entries.size() + list.unreadable) == platform::maximumJsonEntries)
            return tooManyEntries();
        // What follows the last complete element is lost, whatever it would have parsed as.
        if (cutShort) {
            ++list.unreadable;
            return std::nullopt;
        }
        auto value = platform::decodeJson(element, cancel, documentBytes, maximumDocumentBytes);
        if (value)
            list.entries.append(std::move(*value));
        else if (value.error().kind == platform::JsonDecodeError::Kind::cancelled
            || documentBytes > maximumDocumentBytes)
            return value.error().description();
        else
            ++list.unreadable;
        return std::nullopt;
    };
    if (auto refused = forEachElement(bytes, open, take))
        return std::unexpected(*refused);
    return list;
}

} // namespace

std::expected<JsonEntryList, QString> readJsonEntryList(
    QByteArrayView bytes, const platform::CancellationToken& cancel, std::size_t maximumDocumentBytes)
{
    std::size_t documentBytes = 0;
    auto document = platform::decodeJson(bytes, cancel, documentBytes, maximumDocumentBytes);
    if (document) {
        if (!document->is_array())
            return std::unexpected(QStringLiteral("the file holds no list"));
        JsonEntryList list;
        list.entries.reserve(qsizetype(document->size()));
        for (auto& element : *document)
            list.entries.append(std::move(element));
        return list;
    }
    if (document.error().kind == platform::JsonDecodeError::Kind::cancelled
        || documentBytes > maximumDocumentBytes)
        return std::unexpected(document.error().description());
    const auto open = listOpening(bytes);
    if (!open)
        return std::unexpected(QStringLiteral("the file holds no list"));
    return salvage(bytes, *open, cancel, maximumDocumentBytes);
}

} // namespace tessaroy::project
