/*
 * Runs the update service against a local account service whose command-line flags choose the
 * answer: no update, a newer build, a bad date or a late reply. Network time is real, but the
 * timer for repeated checks hangs on a manual clock, and opened pages go into a list instead of a
 * browser. Most cases plant an earlier update first, so that it is visible whether a check
 * replaced, cleared or kept it.
 */
#include "Views/Shell/AppUpdateService.h"

#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Tools/AccountService/AccountServiceProcess.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using tessaroy::test::AccountServiceProcess;
using tessaroy::views::AppUpdate;
using tessaroy::views::AppUpdateService;

namespace {

// Holds one service process and an update service set to version 1.0.0, build 100, so an offered
// build 101 counts as newer.
struct UpdateFixture {
    explicit UpdateFixture(const QStringList& flags, int timeoutMs = 10'000)
        : service(flags)
    {
        AppUpdateService::Dependencies dependencies;
        dependencies.http = std::make_shared<tessaroy::platform::HttpClient>();
        dependencies.scheduler = &clock;
        dependencies.webBaseURL = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
        dependencies.currentVersion = QStringLiteral("1.0.0");
        dependencies.currentBuild = QStringLiteral("100");
        dependencies.systemVersion = AppUpdateService::runningSystemVersion();
        // Records the page and reports success, so no browser starts during the tests.
        dependencies.openBrowser = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        dependencies.requestTimeoutMs = timeoutMs;
        updates = std::make_unique<AppUpdateService>(std::move(dependencies));
    }

    // Runs one check to its end. The wait of 20 s is longer than the default request timeout of 10
    // s, so a stalled request ends as a failed check before the wait gives up.
    void check(bool silent)
    {
        bool done = false;
        // What the coroutine needs is passed as parameters, which its frame keeps. Captures would
        // die with the temporary lambda at the end of this statement, while the coroutine is still
        // suspended.
        [](AppUpdateService& updates, bool silent, bool& done) -> QCoro::Task<void> {
            co_await updates.checkForUpdates(silent);
            done = true;
        }(*updates, silent, done);
        ASSERT_TRUE(tessaroy::test::spinUntil([&] { return done; }, std::chrono::seconds(20)));
    }

    AccountServiceProcess service;
    tessaroy::platform::ManualClock clock;
    QList<QUrl> opened;
    // Declared last and so destroyed first, while the clock, the list and the process it uses
    // still exist.
    std::unique_ptr<AppUpdateService> updates;
};

// An update in which only the download address matters to the caller.
AppUpdate offered(const QString& downloadURL)
{
    return {QStringLiteral("2.0"), QStringLiteral("1"), QDateTime::currentDateTimeUtc(), downloadURL, {}, {},
        false};
}

} // namespace

TEST(AppUpdateService, NoUpdateClearsAnEarlierOne)
{
    UpdateFixture fixture({});
    ASSERT_NE(fixture.service.port(), 0);
    EXPECT_EQ(fixture.updates->updateCheckURL(),
        QStringLiteral("http://127.0.0.1:%1/api/app-updates/latest").arg(fixture.service.port()));
    // A planted update, so that the empty value after the check proves it was cleared and not
    // merely never set.
    fixture.updates->availableUpdate = offered(QStringLiteral("https://example.test/"));
    fixture.check(false);
    EXPECT_FALSE(fixture.updates->availableUpdate.get());
    EXPECT_FALSE(fixture.updates->updateError.get());
    EXPECT_FALSE(fixture.updates->isCheckingForUpdates);
}

TEST(AppUpdateService, PublishesANewerBuildAndOpensItsPage)
{
    UpdateFixture fixture({QStringLiteral("--newer-build"), QStringLiteral("101")});
    // A silent check still publishes what it finds; silence concerns only errors.
    fixture.check(true);
    const auto& update = fixture.updates->availableUpdate.get();
    ASSERT_TRUE(update);
    EXPECT_EQ(update->version, QStringLiteral("1.0.0"));
    EXPECT_EQ(update->buildNumber, QStringLiteral("101"));
    EXPECT_EQ(update->releaseDate, QDateTime(QDate(2026, 12, 1), QTime(9, 30), QTimeZone::utc()));

    // The page of the configured web service opens; so does any https page; nothing else does.
    fixture.updates->openDownloadPage();
    ASSERT_EQ(fixture.opened.size(), 1);
    EXPECT_EQ(fixture.opened[0].path(), QStringLiteral("/support"));
    // The configured service may use plain http, as the call above shows, but any other host needs
    // https. Refused addresses open nothing and leave an error.
    const struct {
        const char* url;
        bool opens;
    } pages[] = {{"https://example.test/download", true}, {"http://example.test/download", false},
        {"file:///tmp/installer", false}, {"javascript:alert(1)", false}, {"", false}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.url);
        // Emptied for each row, so the count below belongs to this page alone.
        fixture.opened.clear();
        fixture.updates->availableUpdate = offered(QString::fromUtf8(page.url));
        fixture.updates->openDownloadPage();
        EXPECT_EQ(fixture.opened.size(), page.opens ? 1 : 0);
        EXPECT_EQ(fixture.updates->updateError.get().has_value(), !page.opens);
        if (!page.opens) {
            EXPECT_EQ(*fixture.updates->updateError.get(), QStringLiteral("Invalid update URL"));
        }
    }
}

TEST(AppUpdateService, AFailedCheckKeepsTheEarlierUpdateAndReportsOnlyWhenAsked)
{
    UpdateFixture fixture(
        {QStringLiteral("--newer-build"), QStringLiteral("101"), QStringLiteral("--update-bad-date")});
    const AppUpdate earlier = offered(QStringLiteral("https://example.test/"));
    fixture.updates->availableUpdate = earlier;
    // The service offers build 101 with a date that cannot be read. The silent check fails without
    // a word, and the manual one reports it; neither touches the earlier update.
    fixture.check(true);
    EXPECT_FALSE(fixture.updates->updateError.get());
    fixture.check(false);
    EXPECT_EQ(fixture.updates->availableUpdate.get(), earlier);
    EXPECT_EQ(fixture.updates->updateError.get(),
        QStringLiteral("Failed to check for updates: Invalid date format"));
    // A silent check clears the text of the manual one.
    fixture.check(true);
    EXPECT_FALSE(fixture.updates->updateError.get());
}

TEST(AppUpdateService, ATimedOutCheckFailsAndAnOverlappingCheckIsSkipped)
{
    // The reply is held for 3000 ms but the request gives up after 300 ms, so the check must end
    // by timing out.
    UpdateFixture fixture({QStringLiteral("--update-delay-ms"), QStringLiteral("3000")}, 300);
    bool firstDone = false;
    [](AppUpdateService& updates, bool& done) -> QCoro::Task<void> {
        co_await updates.checkForUpdates(false);
        done = true;
    }(*fixture.updates, firstDone);
    // A QCoro task runs at once up to its first suspension, so the flag is already set when the
    // call returns.
    EXPECT_TRUE(fixture.updates->isCheckingForUpdates);
    fixture.check(false); // returns at once, changing nothing
    EXPECT_FALSE(firstDone);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return firstDone; }, std::chrono::seconds(20)));
    // Only the beginning of the text is compared, as the rest comes from the failed request.
    ASSERT_TRUE(fixture.updates->updateError.get());
    EXPECT_TRUE(
        fixture.updates->updateError.get()->startsWith(QStringLiteral("Failed to check for updates: ")));
    EXPECT_FALSE(fixture.updates->isCheckingForUpdates);
}

TEST(AppUpdateService, AutomaticChecksRunOnOneTimer)
{
    UpdateFixture fixture({});
    fixture.updates->startAutomaticUpdateChecks();
    fixture.updates->startAutomaticUpdateChecks();
    // The second start adds no timer. The first check begins at once and does not wait for the
    // interval.
    EXPECT_EQ(fixture.clock.pendingTimerCount(), 1u);
    EXPECT_TRUE(fixture.updates->isCheckingForUpdates);
    // The running check has to end before the clock moves, because a check that overlaps another
    // is skipped.
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return !fixture.updates->isCheckingForUpdates; }));
    fixture.updates->availableUpdate = offered(QStringLiteral("https://example.test/"));
    // Fires the timer without real waiting. The planted update then vanishes, which shows that the
    // timed check ran to its end.
    fixture.clock.advance(AppUpdateService::checkInterval);
    EXPECT_TRUE(fixture.updates->isCheckingForUpdates);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return !fixture.updates->isCheckingForUpdates; }));
    EXPECT_FALSE(fixture.updates->availableUpdate.get());
    fixture.updates->stopAutomaticUpdateChecks();
    EXPECT_EQ(fixture.clock.pendingTimerCount(), 0u);
}
