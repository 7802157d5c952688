/*
 * Checks that settings written through UserDefaults come back from its INI file with their types
 * and keys intact, and that bad or absent values give the caller's fallback. Tests about
 * persistence write in an inner scope, sync, and then open a second object on the same path, so
 * what they read has been through the file.
 */
#include "Platform/Settings/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using tessaroy::platform::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // Each test has its own directory, removed with the fixture, so no test sees another's
    // defaults.ini.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("defaults.ini")); }
};

TEST_F(UserDefaultsTest, ValuesSurviveAReopenUnderTheirRawKeys)
{
    // JSON holds quotes, commas and brackets, which an INI file has to escape, so the bytes must
    // survive that round trip.
    const QByteArray recent = R"([{"path":"/home/me/Show.tessaroy","name":"Show"}])";
    {
        UserDefaults defaults(path());
        defaults.setValue(QStringLiteral("com.tessaroy.recentProjects"), recent);
        defaults.setValue(QStringLiteral("rtmpURL"), QStringLiteral("rtmp://live.example.net/app"));
        defaults.setValue(QStringLiteral("showGrid"), true);
        // 2^40 does not fit in 32 bits, so a narrowing conversion on the way in or out would show.
        defaults.setValue(QStringLiteral("count"), qint64(1) << 40);
        defaults.setValue(QStringLiteral("gainDb"), -6.5);
        ASSERT_TRUE(defaults.sync());
    }
    UserDefaults reopened(path());
    EXPECT_EQ(reopened.data(QStringLiteral("com.tessaroy.recentProjects")), recent);
    EXPECT_EQ(reopened.string(QStringLiteral("rtmpURL")), QStringLiteral("rtmp://live.example.net/app"));
    EXPECT_TRUE(reopened.boolValue(QStringLiteral("showGrid")));
    EXPECT_EQ(reopened.integer(QStringLiteral("count")), qint64(1) << 40);
    EXPECT_DOUBLE_EQ(reopened.doubleValue(QStringLiteral("gainDb")), -6.5);
    EXPECT_EQ(
        reopened.value<QString>(QStringLiteral("rtmpURL")), QStringLiteral("rtmp://live.example.net/app"));

    // Reads the file with plain QSettings. childKeys() lists only top-level keys, so the dotted
    // name must be stored as it stands and not split into groups.
    QSettings raw(path(), QSettings::IniFormat);
    EXPECT_TRUE(raw.childKeys().contains(QStringLiteral("com.tessaroy.recentProjects")));
}

TEST_F(UserDefaultsTest, MissingOrUnreadableValuesGiveTheFallback)
{
    UserDefaults defaults(path());
    // The key exists but its text parses as no number, which has to end in the same fallback as a
    // missing key.
    defaults.setValue(QStringLiteral("word"), QStringLiteral("not a number"));

    EXPECT_FALSE(defaults.contains(QStringLiteral("missing")));
    EXPECT_EQ(defaults.string(QStringLiteral("missing"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(defaults.integer(QStringLiteral("word"), 7), 7);
    EXPECT_DOUBLE_EQ(defaults.doubleValue(QStringLiteral("word"), 1.5), 1.5);
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("word"), true));
    EXPECT_TRUE(defaults.data(QStringLiteral("missing")).isEmpty());
}

TEST_F(UserDefaultsTest, RemoveForgetsTheKeyOnDisk)
{
    {
        UserDefaults defaults(path());
        defaults.setValue(QStringLiteral("rtmpURL"), QStringLiteral("rtmp://a/b"));
        defaults.setValue(QStringLiteral("keep"), 1);
        // The removal comes before the first sync and the neighbouring key stays, so the reopened
        // file must lack one and still hold the other.
        defaults.remove(QStringLiteral("rtmpURL"));
        ASSERT_TRUE(defaults.sync());
    }
    UserDefaults reopened(path());
    EXPECT_FALSE(reopened.contains(QStringLiteral("rtmpURL")));
    EXPECT_EQ(reopened.integer(QStringLiteral("keep")), 1);
}

} // namespace
