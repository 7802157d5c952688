/*
 * Checks that the inbox holds one pending message per address, that put gives true for the first
 * message after it was empty, and that addresses past the bound are refused and counted.
 */
#include "Control/OSC/OSCInbox.h"

#include <gtest/gtest.h>

using tessaroy::control::OSCInbox;
using tessaroy::control::OSCMessage;

namespace {

TEST(OSCInbox, keepsTheNewestMessageOfEachAddressInArrivalOrder)
{
    OSCInbox inbox;
    EXPECT_TRUE(inbox.put({QStringLiteral("/a"), {1.0F}}));
    EXPECT_FALSE(inbox.put({QStringLiteral("/b"), {2.0F}}));
    EXPECT_FALSE(inbox.put({QStringLiteral("/a"), {3.0F}}));
    EXPECT_EQ(inbox.takeAll(),
        (QList<OSCMessage> {{QStringLiteral("/a"), {3.0F}}, {QStringLiteral("/b"), {2.0F}}}));
    EXPECT_TRUE(inbox.put({QStringLiteral("/a"), {4.0F}}));
}

TEST(OSCInbox, dropsNewAddressesBeyondItsBound)
{
    OSCInbox inbox;
    for (qsizetype index = 0; index < OSCInbox::maximumPendingAddresses + 10; ++index)
        inbox.put({QStringLiteral("/%1").arg(index), {}});
    // This address is already pending, so its value is replaced even though the inbox is full; the
    // ten new addresses past the bound are what droppedCount reports.
    inbox.put({QStringLiteral("/0"), {1.0F}});
    const QList<OSCMessage> pending = inbox.takeAll();
    EXPECT_EQ(pending.size(), OSCInbox::maximumPendingAddresses);
    EXPECT_EQ(pending.first(), (OSCMessage {QStringLiteral("/0"), {1.0F}}));
    EXPECT_EQ(inbox.droppedCount(), 10U);
}

} // namespace
