/*
 * Shows the account window over a real authentication manager, which talks to a local account
 * service process and keeps its session in an in-memory secret store. One case signs in and out
 * while the window is open; the other starts from a stored session. Labels are read by object
 * name, so those names are part of what is checked.
 */
#include "Account/AccountServiceSession.h"

#include "Account/KeychainSessionStore.h"
#include "Platform/Secrets/InMemorySecretStore.h"
#include "Platform/Time/SystemWallClock.h"
#include "Views/Account/AccountView.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaroy;
using test::finish;
using test::spinUntil;

namespace {

class AccountViewTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no case runs against a service
    // without a port.
    void SetUp() override { ASSERT_NE(service.port(), 0); }

    // Returns once the stored session has been restored, so a view built afterwards starts from a
    // settled state. A session must therefore be written to secrets before this call.
    std::unique_ptr<account::AuthenticationManager> makeManager()
    {
        auto manager = std::make_unique<account::AuthenticationManager>(
            test::managerDependencies(service, secrets, &platform::SystemWallClock::shared()));
        EXPECT_TRUE(finish(manager->waitUntilRestored()));
        return manager;
    }

    // The name must belong to a label in the view, because the result of the search is used
    // directly.
    static QString value(const QWidget& view, const char* objectName)
    {
        return view.findChild<QLabel*>(QString::fromLatin1(objectName))->text();
    }

    test::AccountServiceProcess service;
    std::shared_ptr<platform::InMemorySecretStore> secrets
        = std::make_shared<platform::InMemorySecretStore>();
};

TEST_F(AccountViewTest, ShowsTheSignedInAccountUntilSignOut)
{
    auto manager = makeManager();
    views::AccountView view(*manager);
    view.resize(500, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.windowTitle(), "Account");
    EXPECT_EQ(value(view, "accountUserIDValue"), "Not available");
    EXPECT_EQ(value(view, "accountEmailValue"), "Not available");
    auto* signOut = view.findChild<QPushButton*>(QStringLiteral("signOutButton"));
    EXPECT_EQ(signOut->text(), "Sign Out");
    EXPECT_EQ(signOut->palette().color(QPalette::ButtonText), QColor(255, 59, 48));
    // A click while nobody is signed in must do no harm and must not leave the button disabled.
    QTest::mouseClick(signOut, Qt::LeftButton);
    EXPECT_TRUE(signOut->isEnabled());

    const test::IssuedTokens tokens = test::signInAtService(service, "ann@example.com", "Ann");
    ASSERT_EQ(finish(manager->signInWithToken(tokens.accessToken, tokens.userID, tokens.refreshToken)), true);
    EXPECT_EQ(value(view, "accountUserIDValue"), tokens.userID);
    EXPECT_EQ(value(view, "accountEmailValue"), "ann@example.com");
    // The text of a label can be selected exactly when its object name ends in "Value", so
    // captions stay fixed and values can be copied.
    for (auto* label : view.findChildren<QLabel*>()) {
        const bool isValue = label->objectName().endsWith(u"Value");
        EXPECT_EQ(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse), isValue)
            << label->text().toStdString();
    }

    QTest::mouseClick(signOut, Qt::LeftButton);
    // Signing out finishes some time after the click, hence the wait. The window must then still
    // be open, with the button ready for the next session.
    EXPECT_TRUE(spinUntil([&] { return value(view, "accountUserIDValue") == u"Not available"; }));
    EXPECT_EQ(value(view, "accountEmailValue"), "Not available");
    EXPECT_FALSE(manager->isAuthenticated);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(signOut->isEnabled());
}

TEST_F(AccountViewTest, EmailFollowsTheUserRecordWhenItArrives)
{
    const test::IssuedTokens tokens = test::signInAtService(service, "bob@example.com");
    // Puts a complete session under the service and account names the manager reads, as an earlier
    // run would have left it.
    ASSERT_TRUE(finish(
        secrets->write(test::sessionService(), QString::fromLatin1(account::KeychainSessionStore::account),
            account::SessionData {tokens.accessToken, tokens.userID, tokens.refreshToken}.encoded())));
    auto manager = makeManager();
    ASSERT_TRUE(manager->isAuthenticated);
    views::AccountView view(*manager);
    // The stored session holds the user ID but no email, so the ID is there at once while the
    // email appears only when the user record has arrived.
    EXPECT_EQ(value(view, "accountUserIDValue"), tokens.userID);
    EXPECT_TRUE(spinUntil([&] { return value(view, "accountEmailValue") == u"bob@example.com"; }));
}

} // namespace
