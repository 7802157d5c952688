// The built program against the local account service on the address it was built for, as a
// user runs it: a browser sign-in comes back through a second start's forwarded link.
#include "BuildSettings.h"
#include "BuiltProgramTest.h"
#include "Support/EventLoop.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

class EndToEnd : public tessaroy::test::BuiltProgramTest {
protected:
    void SetUp() override
    {
        BuiltProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        environment.insert(QStringLiteral("HOME"), home.path());
        const QUrl serviceURL(QString::fromUtf8(tessaroy::build::kAccountServiceUrl));
        if (serviceURL.host() != u"127.0.0.1")
            GTEST_SKIP() << "built against another account service";
        servicePort = serviceURL.port();
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start(QStringLiteral(TESSAROY_ACCOUNT_SERVICE_PATH),
            {QStringLiteral("--port"), QString::number(servicePort)});
        ASSERT_TRUE(service.waitForStarted());
        while (!service.canReadLine() && service.waitForReadyRead(10000)) { }
        if (!service.readLine().startsWith("listening on "))
            GTEST_SKIP() << "the account service's port is taken";
    }

    void TearDown() override
    {
        service.terminate();
        service.waitForFinished();
    }

    QTemporaryDir home;
    QProcess service;
    int servicePort = 0;
};

} // namespace

TEST_F(EndToEnd, ABrowserSignInReachesTheHubAndSurvivesARestart)
{
    QProcess first;
    start(first, {});
    QByteArray output;
    ASSERT_TRUE(waitForLine(first, output, "Root: SignInView")) << output.toStdString();

    httplib::Client client("127.0.0.1", servicePort);
    const auto signedIn = client.Post("/sign-in",
        httplib::Params {{"provider", "google"}, {"email", "end@example.com"}, {"display_name", "End"}});
    ASSERT_TRUE(signedIn && signedIn->status == 303);
    const QString link = QString::fromStdString(signedIn->get_header_value("Location"));

    // A forged link first: the service does not know its token.
    QProcess forged;
    start(forged, {QStringLiteral("tessaroy://auth?access_token=forged&user_id=someone")});
    ASSERT_TRUE(forged.waitForFinished(20000));
    ASSERT_TRUE(waitForLine(first, output, "signInWithToken completed from deep link"))
        << output.toStdString();
    EXPECT_FALSE(output.contains("Root: ProjectHub"));

    QProcess second;
    start(second, {link});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitForLine(first, output, "Root: ProjectHub")) << output.toStdString();
    EXPECT_TRUE(waitForLine(first, output, "Session saved to keychain"));
    EXPECT_FALSE(output.contains(QUrl(link).query().toUtf8())) << "the link's tokens reached the log";
    stop(first);

    QProcess restarted;
    start(restarted, {});
    QByteArray restartOutput;
    EXPECT_TRUE(waitForLine(restarted, restartOutput, "Root: ProjectHub")) << restartOutput.toStdString();
    EXPECT_FALSE(restartOutput.contains("Root: SignInView"));
    stop(restarted);
}
