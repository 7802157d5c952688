/*
 * Drives a real SignInView on screen against an AuthenticationManager and an account service
 * process, with page opening replaced by a callback that records every URL. A typical test clicks
 * a button, reads the recorded address, builds the link that would come back from that page and
 * hands it to handleAuthCallback. Results arrive through the event loop, so the tests spin until
 * an alert or the signed-in state appears. The link has to be built from the newest recorded page,
 * because the manager ties each sign-in to the page it opened.
 */
#include "Account/AccountServiceSession.h"

#include "Platform/Secrets/InMemorySecretStore.h"
#include "Platform/Time/SystemWallClock.h"
#include "Platform/Ui/AccessibleNames.h"
#include "Views/Account/SignInView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace tessaroy;
using tessaroy::test::finish;
using tessaroy::test::spinUntil;

namespace {

// Member order matters here: destruction runs in reverse, so the view goes before the manager it
// was given by reference, and the manager goes before the vector its callback writes to.
class SignInViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // manager or view.
        ASSERT_NE(service.port(), 0);
        platform::AccessibleNames::install();
        manager = std::make_unique<account::AuthenticationManager>(
            tessaroy::test::managerDependencies(service, std::make_shared<platform::InMemorySecretStore>(),
                &platform::SystemWallClock::shared(), [this](const QUrl& url) {
                    // Records the address and reports success, so no browser is launched and the
                    // sign-in carries on as if the page had opened.
                    opened.push_back(url);
                    return true;
                }));
        // Restoring from the empty store finishes before the view is built, so every test starts
        // from a settled, signed-out state.
        ASSERT_TRUE(finish(manager->waitUntilRestored()));
        // Only the cancellation text gains a suffix, which lets a test see that alert text passes
        // through this function; other descriptions come back unchanged.
        view = std::make_unique<views::SignInView>(*manager, [](const QString& description) {
            return description == u"Sign in was cancelled" ? description + QStringLiteral("\n\nTry again.")
                                                           : description;
        });
        view->resize(400, 650);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QPushButton* button(const char* objectName) const
    {
        auto* found = view->findChild<QPushButton*>(QString::fromLatin1(objectName));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }

    QWidget* indicator() const { return view->findChild<QWidget*>(QStringLiteral("signingInIndicator")); }

    bool signInButtonsEnabled() const
    {
        return button("signInWithGoogleButton")->isEnabled() && button("signInWithAppleButton")->isEnabled()
            && button("signInViaBrowserButton")->isEnabled();
    }

    // Gives null both when no alert exists and when one exists but is hidden, so tests can wait
    // for an alert to appear or to go away with the same call.
    QMessageBox* visibleAlert() const
    {
        auto* alert = view->findChild<QMessageBox*>(QStringLiteral("signInErrorAlert"));
        return alert && alert->isVisible() ? alert : nullptr;
    }

    QUrl page(const char* pathAndQuery) const
    {
        return tessaroy::test::serviceURL(service).resolved(QUrl(pathAndQuery));
    }

    tessaroy::test::AccountServiceProcess service;
    std::vector<QUrl> opened;
    std::unique_ptr<account::AuthenticationManager> manager;
    std::unique_ptr<views::SignInView> view;
};

TEST_F(SignInViewTest, OffersTheWaysInWithControlsNamedByTheirText)
{
    const QStringList buttons
        = {"Sign in with Google", "Sign in with Apple", "Sign in via Browser", "Contact Support"};
    for (const char* name : {"signInWithGoogleButton", "signInWithAppleButton", "signInViaBrowserButton"}) {
        EXPECT_TRUE(buttons.contains(button(name)->text())) << name;
        EXPECT_EQ(button(name)->width(), 280) << "fills the options column";
    }
    EXPECT_EQ(button("contactSupportButton")->text(), "Contact Support");
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("signInTitle"))->text(), "Tessaroy");
    EXPECT_FALSE(indicator()->isVisible());

    QStringList texts;
    ASSERT_TRUE(spinUntil([&] {
        // Cleared on each pass, so the texts checked after the loop come from the pass in which
        // every visible text matched its accessible name.
        texts.clear();
        bool named = true;
        for (QWidget* widget : view->findChildren<QWidget*>()) {
            const QString text = platform::AccessibleNames::visibleText(widget);
            if (text.isEmpty() || !widget->isVisible())
                continue;
            texts.append(text);
            named = named && widget->accessibleName() == text;
        }
        return named;
    }));
    for (const char* text : {"Professional Live Video Production", "or",
             "Use browser if you have issues signing in", "Need help signing in or managing your account?"})
        EXPECT_TRUE(texts.contains(text)) << text;
}

TEST_F(SignInViewTest, BrowserRoadAndSupportOpenPagesWithoutWaiting)
{
    QTest::mouseClick(button("signInViaBrowserButton"), Qt::LeftButton);
    QTest::mouseClick(button("signInViaBrowserButton"), Qt::LeftButton);
    QTest::mouseClick(button("contactSupportButton"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3u);
    // The opened address also carries values that belong to one sign-in, such as `state`, so they
    // are stripped before comparing with the fixed page.
    EXPECT_EQ(tessaroy::test::withoutBinding(opened[0]), page("/?auth=1&open_in_app=true"));
    EXPECT_EQ(tessaroy::test::withoutBinding(opened[1]), page("/?auth=1&open_in_app=true"));
    EXPECT_EQ(opened[2], page("/support"));
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(indicator()->isVisible());
    EXPECT_TRUE(signInButtonsEnabled());
    // An absence can't be spun for, so the event loop gets 50 ms in which a late alert would show
    // up.
    QTest::qWait(50);
    EXPECT_EQ(visibleAlert(), nullptr) << "the second press ends the first quietly";

    // The link of the first page belongs to no waiting sign-in any more.
    EXPECT_TRUE(manager->handleAuthCallback(tessaroy::test::browserSignIn(service, opened[0], "ann@example.com")));
    ASSERT_TRUE(spinUntil([&] { return visibleAlert() != nullptr; }));
    EXPECT_EQ(visibleAlert()->text(), "The sign-in link does not belong to the sign-in started here");
    EXPECT_FALSE(manager->isAuthenticated);
    QTest::mouseClick(visibleAlert()->button(QMessageBox::Ok), Qt::LeftButton);

    // A fresh press makes opened.back() the page being waited for, so a link built from it is
    // accepted.
    QTest::mouseClick(button("signInViaBrowserButton"), Qt::LeftButton);
    EXPECT_TRUE(manager->handleAuthCallback(tessaroy::test::browserSignIn(service, opened.back(), "ann@example.com")));
    EXPECT_TRUE(spinUntil([&] { return manager->isAuthenticated.get(); }));
}

TEST_F(SignInViewTest, SaysWhyTheLastSessionEnded)
{
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("sessionEndedNotice")), nullptr);
    // A token the service does not know: the first user-record fetch ends the session.
    auto secrets = std::make_shared<platform::InMemorySecretStore>();
    // The stored session must be written before the manager below is created with this store.
    ASSERT_TRUE(finish(secrets->write(tessaroy::test::sessionService(), QStringLiteral("current_user"),
        R"({"accessToken":"not.a.token","userID":"u"})")));
    account::AuthenticationManager ended(
        tessaroy::test::managerDependencies(service, secrets, &platform::SystemWallClock::shared()));
    ASSERT_TRUE(spinUntil([&] { return ended.sessionEndedMessage->has_value(); }));
    EXPECT_FALSE(ended.isAuthenticated);
    // Built only after the message is set and never shown, so the notice has to exist as soon as
    // the constructor returns.
    const views::SignInView again(ended);
    const auto* notice = again.findChild<QLabel*>(QStringLiteral("sessionEndedNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "Your session has ended. Please sign in again.");
}

TEST_F(SignInViewTest, ProviderSignInShowsProgressAndEachFailure)
{
    QTest::mouseClick(button("signInWithGoogleButton"), Qt::LeftButton);
    // No spinning between the click and these checks: the loading state must be set within the
    // click itself.
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(indicator()->isVisible());
    EXPECT_FALSE(button("signInWithGoogleButton")->isEnabled());
    EXPECT_FALSE(button("signInWithAppleButton")->isEnabled());
    EXPECT_FALSE(button("signInViaBrowserButton")->isEnabled());
    QTest::mouseClick(button("signInWithAppleButton"), Qt::LeftButton);
    QTest::mouseClick(button("contactSupportButton"), Qt::LeftButton);
    // Two pages, Google and support: Qt ignores the click on the disabled Apple button.
    ASSERT_EQ(opened.size(), 2u) << "a locked button starts nothing; support still opens";
    EXPECT_EQ(tessaroy::test::withoutBinding(opened[0]), page("/?auth=1&provider=google&open_in_app=true"));
    EXPECT_EQ(opened[1], page("/support"));

    QTest::mouseClick(button("cancelSignInButton"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return visibleAlert() != nullptr; }));
    EXPECT_EQ(visibleAlert()->windowTitle(), "Sign In Error");
    EXPECT_EQ(visibleAlert()->text(), "Sign in was cancelled\n\nTry again.");
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(indicator()->isVisible());
    EXPECT_TRUE(signInButtonsEnabled());
    QTest::mouseClick(visibleAlert()->button(QMessageBox::Ok), Qt::LeftButton);
    // The old alert must be gone before the next sign-in, or the later wait for an alert would end
    // at once on this one.
    EXPECT_TRUE(spinUntil([&] { return visibleAlert() == nullptr; }));

    QTest::mouseClick(button("signInWithAppleButton"), Qt::LeftButton);
    EXPECT_EQ(tessaroy::test::withoutBinding(opened.back()), page("/?auth=1&provider=apple&open_in_app=true"));
    // The `state` matches the page just opened, so the link gets past the ownership check and
    // fails on its absent access token instead.
    EXPECT_TRUE(manager->handleAuthCallback(
        QUrl("tessaroy://auth?user_id=someone&state=" + QUrlQuery(opened.back()).queryItemValue("state"))));
    ASSERT_TRUE(spinUntil([&] { return visibleAlert() != nullptr; }));
    EXPECT_EQ(visibleAlert()->text(), "Missing access token or user ID in callback");
    EXPECT_FALSE(manager->isAuthenticated);
}

TEST_F(SignInViewTest, ProviderSignInEndsSignedIn)
{
    QTest::mouseClick(button("signInWithGoogleButton"), Qt::LeftButton);
    EXPECT_TRUE(manager->handleAuthCallback(
        tessaroy::test::callbackURL(tessaroy::test::signInAtService(service, "ann@example.com"), opened.back())));
    // Waits for both conditions together, so the checks below don't run while the view is still
    // loading.
    EXPECT_TRUE(spinUntil([&] { return manager->isAuthenticated && !view->isLoading(); }));
    EXPECT_EQ(visibleAlert(), nullptr);
    EXPECT_FALSE(indicator()->isVisible());
}

} // namespace
