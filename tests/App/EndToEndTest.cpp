// The built program against the local account service on the address it was built for, on an X
// display (Xvfb) as a user runs it: sign-in links that arrive through a later start, and a stored
// session that a restart finds.
#include "Account/KeychainSessionStore.h"
#include "Account/SessionData.h"
#include "BuildSettings.h"
#include "BuiltProgramTest.h"
#include "Platform/Secrets/SecretServiceStore.h"
#include "Support/EventLoop.h"
#include "Support/HttpLibrary.h"
#include "Support/PrivateTestSession.h"

#include <QCoroTask>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Adds a real account service, an X display and a home folder to the base fixture. The children
// inherit these through `environment`, so SetUp has to finish before a test calls start().
class EndToEnd : public tessaroy::test::BuiltProgramTest {
protected:
    void SetUp() override
    {
        BuiltProgramTest::SetUp();
        // A failed assertion in the base only returns from the base's SetUp; without this check
        // the fixture would go on outside the private session.
        if (HasFatalFailure())
            return;
        environment.insert(QStringLiteral("HOME"), home.path());
        const QUrl serviceURL(QString::fromUtf8(tessaroy::build::kAccountServiceUrl));
        // The address is compiled into the program, so the service started here can only be
        // reached if that address is the loopback one.
        if (serviceURL.host() != u"127.0.0.1")
            GTEST_SKIP() << "built against another account service";
        servicePort = serviceURL.port();
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start(QStringLiteral(TESSAROY_ACCOUNT_SERVICE_PATH),
            {QStringLiteral("--port"), QString::number(servicePort)});
        ASSERT_TRUE(service.waitForStarted());
        // Waits for a whole line, allowing ten seconds for each new piece of output. If the
        // service exits or stays silent, the loop ends and readLine() lacks the greeting, which
        // skips the test.
        while (!service.canReadLine() && service.waitForReadyRead(10000)) { }
        if (!service.readLine().startsWith("listening on "))
            GTEST_SKIP() << "the account service's port is taken";
        startDisplay();
    }

    // GoogleTest calls this even when SetUp failed or skipped, so the processes may never have
    // started and the keyring may be the wrong one.
    void TearDown() override
    {
        // Never the item of a developer's own keyring.
        if (tessaroy::test::insidePrivateTestSession())
            QCoro::waitFor(secrets.remove(sessionService, sessionAccount));
        service.terminate();
        service.waitForFinished();
        display.terminate();
        display.waitForFinished();
    }

    // An Xvfb server on a display it picks; the program runs there through the X platform.
    void startDisplay()
    {
        // With -displayfd 1 the server picks a free display and prints its number on stdout once
        // it is ready. If it prints 5, the program gets DISPLAY=:5.
        display.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1400x1000x24")});
        ASSERT_TRUE(display.waitForStarted()) << "Xvfb is missing";
        ASSERT_TRUE(
            tessaroy::test::spinUntil([&] { return display.canReadLine(); }, std::chrono::seconds(20)));
        const QByteArray number = display.readLine().trimmed();
        // Replaces the offscreen platform that the base's SetUp chose.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
    }

    // A read that yields nothing becomes nullopt. waitFor runs the event loop until the store has
    // answered.
    std::optional<QByteArray> storedSession()
    {
        const auto stored = QCoro::waitFor(secrets.read(sessionService, sessionAccount));
        return stored ? std::optional(*stored) : std::nullopt;
    }

    QTemporaryDir home;
    QProcess service;
    QProcess display;
    int servicePort = 0;
    tessaroy::platform::SecretServiceStore secrets;
    const QString sessionService = QString::fromLatin1(tessaroy::account::KeychainSessionStore::service);
    const QString sessionAccount = QString::fromLatin1(tessaroy::account::KeychainSessionStore::account);
};

// The first instance stays open and logs; each later start hands its link over to it and exits.
// The test therefore watches the output of `first` for links given to `second` and `third`.
TEST_F(EndToEnd, ALinkThatNoWaitingSignInStartedChangesNothing)
{
    ASSERT_FALSE(storedSession());
    QProcess first;
    start(first, {});
    QByteArray output;
    ASSERT_TRUE(waitForLine(first, output, "Root: SignInView")) << output.toStdString();

    // Genuine tokens, as any page could obtain for its own account and send.
    httplib::Client client("127.0.0.1", servicePort);
    const auto signedIn = client.Post("/sign-in",
        httplib::Params {{"provider", "google"}, {"email", "mallory@example.com"}, {"display_name", "M"}});
    ASSERT_TRUE(signedIn && signedIn->status == 303);
    // httplib doesn't follow redirects by default, so the 303 and the link with its tokens in
    // Location can be read here.
    const QString link = QString::fromStdString(signedIn->get_header_value("Location"));

    QProcess second;
    start(second, {link});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitForLine(
        first, output, "Refused a sign-in link: no sign-in started in Tessaroy is waiting for it"))
        << output.toStdString();
    // The refusal is final: nothing is sent to the service and nothing is stored.
    QProcess third;
    // This harmless link is a marker: once its line shows up in the log, the checks below cover
    // what the first instance printed before it. Its state value isn't redacted, so the line can
    // be matched in full.
    start(third, {QStringLiteral("tessaroy://auth?state=later")});
    ASSERT_TRUE(third.waitForFinished(20000));
    ASSERT_TRUE(waitForLine(first, output, "Deep link received: tessaroy://auth?state=later"));
    EXPECT_FALSE(output.contains("Signing in with token")) << output.toStdString();
    EXPECT_FALSE(output.contains("Root: ProjectHub"));
    // Compares the query as a whole, which must not appear in the log unredacted.
    EXPECT_FALSE(output.contains(QUrl(link).query().toUtf8())) << "the link's tokens reached the log";
    EXPECT_FALSE(storedSession());
    stop(first);
    EXPECT_FALSE(output.contains("Root: ProjectHub"));
}

TEST_F(EndToEnd, AStoredSessionOpensOnTheHubAfterARestart)
{
    httplib::Client client("127.0.0.1", servicePort);
    const auto signedIn = client.Post("/sign-in",
        httplib::Params {{"provider", "google"}, {"email", "end@example.com"}, {"display_name", "End"}});
    ASSERT_TRUE(signedIn && signedIn->status == 303);
    const QUrlQuery tokens(QUrl(QString::fromStdString(signedIn->get_header_value("Location"))));
    const tessaroy::account::SessionData session {tokens.queryItemValue(QStringLiteral("access_token")),
        tokens.queryItemValue(QStringLiteral("user_id")),
        tokens.queryItemValue(QStringLiteral("refresh_token"))};
    // Stored before the program starts, as if an earlier run had signed in. The tokens come from
    // the running service, so it knows them when the program presents them.
    ASSERT_TRUE(QCoro::waitFor(secrets.write(sessionService, sessionAccount, session.encoded())));

    QProcess restarted;
    start(restarted, {});
    QByteArray output;
    EXPECT_TRUE(waitForLine(restarted, output, "Root: ProjectHub")) << output.toStdString();
    // The sign-in view must not appear even briefly on the way to the hub.
    EXPECT_FALSE(output.contains("Root: SignInView"));
    stop(restarted);
    // Byte for byte what was written: neither opening the hub nor quitting may drop or rewrite the
    // session.
    EXPECT_EQ(storedSession(), session.encoded());
}

} // namespace
