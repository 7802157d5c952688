// Starts the built program twice, as a user would.
#include "Support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SecondStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtimeFolder.isValid());
        QFile::setPermissions(runtimeFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A private runtime folder: the instances meet only each other.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
    }

    void start(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted()) << program.toStdString();
    }

    QString socketPath() const { return runtimeFolder.filePath(QStringLiteral("tessaroy.socket")); }

    const QString program = qEnvironmentVariable("TESSAROY_BINARY_DIR") + QStringLiteral("/src/tessaroy");
    QTemporaryDir runtimeFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST_F(SecondStart, HandsItsLinkToTheRunningInstanceAndExits)
{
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
    EXPECT_TRUE(tessaroy::test::spinUntil(
        [&] {
            output += first.readAll();
            return output.contains("Deep link received: tessaroy://auth");
        },
        std::chrono::seconds(20)))
        << output.toStdString();
    output += second.readAll();
    EXPECT_FALSE(output.contains("secret-token")) << output.toStdString();
    EXPECT_FALSE(output.contains("u-42")) << output.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(socketPath()));
}
