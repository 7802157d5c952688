// Starts the built program twice, as a user would.
#include "BuiltProgramTest.h"
#include "Support/EventLoop.h"

#include <QFile>
#include <gtest/gtest.h>

using SecondStart = tessaroy::test::BuiltProgramTest;

TEST_F(SecondStart, HandsItsLinkToTheRunningInstanceAndExits)
{
    // The socket file shows that the first instance can be reached; a second start made before it
    // exists would have no one to hand its link to.
    QProcess first;
    start(first, {});
    ASSERT_TRUE(
        tessaroy::test::spinUntil([&] { return QFile::exists(socketPath()); }, std::chrono::seconds(20)))
        << first.readAll().toStdString();

    QProcess second;
    start(second, {QStringLiteral("tessaroy://auth?access_token=secret-token&user_id=u-42")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    QByteArray output;
    EXPECT_TRUE(waitForLine(first, output, "Deep link received: tessaroy://auth")) << output.toStdString();
    // Both log lines are looked up by position in the first program's output, so the link must be
    // seen as forwarded before it is seen as received.
    const auto forwarded = output.indexOf("openForwardedLinks called with: tessaroy://auth");
    EXPECT_GE(forwarded, 0) << output.toStdString();
    EXPECT_LT(forwarded, output.indexOf("Deep link received: tessaroy://auth"));
    // The second program's own output joins the search, so neither process may print the token or
    // the user id.
    output += second.readAll();
    EXPECT_FALSE(output.contains("secret-token")) << output.toStdString();
    EXPECT_FALSE(output.contains("u-42")) << output.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    stop(first);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(socketPath()));
}

TEST_F(SecondStart, RefusesALinkTooLongToHandOverAndExits)
{
    QProcess first;
    start(first, {});
    ASSERT_TRUE(
        tessaroy::test::spinUntil([&] { return QFile::exists(socketPath()); }, std::chrono::seconds(20)));

    QProcess second;
    // The token alone is 70 * 1024 = 71,680 characters.
    start(second, {QStringLiteral("tessaroy://auth?access_token=") + QString(70 * 1024, u'a')});
    ASSERT_TRUE(second.waitForFinished(20000)) << "a refused link must not start a second instance";
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_TRUE(second.readAll().contains("The link is too long for Tessaroy"));

    // The third start's short link serves as a marker: once its line is in, a line from the
    // earlier long link would be there too, so a count of 1 shows that only the short one arrived.
    QByteArray output;
    QProcess third;
    start(third, {QStringLiteral("tessaroy://auth?state=s")});
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_TRUE(waitForLine(first, output, "Deep link received")) << "the first still takes later starts";
    EXPECT_EQ(output.count("Deep link received"), 1) << "the long link reached the first";
    stop(first);
}
