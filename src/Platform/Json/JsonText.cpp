#include "Platform/Json/JsonText.h"

#include "Platform/Json/JsonKeyPath.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <optional>

namespace tessaroy::platform {

namespace {

struct NonFiniteNumber {
    std::string keyPath;
    std::string value;
};

std::optional<NonFiniteNumber> findNonFiniteNumber(const nlohmann::json& value, const JsonKeyPath& path)
{
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number))
            return std::nullopt;
        return NonFiniteNumber {path.toString(),
            std::isnan(number) ? "NaN"
                : number > 0   ? "Infinity"
                               : "-Infinity"};
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (auto found = findNonFiniteNumber(member, path.child(key)))
                return found;
        }
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            if (auto found = findNonFiniteNumber(value[index], path.child(index)))
                return found;
        }
    }
    return std::nullopt;
}

// Builds the document as nlohmann's own parser does, while counting depth, entries and the memory
// the document takes, and looking at the cancel. (nlohmann's parse callback would bound the depth
// too, but it walks the whole parent each time a list or object closes: quadratic in a list's
// entries.)
class BoundedDocumentBuilder {
public:
    using Json = nlohmann::json;

    BoundedDocumentBuilder(Json& document, const CancellationToken& cancel, std::size_t& documentBytes,
        std::size_t maximumDocumentBytes)
        : document_(document, false)
        , cancel_(cancel)
        , documentBytes_(documentBytes)
        , maximumDocumentBytes_(maximumDocumentBytes)
    {
    }

    bool null() { return enter() && document_.null(); }
    bool boolean(bool value) { return enter() && document_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return enter() && document_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return enter() && document_.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text)
    {
        return enter() && document_.number_float(value, text);
    }
    bool string(Json::string_t& value)
    {
        return enter() && spend(stringBytes + heapBytes(value)) && document_.string(value);
    }
    bool binary(Json::binary_t& value) { return enter() && document_.binary(value); }
    bool start_object(std::size_t length)
    {
        return enter() && open(false) && spend(objectBytes) && document_.start_object(length);
    }
    bool key(Json::string_t& value) { return spend(memberBytes + heapBytes(value)) && document_.key(value); }
    bool end_object()
    {
        --depth_;
        return document_.end_object();
    }
    bool start_array(std::size_t length)
    {
        return enter() && open(true) && spend(listBytes) && document_.start_array(length);
    }
    bool end_array()
    {
        --depth_;
        return document_.end_array();
    }
    template<class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error)
    {
        refusal_ = JsonDecodeError {JsonDecodeError::Kind::corruptData, {}, error.what()};
        return document_.parse_error(position, token, error);
    }

    // Why the parse stopped, when it did.
    const std::optional<JsonDecodeError>& refusal() const { return refusal_; }

private:
    // Enough to notice a cancel within a millisecond or so, too few to cost anything.
    static constexpr std::size_t valuesBetweenCancelChecks = 4096;
    // What the document's parts take in memory as the allocator hands it out: a value in its parent
    // (in a list with room to grow, or an object's member with its tree node and key), the vector
    // of a list, the tree of an object, the block of a string.
    static constexpr std::size_t valueBytes = sizeof(Json);
    static constexpr std::size_t listSlackBytes = sizeof(Json) / 2;
    static constexpr std::size_t listBytes = 32;
    static constexpr std::size_t objectBytes = 56;
    static constexpr std::size_t memberBytes = 48 + sizeof(Json::string_t);
    static constexpr std::size_t stringBytes = 16 + sizeof(Json::string_t);

    // The heap block of a string too long to sit inside its object.
    static std::size_t heapBytes(const Json::string_t& text)
    {
        return text.size() < 16 ? 0 : text.size() + 17;
    }

    // A value starts: one more entry of the list or object around it.
    bool enter()
    {
        if (values_++ % valuesBetweenCancelChecks == 0 && cancel_.isCancelled())
            return refuse(JsonDecodeError::Kind::cancelled, {});
        if (depth_ > 0 && ++entries_[depth_ - 1] > maximumJsonEntries)
            return refuse(JsonDecodeError::Kind::tooManyEntries,
                "a list or object of more than " + std::to_string(maximumJsonEntries));
        return spend(valueBytes + (depth_ > 0 && inList_[depth_ - 1] ? listSlackBytes : 0));
    }

    // A list or object opens inside the current one.
    bool open(bool isList)
    {
        if (depth_ == maximumJsonDepth)
            return refuse(JsonDecodeError::Kind::corruptData, "nested too deeply");
        inList_[depth_] = isList;
        entries_[depth_++] = 0;
        return true;
    }

    bool spend(std::size_t bytes)
    {
        documentBytes_ += bytes;
        if (documentBytes_ > maximumDocumentBytes_)
            return refuse(JsonDecodeError::Kind::tooManyEntries,
                "more values than " + std::to_string(maximumDocumentBytes_ >> 20) + " MB hold in memory");
        return true;
    }

    bool refuse(JsonDecodeError::Kind kind, std::string detail)
    {
        refusal_ = JsonDecodeError {kind, {}, std::move(detail)};
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> document_;
    const CancellationToken& cancel_;
    std::size_t& documentBytes_;
    const std::size_t maximumDocumentBytes_;
    std::array<std::size_t, maximumJsonDepth> entries_ {};
    std::array<bool, maximumJsonDepth> inList_ {};
    int depth_ = 0;
    std::size_t values_ = 0;
    std::optional<JsonDecodeError> refusal_;
};

} // namespace

std::expected<nlohmann::json, JsonDecodeError> decodeJson(
    QByteArrayView text, const CancellationToken& cancel)
{
    std::size_t documentBytes = 0;
    return decodeJson(text, cancel, documentBytes);
}

std::expected<nlohmann::json, JsonDecodeError> decodeJson(QByteArrayView text,
    const CancellationToken& cancel, std::size_t& documentBytes, std::size_t maximumDocumentBytes)
{
    nlohmann::json document;
    BoundedDocumentBuilder builder(document, cancel, documentBytes, maximumDocumentBytes);
    // Every stop of the parse names its reason in the builder.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder))
        return std::unexpected(builder.refusal().value_or(JsonDecodeError {}));
    return document;
}

std::expected<QByteArray, JsonEncodeError> encodeJson(const nlohmann::json& document)
{
    // nlohmann would write NaN as null, which reads back as a missing value: refuse instead.
    if (auto found = findNonFiniteNumber(document, {}))
        return std::unexpected(
            JsonEncodeError {JsonEncodeError::Kind::nonFiniteNumber, found->keyPath, found->value});
    try {
        return QByteArray::fromStdString(document.dump());
    } catch (const nlohmann::json::exception&) {
        return std::unexpected(JsonEncodeError {JsonEncodeError::Kind::invalidText, {}});
    }
}

std::string formatNumberCLocale(double value)
{
    // fmt ignores the process locale unless asked, and prints the shortest round-trip form.
    return fmt::format("{}", value);
}

} // namespace tessaroy::platform
