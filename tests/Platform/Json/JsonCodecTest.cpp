/*
 * Tests the codec that turns records into JSON and back by way of the field list each record gives
 * in jsonFields(). A hand-written document is the fixed reference: it is decoded, compared with a
 * record built in plain C++, and encoded again. The failure tests spoil one value at a time and
 * check the error's kind and the path to the value. The remaining tests cover parsing of text,
 * numbers that JSON cannot hold, the stored form of single values, and the precision of dates.
 */
#include "Platform/Json/JsonRecordCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace tessaroy::platform {
namespace {

enum class Shade { light, dark };

// The unnamed parameter carries no value; it only selects this overload by type, so another
// enumeration can have its own table. The texts are the stored form, so changing one would change
// what documents hold.
constexpr std::array<RawValue<Shade>, 2> rawValueTable(Shade)
{
    return {{{Shade::light, "light"}, {Shade::dark, "dark"}}};
}

struct Inner {
    double level = 0;

    bool operator==(const Inner&) const = default;
    // Pairs each key with a pointer to its member, so one list serves both reading and writing.
    static constexpr auto jsonFields() { return std::tuple {jsonField("level", &Inner::level)}; }
};

// One field of every kind the codec knows.
struct Sample {
    bool flag = false;
    qint64 count = 0;
    double ratio = 0;
    QString name;
    QUuid id;
    QDateTime at;
    QByteArray bytes;
    QRectF frame;
    RgbColor color;
    Shade shade = Shade::light;
    QList<Inner> inners;
    QMap<QString, double> levels;
    std::optional<QString> note;

    // Compares every member, so a field added later takes part in the round-trip checks without
    // further work.
    bool operator==(const Sample&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple {jsonField("flag", &Sample::flag), jsonField("count", &Sample::count),
            jsonField("ratio", &Sample::ratio), jsonField("name", &Sample::name),
            jsonField("id", &Sample::id), jsonField("at", &Sample::at), jsonField("bytes", &Sample::bytes),
            jsonField("frame", &Sample::frame), jsonField("color", &Sample::color),
            jsonField("shade", &Sample::shade), jsonField("inners", &Sample::inners),
            jsonField("levels", &Sample::levels), jsonField("note", &Sample::note)};
    }
};

// Written by hand from the stored forms: upper-case UUID, seconds since 2001, Base64,
// [[x, y], [w, h]], "#RRGGBB", raw enumeration values, no key for an empty optional.
const nlohmann::json validSample = nlohmann::json::parse(R"({
        "flag": true, "count": 42, "ratio": 1, "name": "Main",
        "id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "at": 86400.5,
        "bytes": "AAEC/w==", "frame": [[0.5, 0.25], [100, 50]], "color": "#0A1BFF",
        "shade": "dark", "inners": [{"level": 0.5}, {"level": 2}], "levels": {"a": -3},
        "unknown": {"anything": [1, 2]}
    })");

Sample expectedSample()
{
    Sample sample;
    sample.flag = true;
    sample.count = 42;
    // The document holds the integer 1; a floating-point field accepts it.
    sample.ratio = 1;
    sample.name = QStringLiteral("Main");
    sample.id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // 86400.5 seconds after the start of 2001 is one day and half a second, so 2 January at
    // 00:00:00.500.
    sample.at = QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::UTC);
    sample.bytes = QByteArray::fromHex("000102ff");
    sample.frame = QRectF(0.5, 0.25, 100, 50);
    sample.color = {0x0A, 0x1B, 0xFF};
    sample.shade = Shade::dark;
    sample.inners = {Inner {0.5}, Inner {2}};
    sample.levels = {{QStringLiteral("a"), -3}};
    return sample;
}

TEST(JsonCodec, HandWrittenDocumentDecodesAndWritesBackInCanonicalForm)
{
    const auto decoded = fromJson<Sample>(validSample);
    // The text after << is evaluated only if the assertion fails, so error() is not called on a
    // good result.
    ASSERT_TRUE(decoded) << decoded.error().description().toStdString();
    EXPECT_EQ(*decoded, expectedSample());

    // Decoding skips the unknown key, so it cannot come back when writing. The integer 1 of
    // "ratio" needs no change, because nlohmann compares 1 and 1.0 as equal.
    nlohmann::json canonical = validSample;
    canonical.erase("unknown");
    EXPECT_EQ(toJson(*decoded), canonical);

    // Empty text is a value and differs from no value: the key is written, and reading gives back
    // an empty string rather than an empty optional.
    Sample withNote = expectedSample();
    withNote.note = QStringLiteral("");
    EXPECT_EQ(toJson(withNote).at("note"), "");
    EXPECT_EQ(fromJson<Sample>(toJson(withNote)), withNote);
}

TEST(JsonCodec, DecodeFailuresNameKindAndPath)
{
    using Kind = JsonDecodeError::Kind;
    struct Case {
        const char* key;
        nlohmann::json value; // null removes the key
        Kind kind;
        const char* path;
    };
    // A value of the wrong JSON type gives wrongType, while one of the right type with unusable
    // content gives corruptData. So 4.5 is no integer at all, but 18446744073709551615 is one that
    // does not fit a qint64. Four plain numbers are not the pair of pairs a frame needs. In
    // "inners" the first entry is good and the second bad, so the path must carry index 1.
    const Case cases[] = {
        {"flag", nullptr, Kind::missingKey, "flag"},
        {"name", nlohmann::json::value_t::discarded, Kind::missingKey, "name"}, // stands for JSON null
        {"count", "42", Kind::wrongType, "count"},
        {"count", 4.5, Kind::wrongType, "count"},
        {"count", 18446744073709551615u, Kind::corruptData, "count"},
        {"ratio", true, Kind::wrongType, "ratio"},
        {"ratio", std::numeric_limits<double>::infinity(), Kind::corruptData, "ratio"},
        {"id", 7, Kind::wrongType, "id"},
        {"id", "{0F8FAD5B-D9CB-469F-A165-70867728950E}", Kind::corruptData, "id"},
        {"id", "0F8FAD5B-D9CB-469F-A165-70867728950G", Kind::corruptData, "id"},
        {"at", "2001-01-01T00:00:00Z", Kind::wrongType, "at"},
        {"at", 1e300, Kind::corruptData, "at"},
        {"bytes", "not*base64", Kind::corruptData, "bytes"},
        {"frame", {0, 0, 1, 1}, Kind::wrongType, "frame"},
        {"color", "#12345", Kind::corruptData, "color"},
        {"color", "#12345Z", Kind::corruptData, "color"},
        {"shade", "Dark", Kind::corruptData, "shade"},
        {"shade", 1, Kind::wrongType, "shade"},
        {"inners", {{{"level", 1}}, {{"level", "high"}}}, Kind::wrongType, "inners[1].level"},
        {"inners", {nlohmann::json::object()}, Kind::missingKey, "inners[0].level"},
        {"levels", {{"a", "loud"}}, Kind::wrongType, "levels.a"},
        {"levels", nlohmann::json::array(), Kind::wrongType, "levels"},
        {"note", 3, Kind::wrongType, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // A fresh copy each time leaves exactly one bad key, so the reported path can come from
        // nothing else.
        nlohmann::json document = validSample;
        if (c.value.is_null())
            document.erase(c.key);
        else if (c.value.is_discarded())
            document[c.key] = nullptr;
        else
            document[c.key] = c.value;
        const auto decoded = fromJson<Sample>(document);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().keyPath, c.path);
    }
}

TEST(JsonCodec, OptionalFieldMissingOrNullGivesNoValue)
{
    for (const auto& note : {nlohmann::json(), nlohmann::json(nullptr)}) {
        nlohmann::json document = validSample;
        if (note.is_null())
            document["note"] = nullptr;
        const auto decoded = fromJson<Sample>(document);
        ASSERT_TRUE(decoded);
        EXPECT_FALSE(decoded->note);
    }
}

TEST(JsonCodec, FieldReadersOnANonObjectReportWrongType)
{
    // A list has no keys, but that does not count as a missing field: even the optional reader
    // reports an error instead of no value.
    const nlohmann::json list = nlohmann::json::array({1});
    EXPECT_EQ(requireField<double>(list, "level").error().kind, JsonDecodeError::Kind::wrongType);
    EXPECT_EQ(optionalField<double>(list, "level").error().kind, JsonDecodeError::Kind::wrongType);
}

TEST(JsonCodec, TextDecodeRefusesCorruptData)
{
    // Besides unfinished text these hold a trailing comma, number words that JSON lacks, a number
    // too large for a double, and bytes that are not UTF-8.
    const char* cases[] = {
        "",
        "{",
        "{\"a\": 1,}",
        "{\"a\": NaN}",
        "{\"a\": Infinity}",
        "{\"a\": [1e400]}",
        "\"\xff\xfe\"",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto decoded = decodeJson(QByteArrayView(text));
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, JsonDecodeError::Kind::corruptData);
        EXPECT_TRUE(decoded.error().description().startsWith(QStringLiteral("Corrupt data")));
    }
    // The brackets balance, so depth is the only ground for refusal. A reader that recursed once
    // per level could run out of stack here.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_FALSE(decodeJson(deep));
}

TEST(JsonCodec, EncodeRefusesNonFiniteNumbersWithPath)
{
    struct Case {
        double value;
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "inners[1].level", "NaN"},
        {std::numeric_limits<double>::infinity(), "inners[1].level", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "inners[1].level", "-Infinity"},
    };
    for (const Case& c : cases) {
        Sample sample = expectedSample();
        // The second entry is spoiled so that the path must show an index. JSON has no form for
        // these numbers, and nlohmann's own dump would write null in their place.
        sample.inners[1].level = c.value;
        const auto encoded = encodeAsJson(sample);
        ASSERT_FALSE(encoded);
        EXPECT_EQ(encoded.error().kind, JsonEncodeError::Kind::nonFiniteNumber);
        EXPECT_EQ(encoded.error().keyPath, c.path);
        EXPECT_EQ(encoded.error().value, c.shown);
        EXPECT_EQ(encoded.error().description(),
            QStringLiteral("Number is not finite (%1) at %2").arg(c.shown, c.path));
    }
    Sample undated = expectedSample();
    // A default-constructed date is invalid and has no number of seconds to write.
    undated.at = QDateTime();
    EXPECT_FALSE(encodeAsJson(undated));
    EXPECT_EQ(encodeJson(nlohmann::json("\xff")).error().kind, JsonEncodeError::Kind::invalidText);
}

TEST(JsonCodec, ValueFormsMatchTheStoredConventions)
{
    const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(uuidToJson(id), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(dateToJson(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)), 0.0);
    // From 1970 to 2001 there are 978307200 seconds, so the negative count lands on the Unix
    // epoch.
    EXPECT_EQ(dateFromJson(-978307200)->toMSecsSinceEpoch(), 0);
    EXPECT_EQ(colorToJson({255, 255, 255}), "#FFFFFF");
    // Lower-case digits are read, although writing always uses upper case.
    EXPECT_EQ(colorFromJson("#ffffff"), (RgbColor {255, 255, 255}));
    EXPECT_EQ(
        encodeJson(nlohmann::json {{"a", {1, 2.5}}, {"b", "x"}}), QByteArray(R"({"a":[1,2.5],"b":"x"})"));
    EXPECT_EQ(fromRawValue<Shade>("dark"), Shade::dark);
    // Raw values match by exact case.
    EXPECT_EQ(fromRawValue<Shade>("Dark"), std::nullopt);
    // The order is that of the table above.
    EXPECT_EQ(allCases<Shade>(), (std::array {Shade::light, Shade::dark}));
}

TEST(JsonCodec, DatesReadBackToTheMillisecondOverTheWholeReadableRange)
{
    // Milliseconds from the reference date; the last readable second lies just below 2^43.
    constexpr qint64 lastReadable = 8'796'093'022'207'999;
    // Both signs, the neighbours of zero and of the limits, and values between. Doubles just above
    // 2^42 lie 2^-10 apart, about 0.00098 seconds, so milliseconds can still be told apart there.
    // From 2^43 the step doubles to about 0.00195 and they no longer can.
    const qint64 cases[] = {0, 1, -1, 4'472'757'504'176'938, -4'472'757'504'176'938, 4'398'046'511'104'001,
        lastReadable, -lastReadable, lastReadable - 1, -lastReadable + 1};
    // Dates are stored from 2001 while Qt counts from 1970; this is the distance in milliseconds.
    const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (const qint64 offset : cases) {
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(reference + offset, Qt::UTC);
        const auto again = dateFromJson(dateToJson(date));
        ASSERT_TRUE(again) << offset;
        EXPECT_EQ(again->toMSecsSinceEpoch() - reference, offset);
        // The text a file holds reads back as well.
        EXPECT_EQ(dateFromJson(*decodeJson(encodeJson(dateToJson(date)).value())), again) << offset;
    }
    // A value no save wrote (between two milliseconds) is read as one, which then stays.
    for (const double seconds : {-4472757504176.938, 4398046511104.0005, 0.0005, -8'796'093'022'207.9995}) {
        // The value may be rounded on this first reading. What matters is that writing and reading
        // it again does not move it further.
        const auto read = dateFromJson(seconds);
        ASSERT_TRUE(read) << seconds;
        EXPECT_EQ(dateFromJson(dateToJson(*read)), read) << seconds;
    }
    // The first two are exactly 2^43 seconds either way, the nearest values that must be refused.
    for (const double seconds : {8'796'093'022'208.0, -8'796'093'022'208.0, 9.0e12, 1.0e300})
        EXPECT_EQ(dateFromJson(seconds).error().kind, JsonDecodeError::Kind::corruptData) << seconds;
}

} // namespace
} // namespace tessaroy::platform
