#include "Platform/Time/ManualClock.h"
#include "Views/Shell/AppUpdateNotificationView.h"
#include "Views/Shell/AppUpdateService.h"
#include "Views/Shell/MultiviewWindowController.h"
#include "Views/Shell/PerformanceOverlay.h"
#include "Views/Shell/ReleaseNotesView.h"
#include "Views/Shell/ToastModifier.h"
#include "Views/Shell/UpdateIndicatorBadge.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using tessaroy::views::ToastNotification;
using tessaroy::views::ToastType;
using namespace tessaroy::views;

TEST(ToastModifier, EachToastKeepsItsOwnTime)
{
    tessaroy::platform::ManualClock clock;
    QWidget host;
    host.resize(800, 600);
    ToastModifier::Binding toast;
    auto* modifier = new ToastModifier(&host, toast, clock);

    toast = ToastNotification(ToastType::success, QStringLiteral("Saved"));
    ASSERT_NE(modifier->banner(), nullptr);
    EXPECT_EQ(modifier->banner()->width(), ToastView::maximumWidth);
    EXPECT_EQ(modifier->banner()->findChild<QLabel*>(QStringLiteral("toastMessage")), nullptr);

    // A toast written two seconds into a three-second one still stays its full three seconds.
    clock.advance(2s);
    const ToastNotification second(ToastType::error, QStringLiteral("Failed"), QStringLiteral("Disk full"));
    toast = second;
    clock.advance(1500ms);
    EXPECT_EQ(toast.get(), second);
    clock.advance(1500ms);
    EXPECT_FALSE(toast.get());

    // A toast closed by hand leaves a pending clearing behind that must not remove the next one.
    toast = ToastNotification(ToastType::info, QStringLiteral("First"));
    QTest::mouseClick(
        modifier->banner()->findChild<QToolButton*>(QStringLiteral("toastClose")), Qt::LeftButton);
    EXPECT_FALSE(toast.get());
    clock.advance(1s);
    const ToastNotification next(ToastType::warning, QStringLiteral("Next"));
    toast = next;
    clock.advance(2500ms);
    EXPECT_EQ(toast.get(), next);
    clock.advance(500ms);
    EXPECT_FALSE(toast.get());

    toast = ToastNotification(ToastType::info, QStringLiteral("At once"), std::nullopt, 0);
    clock.advance(1ns);
    EXPECT_FALSE(toast.get());
    host.resize(200, 600);
    toast = ToastNotification(ToastType::info, QStringLiteral("Narrow"));
    EXPECT_EQ(modifier->banner()->width(), ToastView::minimumWidth);
}

TEST(AppUpdateNotificationView, FollowsThePublishedUpdate)
{
    tessaroy::platform::ManualClock clock;
    tessaroy::views::AppUpdateService::Dependencies dependencies;
    dependencies.http = std::make_shared<tessaroy::platform::HttpClient>();
    dependencies.scheduler = &clock;
    dependencies.webBaseURL = QUrl(QStringLiteral("https://example.test"));
    QList<QUrl> opened;
    dependencies.openBrowser = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    tessaroy::views::AppUpdateService updates(std::move(dependencies));
    QWidget window;
    auto* banner = new AppUpdateNotificationView(updates, &window);
    auto* badge = new UpdateIndicatorBadge(updates, &window);
    window.show();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(badge->isVisible());

    const auto find
        = [&](const char* name) { return banner->findChild<QPushButton*>(QString::fromLatin1(name)); };
    tessaroy::views::AppUpdate update {QStringLiteral("2.1"), QStringLiteral("210"),
        QDateTime(QDate(2026, 12, 1), QTime(9, 30), QTimeZone::utc()),
        QStringLiteral("https://example.test/get"),
        QStringLiteral("*Faster* start\nSee <b>https://example.test</b>"), QStringLiteral("12.0"), false};
    updates.availableUpdate = update;
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FALSE(banner->findChild<QLabel*>(QStringLiteral("critical"))->isVisible());
    EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("versionLine"))->text(),
        QStringLiteral("Version 2.1 is ready to download"));
    EXPECT_TRUE(find("details")->isVisible());
    EXPECT_FALSE(banner->findChild<QWidget*>(QStringLiteral("detailsSection"))->isVisible());

    find("details")->click();
    EXPECT_TRUE(banner->isExpanded());
    EXPECT_FALSE(find("details")->isVisible());
    EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("notesExcerpt"))->text(), update.releaseNotes);

    find("download")->click();
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://example.test/get"))});
    EXPECT_TRUE(banner->isVisible());

    find("viewFullReleaseNotes")->click();
    ASSERT_NE(banner->releaseNotes(), nullptr);
    EXPECT_EQ(banner->releaseNotes()->findChild<QLabel*>(QStringLiteral("releaseNotesText"))->text(),
        update.releaseNotes);
    EXPECT_EQ(banner->releaseNotes()->findChild<QWidget*>(QStringLiteral("criticalWarning")), nullptr);
    QTest::keyClick(banner->releaseNotes(), Qt::Key_Escape);
    EXPECT_TRUE(banner->releaseNotes() == nullptr || !banner->releaseNotes()->isVisible());

    // "Later" hides both; the same update found again brings the banner back as it was.
    find("later")->click();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(badge->isVisible());
    update.isCritical = true;
    updates.availableUpdate = update;
    EXPECT_TRUE(banner->isExpanded());
    EXPECT_TRUE(banner->findChild<QLabel*>(QStringLiteral("critical"))->isVisible());
    ReleaseNotesView sheet(update);
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("criticalWarning")), nullptr);
}

TEST(MultiviewWindowController, EveryShowInstallsItsDrawerAndTellsWhenClosed)
{
    auto& controller = MultiviewWindowController::shared();
    int closedFirst = 0;
    int closedSecond = 0;
    auto* first = new QLabel(QStringLiteral("first"));
    controller.show(first, [&] { ++closedFirst; });
    ASSERT_NE(controller.window(), nullptr);
    QWidget* window = controller.window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Multiview"));
    EXPECT_EQ(window->geometry(), QRect(200, 200, 900, 500));
    EXPECT_EQ(controller.drawer(), first);

    window->close();
    EXPECT_EQ(closedFirst, 1);
    window->setGeometry(300, 250, 700, 400);
    auto* second = new QLabel(QStringLiteral("second"));
    controller.show(second, [&] { ++closedSecond; });
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(controller.drawer(), second);
    EXPECT_EQ(window->geometry(), QRect(300, 250, 700, 400));
    controller.close();
    EXPECT_EQ(closedSecond, 1);
    EXPECT_EQ(closedFirst, 1);

    // The drawer it shows already, shown again, is kept, not deleted and then installed.
    QPointer<QLabel> kept(second);
    controller.show(second, [] {});
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(controller.drawer(), second);
    EXPECT_EQ(second->parentWidget(), window);
    controller.close();
}

TEST(PerformanceOverlay, ShowsItsMonitorsFiguresWhenExpanded)
{
    struct Sampler final : tessaroy::views::ProcessSampler {
        std::optional<double> cpuSeconds() override { return 0.0; }
        std::optional<std::uint64_t> residentBytes() override { return 600ull * 1024 * 1024; }
    };
    tessaroy::platform::ManualClock clock;
    std::uint64_t dropped = 2;
    PerformanceOverlay overlay(std::make_unique<tessaroy::views::PerformanceMonitor>(
        tessaroy::views::PerformanceMonitor::Dependencies {std::make_shared<Sampler>(), &clock, &clock,
            [] { return std::uint64_t(0); }, [&] { return dropped; }}));
    overlay.show();
    EXPECT_FALSE(overlay.findChild<QLabel*>(QStringLiteral("valueCPU"))->isVisible());
    QTest::mouseClick(overlay.findChild<QToolButton*>(QStringLiteral("performanceHeader")), Qt::LeftButton);
    EXPECT_TRUE(overlay.isExpanded());
    dropped = 9;
    clock.advance(tessaroy::views::PerformanceMonitor::updateInterval);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueMemory"))->text(), QStringLiteral("600 MB"));
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueFPS"))->text(), QStringLiteral("0"));
    // Counted from when the monitor started.
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueDropped"))->text(), QStringLiteral("7"));
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueEnergy"))->text(), QStringLiteral("Low"));
}
