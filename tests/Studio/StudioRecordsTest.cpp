/*
 * Checks how two small records pass through JSON text. A studio must come back equal and is
 * refused when a key is missing or has the wrong type. A drag item comes back with its feed and
 * name but under a new id, so equality of the whole item is not to be expected.
 */
#include "Studio/StudioRecords.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::studio;

TEST(StudioRecordsTest, AStudioRoundTripsAndNeedsAllFourKeys)
{
    // Text outside ASCII, with an icon outside the 16-bit range, shows that encoding and decoding
    // keep Unicode whole.
    const Studio studio {"s1", "Nachrichten 新闻", "Abend", "📺"};
    const auto text = platform::encodeAsJson(studio);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(platform::decodeFromJson<Studio>(*text), studio);
    EXPECT_FALSE(platform::decodeFromJson<Studio>(R"({"id":"s","name":"n","description":"d"})").has_value());
    // A number is not turned into a string: a wrong type refuses the record just as a missing key
    // does.
    EXPECT_FALSE(platform::decodeFromJson<Studio>(R"({"id":1,"name":"n","description":"d","icon":"i"})").has_value());
}

TEST(StudioRecordsTest, ADragItemKeepsItsFeedButGetsAFreshIdWhenRead)
{
    const CameraFeedDragItem item(QUuid::createUuid(), QStringLiteral("Kamera Süd"));
    const auto text = platform::encodeAsJson(item);
    ASSERT_TRUE(text.has_value());
    const auto json = nlohmann::json::parse(text->toStdString());
    // The id is written out even though reading does not take it back.
    EXPECT_EQ(json.at("id"), platform::toJson(item.id));
    EXPECT_EQ(json.at("feedId"), platform::toJson(item.feedId));

    const auto back = platform::decodeFromJson<CameraFeedDragItem>(*text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->feedId, item.feedId);
    EXPECT_EQ(back->name, item.name);
    EXPECT_NE(back->id, item.id);

    const QString feed = item.feedId.toString(QUuid::WithoutBraces);
    EXPECT_TRUE(platform::decodeFromJson<CameraFeedDragItem>(
        QStringLiteral(R"({"feedId":"%1","name":"n"})").arg(feed).toUtf8()).has_value()) << "no id";
    // The id is no condition for reading, so a malformed one does no harm, while a malformed
    // feedId or a missing name refuses the item.
    EXPECT_TRUE(platform::decodeFromJson<CameraFeedDragItem>(
        QStringLiteral(R"({"id":"nope","feedId":"%1","name":"n"})").arg(feed).toUtf8()).has_value()) << "an id that is no UUID";
    EXPECT_FALSE(platform::decodeFromJson<CameraFeedDragItem>(R"({"feedId":"nope","name":"n"})").has_value());
    EXPECT_FALSE(platform::decodeFromJson<CameraFeedDragItem>(
        QStringLiteral(R"({"feedId":"%1"})").arg(feed).toUtf8()).has_value());
}
