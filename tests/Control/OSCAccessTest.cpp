/*
 * Checks who may send OSC to the program: how the setting is stored and read back, which sender
 * addresses it admits, and how a typed list of addresses is parsed. The storage test uses a
 * settings file in a temporary folder, so real settings stay untouched.
 */
#include "Control/OSC/OSCAccess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using tessaroy::control::OSCAccess;
using tessaroy::platform::UserDefaults;

namespace {

TEST(OSCAccess, isStoredAndAnUnreadableValueFallsBackToThisComputer)
{
    QTemporaryDir folder;
    UserDefaults settings(folder.filePath(QStringLiteral("settings.ini")));
    EXPECT_EQ(OSCAccess::load(settings), OSCAccess {});

    const OSCAccess allowed {OSCAccess::Scope::allowedSenders,
        {QHostAddress(QStringLiteral("192.0.2.2")), QHostAddress(QStringLiteral("2001:db8::7"))}};
    allowed.save(settings);
    EXPECT_EQ(OSCAccess::load(settings), allowed);

    // Written past save() to plant a bad entry: the unreadable "x" is dropped while its valid
    // neighbour is kept.
    settings.setValue(
        QStringLiteral("oscAllowedSenders"), QStringList {QStringLiteral("192.0.2.9"), QStringLiteral("x")});
    EXPECT_EQ(OSCAccess::load(settings).allowedSenders,
        QList<QHostAddress> {QHostAddress(QStringLiteral("192.0.2.9"))});
    // An unknown scope discards the whole value: the sender stored just above is still there, yet
    // load() gives the default.
    settings.setValue(QStringLiteral("oscListenScope"), QStringLiteral("everyone"));
    EXPECT_EQ(OSCAccess::load(settings), OSCAccess {});
}

TEST(OSCAccess, admitsBySenderAddress)
{
    const QHostAddress local(QStringLiteral("127.0.0.1"));
    const QHostAddress other(QStringLiteral("127.0.0.2"));
    const OSCAccess onlyLocal {OSCAccess::Scope::allowedSenders, {local}};
    EXPECT_TRUE(onlyLocal.admits(local));
    // An IPv4 sender reaching a dual-stack socket shows up as a mapped IPv6 address.
    EXPECT_TRUE(onlyLocal.admits(QHostAddress(QStringLiteral("::ffff:127.0.0.1"))));
    EXPECT_FALSE(onlyLocal.admits(other));
    EXPECT_TRUE((OSCAccess {OSCAccess::Scope::allNetworks, {}}).admits(other));
}

TEST(OSCAccess, readsASenderListAndNamesTheFirstBadEntry)
{
    // Commas, spaces and newlines all separate entries, and the repeated address is kept once, at
    // its first place.
    const auto senders = OSCAccess::parseSenders(u" 192.0.2.2, ::1\n10.0.0.5 192.0.2.2 ");
    ASSERT_TRUE(senders);
    EXPECT_EQ(*senders,
        (QList<QHostAddress> {QHostAddress(QStringLiteral("192.0.2.2")), QHostAddress(QStringLiteral("::1")),
            QHostAddress(QStringLiteral("10.0.0.5"))}));
    EXPECT_EQ(OSCAccess::sendersText(*senders), QStringLiteral("192.0.2.2, ::1, 10.0.0.5"));
    // Two entries are bad; the error holds only the earlier one.
    const auto bad = OSCAccess::parseSenders(u"192.0.2.2, mixer.local, 10.0.0.300");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), QStringLiteral("mixer.local"));
    EXPECT_TRUE(OSCAccess::parseSenders(u"  ")->isEmpty());
}

} // namespace
