/*
 * Checks the update record by itself, without a service: how two releases are ordered, and which
 * JSON records are accepted. Ordering looks at the version first and at the build when the
 * versions are equal. Decoding gives either a complete record or an error text.
 */
#include "Views/Shell/AppUpdate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using tessaroy::views::AppUpdate;

TEST(AppUpdate, ComparesVersionsNumberByNumberThenBuilds)
{
    // Parts compare as numbers, so 1.10 beats 1.9. Missing parts count as zero: 1.2 equals 1.2.0,
    // and build 5 against 4 decides. A suffix such as "-beta" does not lower a version. Blanks
    // around a build are ignored, but "42a" is not read as 42: it does not even beat 0.
    const struct {
        const char* version;
        const char* build;
        const char* currentVersion;
        const char* currentBuild;
        bool newer;
    } cases[] = {
        {"1.10", "1", "1.9", "1", true},
        {"1.9", "1", "1.10", "1", false},
        {"1.2", "5", "1.2.0", "4", true},
        {"1.2", "4", "1.2.0", "4", false},
        {"1.0", " 42\n", "1.0", "41", true},
        {"1.0", "42a", "1.0", "0", false},
        {"1.0", "43", "1.0", "42a", true},
        {"2.0-beta", "2", "2", "1", true},
        {"2.0-beta", "1", "2", "1", false},
        {"", "2", "", "1", true},
        {"1..3", "1", "1.3", "1", false},
        {"+2", "1", "1", "1", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.version) + " build " + entry.build);
        AppUpdate update;
        update.version = QString::fromUtf8(entry.version);
        update.buildNumber = QString::fromUtf8(entry.build);
        EXPECT_EQ(update.isNewerThan(
                      QString::fromUtf8(entry.currentVersion), QString::fromUtf8(entry.currentBuild)),
            entry.newer);
    }
}

TEST(AppUpdate, DecodesOnlyCompleteRecordsWithFractionalSecondDates)
{
    // Holds all the known fields and one unknown one, which must not cause a refusal.
    const nlohmann::json record = {{"version", "1.2"}, {"buildNumber", "7"},
        {"releaseDate", "2026-12-01T09:30:00.250+01:00"}, {"downloadURL", "https://example.test/d"},
        {"releaseNotes", "Notes"}, {"minimumSystemVersion", "12.0"}, {"isCritical", true}, {"extra", 1}};
    const auto update = AppUpdate::fromJson(record);
    ASSERT_TRUE(update) << update.error().toStdString();
    // 09:30 at an offset of +01:00 is 08:30 in UTC, and the 250 ms must survive.
    EXPECT_EQ(
        update->releaseDate.toUTC().toString(Qt::ISODateWithMs), QStringLiteral("2026-12-01T08:30:00.250Z"));
    EXPECT_TRUE(update->isCritical);

    // Each variant starts from a copy of the good record and changes one field, so the refusal can
    // only come from that change. The fraction of a second is required.
    nlohmann::json noFraction = record;
    noFraction["releaseDate"] = "2026-12-01T09:30:00Z";
    EXPECT_EQ(AppUpdate::fromJson(noFraction).error(), QStringLiteral("Invalid date format"));
    nlohmann::json missing = record;
    missing.erase("minimumSystemVersion");
    EXPECT_FALSE(AppUpdate::fromJson(missing));
    nlohmann::json wrongType = record;
    wrongType["buildNumber"] = 7;
    EXPECT_FALSE(AppUpdate::fromJson(wrongType));
    // Null does not stand for false; the field needs a real boolean.
    nlohmann::json nullCritical = record;
    nullCritical["isCritical"] = nullptr;
    EXPECT_FALSE(AppUpdate::fromJson(nullCritical));
}
