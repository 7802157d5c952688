/*
 * Checks the shell's views one by one: toasts, the update banner and its release notes, the
 * multiview window, the performance overlay, and the glass button, monitor and status chips. Toast
 * lifetimes and monitor ticks run on a manual clock that moves only when a test advances it, while
 * animations run in real time and are waited for with spinUntil. A MotionOn object turns
 * animations on for its scope; without one a view jumps to its end state. Child widgets are found
 * by object name, so renaming one breaks its test. Colours are read from rendered pixels, icons or
 * palettes.
 */
#include "Platform/Time/ManualClock.h"
#include "Platform/Ui/FontRole.h"
#include "Support/EventLoop.h"
#include "Views/Controls/RevealMotion.h"
#include "Views/Controls/TransitionEffect.h"
#include "Views/Controls/ViewMotion.h"
#include "Views/Shell/AppUpdateNotificationView.h"
#include "Views/Shell/AppUpdateService.h"
#include "Views/Shell/LiquidGlassButton.h"
#include "Views/Shell/LiquidGlassMonitor.h"
#include "Views/Shell/LiquidGlassMonitorFrame.h"
#include "Views/Shell/MultiviewWindowController.h"
#include "Views/Shell/PerformanceOverlay.h"
#include "Views/Shell/ReleaseNotesView.h"
#include "Views/Shell/StatusIndicator.h"
#include "Views/Shell/StatusIndicatorLabel.h"
#include "Views/Shell/ToastModifier.h"
#include "Views/Shell/ToastView.h"
#include "Views/Shell/UpdateIndicatorBadge.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/SymbolInk.h"
#include "Views/ViewMotionOn.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using tessaroy::views::ToastNotification;
using tessaroy::views::ToastType;
using namespace tessaroy::views;

// The binding is the single source: writing a toast to it puts up a banner, and the modifier
// writes it back to empty when the time is up or the close button is clicked. The checks therefore
// read the binding for lifetime and the banner for looks.
TEST(ToastModifier, EachToastKeepsItsOwnTime)
{
    tessaroy::platform::ManualClock clock;
    QWidget host;
    host.resize(800, 600);
    ToastModifier::Binding toast;
    auto* modifier = new ToastModifier(&host, toast, clock);

    toast = ToastNotification(ToastType::success, QStringLiteral("Saved"));
    ASSERT_NE(modifier->banner(), nullptr);
    // The host's 800 pixels leave room for the widest banner. Without a message no message label
    // is built at all, hence the null pointer instead of a hidden label.
    EXPECT_EQ(modifier->banner()->width(), ToastView::maximumWidth);
    EXPECT_EQ(modifier->banner()->findChild<QLabel*>(QStringLiteral("toastMessage")), nullptr);

    // A toast written two seconds into a three-second one still stays its full three seconds.
    clock.advance(2s);
    const ToastNotification second(ToastType::error, QStringLiteral("Failed"), QStringLiteral("Disk full"));
    toast = second;
    // Now 3.5 s on the clock: the first toast's clearing was due at 3 s and must not have touched
    // the second, which was written at 2 s. The next step reaches 5 s, exactly its own end.
    clock.advance(1500ms);
    EXPECT_EQ(toast.get(), second);
    clock.advance(1500ms);
    EXPECT_FALSE(toast.get());

    // A toast closed by hand leaves a pending clearing behind that must not remove the next one.
    toast = ToastNotification(ToastType::info, QStringLiteral("First"));
    // The first toast would have run out three seconds from here. The next one is written at 1 s,
    // so at 3.5 s that old moment has passed while the next still has half a second left, and at 4
    // s it goes on its own time.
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

    // A duration of zero means gone at the clock's first move, not shown without end; one
    // nanosecond is enough to reach the deadline.
    toast = ToastNotification(ToastType::info, QStringLiteral("At once"), std::nullopt, 0);
    clock.advance(1ns);
    EXPECT_FALSE(toast.get());
    // A host narrower than the minimum does not squeeze the banner: it keeps its minimum width and
    // is wider than the host.
    host.resize(200, 600);
    toast = ToastNotification(ToastType::info, QStringLiteral("Narrow"));
    EXPECT_EQ(modifier->banner()->width(), ToastView::minimumWidth);
}

// A toast slides down from the top as it fades in and leaves the same way before it goes; one that
// replaces a shown toast takes its place without moving.
// Each kind's symbol in its colour at the title-3 size; the close cross small and secondary; the
// banner's padding, spacing and widths.
TEST(ToastView, KeepsTheMeasuresOfItsKind)
{
    for (const ToastType type : {ToastType::success, ToastType::error, ToastType::info, ToastType::warning}) {
        ToastView toast(
            ToastNotification(type, QStringLiteral("Saved"), QStringLiteral("All is well")), [] {});
        const QPixmap symbol = toast.findChild<QLabel*>(QStringLiteral("toastSymbol"))->pixmap();
        // Measured in device-independent pixels, so a screen with a higher pixel ratio, whose
        // pixmap holds more pixels, gives the same height.
        EXPECT_EQ(symbol.deviceIndependentSize().toSize().height(),
            tessaroy::platform::font(tessaroy::platform::FontRole::title3).pixelSize());
        EXPECT_TRUE(tessaroy::test::nearColour(tessaroy::test::symbolInk(symbol), color(type))) << icon(type);
        const auto* close = toast.findChild<QToolButton*>(QStringLiteral("toastClose"));
        // The icon is rendered at the button's own icon size, so the colour is read from the cross
        // as it is drawn there.
        EXPECT_TRUE(
            tessaroy::test::nearColour(tessaroy::test::symbolInk(close->icon().pixmap(close->iconSize())),
                toast.palette().color(QPalette::PlaceholderText)));
        EXPECT_EQ(toast.layout()->contentsMargins(), QMargins(16, 16, 16, 16));
        EXPECT_EQ(toast.layout()->spacing(), 12);
        // Qualified with QWidget because ToastView has members of its own by these names, which
        // hide the inherited getters. What is checked is the limit set on the widget, not the
        // constant.
        EXPECT_EQ(toast.QWidget::minimumWidth(), 300);
        EXPECT_EQ(toast.QWidget::maximumWidth(), 500);
    }
}

TEST(ToastModifier, SlidesInFromTheTopAndOutAgain)
{
    // Held to the end of the test, so the entrance, the replacement and the exit below all run
    // with animations on.
    const tessaroy::test::MotionOn motion;
    tessaroy::platform::ManualClock clock;
    QWidget host;
    host.resize(800, 600);
    host.show();
    ToastModifier::Binding toast;
    auto* modifier = new ToastModifier(&host, toast, clock);

    toast = ToastNotification(ToastType::success, QStringLiteral("Saved"));
    // Guarded pointers, because a banner that has been replaced or has left may be deleted while
    // the event loop spins; a plain pointer would dangle in the checks below.
    const QPointer<ToastView> first = modifier->banner();
    ASSERT_TRUE(first);
    const QPointer<TransitionEffect> entering = qobject_cast<TransitionEffect*>(first->graphicsEffect());
    ASSERT_TRUE(entering);
    EXPECT_EQ(entering->kind(), TransitionEffect::Kind::fromTopEdge);
    // Read before the event loop runs again, so the animation cannot have finished yet; the same
    // goes for the other checks for less than 1 right after a change.
    EXPECT_LT(entering->progress(), 1.0);
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return entering->progress() == 1.0; }));

    toast = ToastNotification(ToastType::error, QStringLiteral("Failed"));
    const QPointer<ToastView> second = modifier->banner();
    ASSERT_TRUE(second);
    const auto* replacing = qobject_cast<TransitionEffect*>(second->graphicsEffect());
    ASSERT_TRUE(replacing);
    EXPECT_EQ(replacing->progress(), 1.0) << "a replacement does not move";
    // Either outcome will do: the replaced banner may be deleted already or just hidden, as long
    // as two banners are not seen together.
    EXPECT_TRUE(!first || first->isHidden());

    // Emptying the binding takes the banner off the modifier's books at once, while the widget
    // lives on until it has slid out. In that time it lets mouse clicks through, so a banner on
    // its way out does not block what lies beneath.
    toast = std::nullopt;
    EXPECT_EQ(modifier->banner(), nullptr);
    ASSERT_TRUE(second) << "it leaves before it goes";
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(tessaroy::test::spinUntil([&] { return !second || second->isHidden(); }));

    // A toast shown alone again comes in from the top.
    toast = ToastNotification(ToastType::info, QStringLiteral("Again"));
    ASSERT_TRUE(modifier->banner());
    EXPECT_LT(qobject_cast<TransitionEffect*>(modifier->banner()->graphicsEffect())->progress(), 1.0);
}

namespace {

// An update service that checks nothing by itself and records the pages it opens.
tessaroy::views::AppUpdateService::Dependencies updateServiceDependencies(
    tessaroy::platform::ManualClock& clock, QList<QUrl>& opened)
{
    tessaroy::views::AppUpdateService::Dependencies dependencies;
    // A plain client, there to fill the dependency; these tests publish their updates by hand
    // instead of fetching them. The scheduler is the manual clock, so no timed check starts unless
    // a test advances it.
    dependencies.http = std::make_shared<tessaroy::platform::HttpClient>();
    dependencies.scheduler = &clock;
    // The .test domain is reserved for testing, so the base address can never lead to a real site.
    dependencies.webBaseURL = QUrl(QStringLiteral("https://example.test"));
    // Records the page and reports success without starting a browser. The list is held by
    // reference, so it must outlive the service; the tests declare it first for that reason.
    dependencies.openBrowser = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    return dependencies;
}

using tessaroy::test::MotionOn;

} // namespace

// Follows one update from publication to dismissal and back. The test writes availableUpdate
// itself, which is what the banner and the badge react to, and the window is shown first because
// isVisible() is true only when the ancestors are visible too.
TEST(AppUpdateNotificationView, FollowsThePublishedUpdate)
{
    tessaroy::platform::ManualClock clock;
    QList<QUrl> opened;
    tessaroy::views::AppUpdateService updates(updateServiceDependencies(clock, opened));
    QWidget window;
    auto* banner = new AppUpdateNotificationView(updates, &window);
    auto* badge = new UpdateIndicatorBadge(updates, &window);
    window.show();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(badge->isVisible());

    const auto find
        = [&](const char* name) { return banner->findChild<QPushButton*>(QString::fromLatin1(name)); };
    // The notes carry markdown and HTML marks, which must come through in the labels' text as
    // written. They are two lines long, under the excerpt's limit of three, so the excerpt equals
    // the whole text.
    tessaroy::views::AppUpdate update {QStringLiteral("2.1"), QStringLiteral("210"),
        QDateTime(QDate(2026, 12, 1), QTime(9, 30), QTimeZone::utc()),
        QStringLiteral("https://example.test/get"),
        QStringLiteral("*Faster* start\nSee <b>https://example.test</b>"), QStringLiteral("12.0"), false};
    updates.availableUpdate = update;
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(badge->isVisible());
    // The critical mark of the banner is always built and merely hidden, while the sheet builds
    // its warning only for a critical update; that is why one is tested for visibility and the
    // other for existence.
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
    // Exactly one page, the update's own download address and not the base address. Downloading
    // does not dismiss the banner.
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://example.test/get"))});
    EXPECT_TRUE(banner->isVisible());

    find("viewFullReleaseNotes")->click();
    ASSERT_NE(banner->releaseNotes(), nullptr);
    EXPECT_EQ(banner->releaseNotes()->findChild<QLabel*>(QStringLiteral("releaseNotesText"))->text(),
        update.releaseNotes);
    EXPECT_EQ(banner->releaseNotes()->findChild<QWidget*>(QStringLiteral("criticalWarning")), nullptr);
    QTest::keyClick(banner->releaseNotes(), Qt::Key_Escape);
    // Closing may delete the sheet or only hide it; both count as closed.
    EXPECT_TRUE(banner->releaseNotes() == nullptr || !banner->releaseNotes()->isVisible());

    // "Later" hides both; the same update found again brings the banner back as it was.
    find("later")->click();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(badge->isVisible());
    // Only the critical flag differs from the update put off before. Writing it again brings the
    // banner back still expanded, so the expanded state outlives "Later", and the critical mark
    // now follows the new value.
    update.isCritical = true;
    updates.availableUpdate = update;
    EXPECT_TRUE(banner->isExpanded());
    EXPECT_TRUE(banner->findChild<QLabel*>(QStringLiteral("critical"))->isVisible());
    ReleaseNotesView sheet(update);
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("criticalWarning")), nullptr);
}

// The banner's and the sheet's texts in their styles and weights, their symbols in their colours.
TEST(AppUpdateViewsLook, TextsAndSymbolsKeepTheirFontsAndColours)
{
    using tessaroy::platform::FontRole;
    tessaroy::platform::ManualClock clock;
    QList<QUrl> opened;
    tessaroy::views::AppUpdateService updates(updateServiceDependencies(clock, opened));
    AppUpdateNotificationView banner(updates);
    // Marked critical, so the texts and the symbol of the critical warning exist to be measured.
    const tessaroy::views::AppUpdate update {QStringLiteral("2.1"), QStringLiteral("210"),
        QDateTime(QDate(2026, 12, 1), QTime(9, 30), QTimeZone::utc()),
        QStringLiteral("https://example.test/get"), QStringLiteral("Notes"), QStringLiteral("12.0"), true};
    updates.availableUpdate = update;
    ReleaseNotesView sheet(update);
    struct Text {
        QWidget* host;
        const char* name;
        FontRole role;
        QFont::Weight weight;
    };
    // The banner and the sheet are never shown here: findChild also finds hidden widgets, and
    // their fonts are set without showing them. Sizes are compared with the platform's font for
    // the role, not with fixed numbers, so the table holds if a role's size changes.
    for (const Text& text : {Text {&banner, "title", FontRole::headline, QFont::DemiBold},
             Text {&banner, "critical", FontRole::caption2, QFont::Bold},
             Text {&banner, "whatsNew", FontRole::subheadline, QFont::DemiBold},
             Text {&banner, "factVersion", FontRole::subheadline, QFont::Medium},
             Text {&banner, "viewFullReleaseNotes", FontRole::caption, QFont::Normal},
             Text {&banner, "showLess", FontRole::caption, QFont::Normal},
             Text {&sheet, "version", FontRole::title2, QFont::Bold},
             Text {&sheet, "build", FontRole::subheadline, QFont::Normal},
             Text {&sheet, "criticalHeading", FontRole::subheadline, QFont::DemiBold},
             Text {&sheet, "criticalText", FontRole::caption, QFont::Normal}}) {
        const auto* widget = text.host->findChild<QWidget*>(QString::fromLatin1(text.name));
        // A missing widget ends the test with its name instead of crashing on the font reads
        // below.
        ASSERT_NE(widget, nullptr) << text.name;
        EXPECT_EQ(widget->font().pixelSize(), tessaroy::platform::font(text.role).pixelSize()) << text.name;
        EXPECT_EQ(widget->font().weight(), text.weight) << text.name;
    }
    const QColor secondary = sheet.palette().color(QPalette::PlaceholderText);
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("build"))->foregroundRole(), QPalette::PlaceholderText);
    EXPECT_TRUE(tessaroy::test::nearColour(
        tessaroy::test::symbolInk(sheet.findChild<QLabel*>(QStringLiteral("calendar"))->pixmap()),
        secondary));
    EXPECT_TRUE(tessaroy::test::nearColour(
        tessaroy::test::symbolInk(sheet.findChild<QLabel*>(QStringLiteral("criticalSymbol"))->pixmap()),
        tessaroy::views::TahoeDesign::SystemColors::red));
}

// The controller is shared by the whole process and keeps one window: closing hides it, and the
// next show reuses it with the place and size it was left in. Each show brings its own drawer and
// its own callback for the closing.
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
    // At (200, 200), not centred, as far as the screen allows with its frame.
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect placed = window->geometry();
    // How far the window system's frame reaches past the content on each side, all zeros where
    // there is no frame. With a title bar 30 pixels high, the wanted content at (200, 200) of 900
    // by 500 becomes a frame at (200, 170) of 900 by 530, which is then clamped to the screen.
    const QMargins margins(placed.left() - frame.left(), placed.top() - frame.top(),
        frame.right() - placed.right(), frame.bottom() - placed.bottom());
    EXPECT_EQ(frame, WindowGeometry::clamped(QRect(200, 200, 900, 500).marginsAdded(margins), screen));
    EXPECT_TRUE(screen.contains(frame)) << "opens on the screen";
    EXPECT_EQ(controller.drawer(), first);

    window->close();
    EXPECT_EQ(closedFirst, 1);
    // Moved while closed, to a place that differs from the opening one, so the check after the
    // second show can tell a kept geometry from a fresh placement.
    window->setGeometry(60, 50, 700, 400);
    auto* second = new QLabel(QStringLiteral("second"));
    controller.show(second, [&] { ++closedSecond; });
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(controller.drawer(), second);
    EXPECT_EQ(window->geometry(), QRect(60, 50, 700, 400));
    controller.close();
    EXPECT_EQ(closedSecond, 1);
    // Still one: the second show replaced the first callback, so closing again does not call it a
    // second time.
    EXPECT_EQ(closedFirst, 1);

    // The drawer it shows already, shown again, is kept, not deleted and then installed.
    QPointer<QLabel> kept(second);
    // The guarded pointer turns null if the controller deletes the old drawer before it looks at
    // the new one, which here is the same widget.
    controller.show(second, [] {});
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(controller.drawer(), second);
    EXPECT_EQ(second->parentWidget(), window);
    controller.close();
}

TEST(AppUpdateNotificationView, CutsLongNotesToThreeLinesAndSpringsOpen)
{
    tessaroy::platform::ManualClock clock;
    QList<QUrl> opened;
    tessaroy::views::AppUpdateService updates(updateServiceDependencies(clock, opened));
    QWidget window;
    window.resize(500, 400);
    auto* banner = new AppUpdateNotificationView(updates, &window);
    banner->setGeometry(0, 0, 500, 400);
    window.show();
    // Twelve lines, far above the excerpt's three, so the cut has to happen.
    QString notes;
    for (int line = 1; line <= 12; ++line)
        notes += QStringLiteral("Line %1 of what is new in this release, told at some length.\n").arg(line);
    updates.availableUpdate = tessaroy::views::AppUpdate {QStringLiteral("2.1"), QStringLiteral("210"),
        QDateTime(QDate(2026, 12, 1), QTime(9, 30), QTimeZone::utc()),
        QStringLiteral("https://example.test/get"), notes, QStringLiteral("12.0"), false};
    auto* details = banner->findChild<QWidget*>(QStringLiteral("detailsSection"));
    // The effect sits on the details from the start, at rest, and is only set moving by a click.
    auto* effect = qobject_cast<TransitionEffect*>(details->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->kind(), TransitionEffect::Kind::fromTopEdge);
    {
        // Motion is on only for the opening; once this scope ends, "Show less" hides the details
        // at once, which the last checks rely on.
        MotionOn motion;
        banner->findChild<QPushButton*>(QStringLiteral("details"))->click();
        EXPECT_TRUE(details->isVisible());
        EXPECT_LT(effect->progress(), 1.0) << "the details slide in on their spring";
        const auto* reveal = details->findChild<RevealMotion*>();
        ASSERT_NE(reveal, nullptr);
        EXPECT_TRUE(tessaroy::test::spinUntil([&] { return !reveal->isMoving(); }));
        EXPECT_EQ(effect->progress(), 1.0);
    }
    // Lets posted events, such as layout requests, be handled before the excerpt is read.
    QCoreApplication::processEvents();
    const QString shown = banner->findChild<QLabel*>(QStringLiteral("notesExcerpt"))->text();
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 2) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Line 1 ")));
    // The header stands apart from the details, and the facts from the notes.
    int dividers = 0;
    // A divider is recognised by its look, one pixel high with a styled background, since the
    // dividers are not looked up by name.
    for (const QWidget* child : details->findChildren<QWidget*>())
        dividers += child->height() == 1 && child->testAttribute(Qt::WA_StyledBackground) ? 1 : 0;
    EXPECT_EQ(dividers, 2);

    banner->findChild<QPushButton*>(QStringLiteral("showLess"))->click();
    EXPECT_FALSE(details->isVisible());
    // A widget has room for one graphics effect, and setting another deletes the first. The banner
    // keeps its shadow because the sliding effect belongs to the details inside it.
    EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect*>(banner->graphicsEffect()), nullptr);
}

TEST(PerformanceOverlay, ShowsItsMonitorsFiguresWhenExpanded)
{
    // Fixed readings make the rows predictable: no processor time is ever used, and 600 × 1024 ×
    // 1024 bytes is the "600 MB" expected below, so a megabyte counts 1024 × 1024 bytes here.
    struct Sampler final : tessaroy::views::ProcessSampler {
        std::optional<double> cpuSeconds() override { return 0.0; }
        std::optional<std::uint64_t> residentBytes() override { return 600ull * 1024 * 1024; }
    };
    tessaroy::platform::ManualClock clock;
    // Two frames are already dropped before the monitor exists. The counter is read through a
    // reference, so raising it to 9 later gives 9 − 2 = 7 in the row.
    std::uint64_t dropped = 2;
    PerformanceOverlay overlay(std::make_unique<tessaroy::views::PerformanceMonitor>(
        tessaroy::views::PerformanceMonitor::Dependencies {std::make_shared<Sampler>(), &clock, &clock,
            [] { return std::uint64_t(0); }, [&] { return dropped; }}));
    overlay.show();
    EXPECT_FALSE(overlay.findChild<QLabel*>(QStringLiteral("valueCPU"))->isVisible());
    // The energy dot is part of the header: a click on it expands too.
    auto* header = overlay.findChild<QAbstractButton*>(QStringLiteral("performanceHeader"));
    EXPECT_EQ(header->accessibleName(), QStringLiteral("Performance"));
    // Four pixels from the left is the middle of the dot, which takes up the first eight pixels of
    // the header.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(4, header->height() / 2));
    EXPECT_TRUE(overlay.isExpanded());
    EXPECT_TRUE(overlay.findChild<QLabel*>(QStringLiteral("valueCPU"))->isVisible());
    // Before the first tick nothing is measured: dashes, not zeros.
    const QString dash = QStringLiteral("\u2014");
    for (const char* row : {"valueCPU", "valueMemory", "valueFPS", "valueDropped", "valueEnergy"})
        EXPECT_EQ(overlay.findChild<QLabel*>(QString::fromLatin1(row))->text(), dash) << row;
    dropped = 9;
    clock.advance(tessaroy::views::PerformanceMonitor::updateInterval);
    // Gives the labels a turn of the event loop to take over the figures of the tick.
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueCPU"))->text(), dash)
        << "the first tick only takes the CPU baseline";
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueMemory"))->text(), QStringLiteral("600 MB"));
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueFPS"))->text(), QStringLiteral("0"));
    // Counted from when the monitor started.
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueDropped"))->text(), QStringLiteral("7"));
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueEnergy"))->text(), QStringLiteral("Low"));
    // A processor share needs two readings: the first tick supplied the baseline and the second
    // the difference, 0.0 − 0.0 over the interval, shown as "0.0%" and no longer as a dash.
    clock.advance(tessaroy::views::PerformanceMonitor::updateInterval);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay.findChild<QLabel*>(QStringLiteral("valueCPU"))->text(), QStringLiteral("0.0%"));
}

// The chip lies on the dark viewport whatever the window's palette: its texts take the panel's colours.
TEST(PerformanceOverlay, ReadsInThePanelsTextColoursOnTheDarkViewport)
{
    using tessaroy::views::TahoeDesign;
    struct Sampler final : tessaroy::views::ProcessSampler {
        std::optional<double> cpuSeconds() override { return 0.0; }
        std::optional<std::uint64_t> residentBytes() override { return 0; }
    };
    tessaroy::platform::ManualClock clock;
    PerformanceOverlay overlay(std::make_unique<tessaroy::views::PerformanceMonitor>(
        tessaroy::views::PerformanceMonitor::Dependencies {
            std::make_shared<Sampler>(), &clock, &clock, [] { return std::uint64_t(0); }, {}}));
    // A light theme's dark text colours are forced on the overlay, so texts that followed the
    // window's palette would come out black or grey and fail the checks.
    QPalette light = overlay.palette();
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::PlaceholderText, Qt::darkGray);
    overlay.setPalette(light);
    overlay.show();
    auto* header = overlay.findChild<QAbstractButton*>(QStringLiteral("performanceHeader"));
    // This pixmap has a pixel ratio of 1 on every screen, so the header's layout positions can be
    // used directly as pixel positions in it.
    QPixmap ink(header->size());
    ink.fill(Qt::transparent);
    // Without render flags neither the window background nor the child widgets are drawn, so what
    // lands on the transparent pixmap is the header's own ink.
    header->render(&ink, {}, QRegion(), QWidget::RenderFlags());
    // The text starts after the dot of 8 pixels and a gap of 6. What stands to the right of the
    // text, after another gap of 6, is checked separately; that cut-out reaches past the edge, and
    // copy() keeps the part inside.
    const int textLeft = 8 + 6;
    const int textWidth = QFontMetrics(header->font()).horizontalAdvance(header->text());
    EXPECT_TRUE(
        tessaroy::test::nearColour(tessaroy::test::symbolInk(ink.copy(textLeft, 0, textWidth, ink.height())),
            TahoeDesign::Colors::primaryText));
    EXPECT_TRUE(tessaroy::test::nearColour(
        tessaroy::test::symbolInk(ink.copy(textLeft + textWidth + 6, 0, ink.width(), ink.height())),
        TahoeDesign::Colors::secondaryText));
    for (QLabel* label : overlay.findChildren<QLabel*>()) {
        // Labels named "value…" hold figures and take the primary colour; the others are captions
        // in the secondary one. A new label has to follow this naming to pass.
        const QColor wanted = label->objectName().startsWith(QStringLiteral("value"))
            ? TahoeDesign::Colors::primaryText
            : TahoeDesign::Colors::secondaryText;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), wanted) << label->text().toStdString();
    }
}

TEST(PerformanceOverlay, SwingsOpenWhileTheRowsScaleAndFadeIn)
{
    struct Sampler final : tessaroy::views::ProcessSampler {
        std::optional<double> cpuSeconds() override { return 0.0; }
        std::optional<std::uint64_t> residentBytes() override { return 0; }
    };
    MotionOn motion;
    tessaroy::platform::ManualClock clock;
    PerformanceOverlay overlay(std::make_unique<tessaroy::views::PerformanceMonitor>(
        tessaroy::views::PerformanceMonitor::Dependencies {
            std::make_shared<Sampler>(), &clock, &clock, [] { return std::uint64_t(0); }, {}}));
    overlay.show();
    // The container of the rows is reached through one of its labels; the effect and the reveal
    // motion both belong to it.
    auto* rows = overlay.findChild<QLabel*>(QStringLiteral("valueCPU"))->parentWidget();
    auto* effect = qobject_cast<TransitionEffect*>(rows->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->kind(), TransitionEffect::Kind::scaledFromTopLeading);

    auto* header = overlay.findChild<QAbstractButton*>(QStringLiteral("performanceHeader"));
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(rows->isVisible());
    EXPECT_LT(effect->progress(), 1.0) << "the rows come in, not at once";
    const auto* reveal = rows->findChild<RevealMotion*>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return !reveal->isMoving(); }));
    EXPECT_EQ(effect->progress(), 1.0);
    // While opening, the height is limited to make the rows swing out. The limit must be lifted at
    // the end, or the rows would stay cut to the height they had when the motion stopped.
    EXPECT_EQ(rows->maximumHeight(), QWIDGETSIZE_MAX);

    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(rows->isVisible()) << "the rows fade out before they go";
    // Clicked again before the event loop has run, so the closing is caught halfway. The hiding
    // that belongs to it must be dropped, or the rows would vanish after they had been opened
    // again.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return !reveal->isMoving(); }));
    EXPECT_TRUE(rows->isVisible()) << "opened again on their way out, they stay";
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(tessaroy::test::spinUntil([&] { return !rows->isVisible(); }));
    // The effect ends fully closed, ready for the next opening to start from nothing.
    EXPECT_EQ(effect->progress(), 0.0);
}

TEST(LiquidGlassButton, EasesIntoThePressAndBack)
{
    LiquidGlassButton button(QStringLiteral("TAKE"), Qt::red, LiquidGlassButton::ButtonSize::medium);
    button.show();
    {
        MotionOn motion;
        QTest::mousePress(&button, Qt::LeftButton);
        // Read right after the event, without spinning, so a press that jumped would show as 1.0
        // here; after the release the amount must likewise still be above zero.
        EXPECT_LT(button.pressAmount(), 1.0) << "the press eases in, it does not jump";
        EXPECT_TRUE(tessaroy::test::spinUntil([&] { return button.pressAmount() == 1.0; }));
        QTest::mouseRelease(&button, Qt::LeftButton);
        EXPECT_GT(button.pressAmount(), 0.0);
        EXPECT_TRUE(tessaroy::test::spinUntil([&] { return button.pressAmount() == 0.0; }));
    }
    // Where motion is instant, the press shows at once.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.pressAmount(), 1.0);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(button.pressAmount(), 0.0);
}

TEST(LiquidGlassMonitor, GlowsStronglyOnlyWhileActive)
{
    LiquidGlassMonitor monitor {QColor(Qt::red), 8, 0.8, false};
    // Inactive, the glow keeps 0.8 × 0.3 = 0.24 of opacity and half of its radius of 8. The
    // comparison allows a small error because QColor stores alpha as an integer, not as the exact
    // fraction.
    EXPECT_NEAR(monitor.glow().color.alphaF(), 0.24, 0.001);
    EXPECT_EQ(monitor.glow().radius, 4);
    EXPECT_EQ(monitor.borderWidth(), 1);
    monitor.isActive = true;
    EXPECT_NEAR(monitor.glow().color.alphaF(), 0.8, 0.001);
    EXPECT_EQ(monitor.glow().radius, 8);
    EXPECT_EQ(monitor.borderWidth(), 2);

    // The picture lies on black, clipped to the rounded frame and under its outline.
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        // The picture is painted as a plain square-cornered rectangle, so a rounded corner can
        // only come from the monitor's clipping.
        QPainter painter(&image);
        monitor.paint(painter, QRectF(20, 20, 80, 40),
            [](QPainter& picture) { picture.fillRect(QRectF(20, 20, 80, 40), Qt::blue); });
    }
    // The frame covers x 20 to 100 and y 20 to 60. The points are its middle, its top left corner,
    // the middle of its left edge, and one three pixels outside that edge, where the image was
    // transparent before the glow.
    EXPECT_EQ(image.pixel(60, 40), QColor(Qt::blue).rgba());
    EXPECT_NE(image.pixel(20, 20), QColor(Qt::blue).rgba()) << "the corner is rounded off";
    EXPECT_GT(qRed(image.pixel(20, 40)), 128) << "the outline";
    EXPECT_GT(qRed(image.pixel(17, 40)), 0) << "the glow outside the frame";
}

TEST(StatusIndicator, IsBrightOnlyWhileActive)
{
    StatusIndicator indicator {QColor(Qt::green), true};
    // The opacities are plain numbers and compared exactly; the shadow's alpha has been through a
    // QColor and needs the tolerance.
    EXPECT_EQ(indicator.fillOpacity(), 0.2);
    EXPECT_EQ(indicator.borderOpacity(), 0.4);
    EXPECT_NEAR(indicator.shadow().color.alphaF(), 0.2, 0.001);
    indicator.isActive = false;
    EXPECT_EQ(indicator.fillOpacity(), 0.06);
    EXPECT_EQ(indicator.borderOpacity(), 0.12);
    EXPECT_NEAR(indicator.shadow().color.alphaF(), 0.05, 0.001);
    EXPECT_EQ(indicator.shadow().radius, 3);
    EXPECT_EQ(indicator.shadow().y, 1);
}

TEST(LiquidGlassMonitorFrame, OutlinesThePictureAndRoundsItsCorners)
{
    auto* picture = new QWidget;
    // A plain child widget does not paint its background by itself; without this the palette's red
    // would not appear in the grab.
    picture->setAutoFillBackground(true);
    QPalette red = picture->palette();
    red.setColor(QPalette::Window, Qt::red);
    picture->setPalette(red);
    QWidget holder;
    holder.resize(320, 180);
    picture->setParent(&holder);
    picture->setGeometry(holder.rect());
    auto* frame = new LiquidGlassMonitorFrame({QColor(Qt::green), 12, 0.4, true}, &holder);
    frame->frame(picture, holder.rect());
    holder.show();
    const QImage shot = holder.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(160, 90)), QColor(Qt::red)) << "the picture shows inside";
    // The leftmost pixel at half height lies on the outline, away from the rounded corners, so it
    // shows the green line over the red picture.
    const QColor edge(shot.pixel(0, 90));
    EXPECT_GT(edge.green(), 150) << "the outline in the frame's colour";
    EXPECT_LT(edge.red(), 100);
    EXPECT_NE(QColor(shot.pixel(0, 0)), QColor(Qt::red)) << "the corner is rounded off";
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks reach the picture";
    EXPECT_FALSE(frame->mask().contains(QPoint(160, 90))) << "the picture repaints without the frame";
}

TEST(LiquidGlassMonitorFrame, RedrawsItsOutlineForANewLookAndSize)
{
    QWidget holder;
    holder.resize(320, 180);
    auto* picture = new QWidget(&holder);
    picture->setGeometry(holder.rect());
    auto* frame = LiquidGlassMonitorFrame::over(picture, {QColor(Qt::green), 12, 0.4, true});
    // The frame is drawn once in green before it changes, so an outline kept from that drawing
    // would be caught in the checks below.
    holder.show();
    (void)holder.grab();
    frame->setLook({QColor(Qt::blue), 12, 0.4, true});
    EXPECT_GT(QColor(holder.grab().toImage().pixel(0, 90)).blue(), 150) << "the new look at once";
    // The frame itself is not resized here: it has to follow the picture's new size without being
    // told.
    holder.resize(400, 200);
    picture->resize(400, 200);
    const QImage shot = holder.grab().toImage();
    // The right and bottom points lie on the edges of the new size; an outline left at 320 by 180
    // would run at 319 and 179 and miss them. Low green also rules out the old colour.
    for (const QPoint& edge : {QPoint(0, 100), QPoint(399, 100), QPoint(200, 199)}) {
        const QColor colour(shot.pixel(edge));
        EXPECT_GT(colour.blue(), 150) << "the outline in the new colour at " << edge.x() << "," << edge.y();
        EXPECT_LT(colour.green(), 100);
    }
}

TEST(StatusIndicatorLabel, PutsItsTextOnTheTintedChip)
{
    StatusIndicatorLabel label(QStringLiteral("PROGRAM"), {QColor(Qt::red), true});
    label.setStyleSheet(QStringLiteral("QLabel { padding: 4px 12px; }"));
    // Sized after the style sheet is set, because the padding is part of the size hint.
    label.resize(label.sizeHint());
    EXPECT_EQ(label.accessibleName(), QStringLiteral("PROGRAM"));
    const QImage active = label.grab().toImage();
    label.setIndicator({QColor(Qt::red), false});
    const QImage inactive = label.grab().toImage();
    // A point of the chip that no letter covers: redder while active.
    const QPoint chip(3, label.height() / 2);
    // Red minus blue measures the tint alone: a grey background adds equally to both and cancels
    // out, so the check does not depend on the theme.
    EXPECT_GT(qRed(active.pixel(chip)) - qBlue(active.pixel(chip)),
        qRed(inactive.pixel(chip)) - qBlue(inactive.pixel(chip)));
}
