// Each camera diagnostic window over a show whose synthetic camera streams: it opens, shows what the
// device layer reports of the camera and a frame count that advances, and on close leaves no capture,
// thread or timer of its own behind while the show's feed goes on delivering.
#include "Views/Diagnostics/AdvancedCameraDebugView.h"
#include "Views/Diagnostics/CameraConnectionDebugView.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/CameraDiagnosticsWindow.h"
#include "Views/Diagnostics/CameraStateMonitorView.h"
#include "Views/Diagnostics/DiagnosticsLogList.h"
#include "Views/Diagnostics/DiagnosticsProduction.h"
#include "Views/Diagnostics/DropCatcherView.h"
#include "Views/Main/StatusDot.h"
#include "Views/Style/TahoeDesign.h"

#include "Production/ProductionTestRig.h"

#include "Devices/CameraFeed.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Platform/Ui/AccessibleNames.h"
#include "Platform/Ui/FontRole.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

using views::CameraDiagnosticsKind;

// Every text the window shows: labels, buttons and list rows.
QStringList diagnosticsTexts(const QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        texts << button->text();
    for (const QListWidget* list : window->findChildren<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
    }
    return texts;
}

// The number after `prefix` in the last text that has one (the newest row of a list); -1 when none does.
int diagnosticsNumberAfter(const QWidget* window, const QString& prefix)
{
    const QRegularExpression pattern(QRegularExpression::escape(prefix) + QStringLiteral("(\\d+)"));
    int number = -1;
    for (const QString& text : diagnosticsTexts(window)) {
        if (const auto match = pattern.match(text); match.hasMatch())
            number = match.captured(1).toInt();
    }
    return number;
}

QPushButton* diagnosticsButton(const QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

bool diagnosticsPress(QWidget* window, const QString& text)
{
    QPushButton* button = diagnosticsButton(window, text);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// The process's threads but the idle ones of Qt's shared pool, which linger a while by design.
int diagnosticsThreadCount()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && !name.readAll().startsWith("Thread (pooled)"))
            ++count;
    }
    return count;
}

struct DiagnosticsCase {
    CameraDiagnosticsKind kind;
    // The press that starts its capture; none when it shows the show's own feed.
    QString press;
    // What precedes its frame count.
    QString countPrefix;
    // Its count stops at the first frame.
    bool countsOnce = false;
};

// A show whose camera streams, on program.
class CameraDiagnosticsShowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::AccessibleNames::install();
        rig.devices.addCamera("A");
        rig.devices.cameras.setFreeRunning(true);
        show = rig.build();
        ASSERT_TRUE(show);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*show, 1));
        showFeed = show->cameraFeedManager().activeFeeds->front();
        show->cameraFeedManager().selectFeedForLiveProduction(showFeed);
        // Once the show has made a preview, the process-wide worker threads of the conversions exist.
        ASSERT_TRUE(advanceUntil([&] { return !showFeed->previewImage->isNull(); }));
    }
    void TearDown() override
    {
        if (show)
            QCoro::waitFor(show->cleanup());
    }

    // Spins until `done`, keeping the manual clock in step with the camera, which runs in real time.
    bool advanceUntil(const std::function<bool()>& done)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        return test::spinUntil(
            [&] {
                rig.devices.clock.advance(std::chrono::nanoseconds(elapsed.nsecsElapsed()));
                elapsed.restart();
                return done();
            },
            60s);
    }

    test::ProductionTestRig rig;
    std::unique_ptr<production::UnifiedProductionManager> show;
    std::shared_ptr<devices::CameraFeed> showFeed;
};

class CameraDiagnosticsWindowsTest : public CameraDiagnosticsShowTest,
                                     public ::testing::WithParamInterface<DiagnosticsCase> { };

TEST_P(CameraDiagnosticsWindowsTest, ShowsLiveFiguresAndLeavesTheShowRunningWhenClosed)
{
    const DiagnosticsCase& testCase = GetParam();
    const int showAttachments = rig.devices.hub.attachmentCount("A");
    const int threads = diagnosticsThreadCount();
    const std::size_t timers = rig.devices.clock.pendingTimerCount();

    QPointer<QWidget> window = views::openCameraDiagnosticsWindow(testCase.kind, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), views::cameraDiagnosticsTitle(testCase.kind));
    // The device layer's own description of the camera, and a first count. A press is repeated until
    // the window can start (one with a production of its own builds it first).
    int first = -1;
    EXPECT_TRUE(advanceUntil([&] {
        first = diagnosticsNumberAfter(window, testCase.countPrefix);
        if (first <= 0 && !testCase.press.isEmpty())
            diagnosticsPress(window, testCase.press);
        return first > 0
            && diagnosticsTexts(window).join(u'\n').contains(QStringLiteral("640×480 YUYV 30, 15 fps"));
    })) << diagnosticsTexts(window).join(u'\n').toStdString();
    if (!testCase.countsOnce) {
        EXPECT_TRUE(
            advanceUntil([&] { return diagnosticsNumberAfter(window, testCase.countPrefix) > first; }));
    }
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(control) || qobject_cast<QListWidget*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }

    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return !window; }));
    EXPECT_TRUE(advanceUntil([&] { return rig.devices.hub.attachmentCount("A") == showAttachments; }))
        << rig.devices.hub.attachmentCount("A");
    EXPECT_TRUE(advanceUntil([&] { return diagnosticsThreadCount() <= threads; }))
        << diagnosticsThreadCount() << " threads, " << threads << " before";
    EXPECT_TRUE(advanceUntil([&] { return rig.devices.clock.pendingTimerCount() <= timers; }));
    const int shown = showFeed->frameCount;
    EXPECT_TRUE(advanceUntil([&] { return showFeed->frameCount > shown; }));
    EXPECT_TRUE(showFeed->isCapturing());
}

INSTANTIATE_TEST_SUITE_P(EachWindow, CameraDiagnosticsWindowsTest,
    ::testing::Values(DiagnosticsCase {CameraDiagnosticsKind::quickDiagnostic,
                          QStringLiteral("Run Quick Test"), QStringLiteral("Received "), true},
        DiagnosticsCase {
            CameraDiagnosticsKind::debugConsole, QStringLiteral("Test Feed"), QStringLiteral("Received ")},
        DiagnosticsCase {
            CameraDiagnosticsKind::stateMonitor, QStringLiteral("Start Monitor"), QStringLiteral("frames: ")},
        DiagnosticsCase {CameraDiagnosticsKind::advancedDebug, QStringLiteral("Test Frame Reception"),
            QStringLiteral("Frames received: ")},
        DiagnosticsCase {CameraDiagnosticsKind::simpleTest, QStringLiteral("Start Camera"),
            QStringLiteral("Receiving frames (")},
        DiagnosticsCase {CameraDiagnosticsKind::connectionDebug, QStringLiteral("Test Connection"),
            QStringLiteral("Frames Received: ")},
        DiagnosticsCase {CameraDiagnosticsKind::displayTest, {}, QStringLiteral("Frame Count: ")}));

// The connection debug's status panel: padded 16 on the table's grey, the status in the subheadline, the
// figures in the secondary caption, each camera's dot 8 wide in the table's green, as in the debug
// console.
TEST_F(CameraDiagnosticsShowTest, TheConnectionDebugAndTheDebugConsoleKeepTheirMeasures)
{
    QPointer<QWidget> window = views::openCameraDiagnosticsWindow(
        CameraDiagnosticsKind::connectionDebug, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    QWidget* dot = nullptr;
    ASSERT_TRUE(
        advanceUntil([&] { return (dot = window->findChild<QWidget*>(QStringLiteral("connectionDot"))); }));
    EXPECT_EQ(dot->size(), QSize(8, 8));
    EXPECT_EQ(static_cast<views::StatusDot*>(dot)->colour(), views::TahoeDesign::SystemColors::green);
    const auto* panel = window->findChild<QWidget*>(QStringLiteral("connectionStatusPanel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_TRUE(panel->styleSheet().contains(
        views::TahoeDesign::withOpacity(views::TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    const auto* status = window->findChild<QLabel*>(QStringLiteral("connectionStatus"));
    const auto* frames = window->findChild<QLabel*>(QStringLiteral("connectionFrames"));
    EXPECT_EQ(status->font().pixelSize(), platform::font(platform::FontRole::subheadline).pixelSize());
    EXPECT_EQ(frames->font().pixelSize(), platform::font(platform::FontRole::caption).pixelSize());
    EXPECT_EQ(frames->foregroundRole(), QPalette::PlaceholderText);
    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return !window; }));

    // The debug console's rows: the same dot before "Connected" in the caption, both green.
    window
        = views::openCameraDiagnosticsWindow(CameraDiagnosticsKind::debugConsole, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    ASSERT_TRUE(
        advanceUntil([&] { return (dot = window->findChild<QWidget*>(QStringLiteral("cameraRowDot"))); }));
    EXPECT_EQ(dot->size(), QSize(8, 8));
    EXPECT_EQ(static_cast<views::StatusDot*>(dot)->colour(), views::TahoeDesign::SystemColors::green);
    // Its test result lies on the table's grey at a tenth.
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("debugConsoleResult"))
                    ->styleSheet()
                    .contains(views::TahoeDesign::withOpacity(views::TahoeDesign::SystemColors::gray, 0.1)
                                  .name(QColor::HexArgb)));
    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return !window; }));
}

// A frame test stopped before its checks were due takes them with it: its log tells of the stop only.
TEST_F(CameraDiagnosticsShowTest, AFrameTestStoppedEarlyLogsNoCheckOfTheStoppedSession)
{
    QPointer<QWidget> window
        = views::openCameraDiagnosticsWindow(CameraDiagnosticsKind::advancedDebug, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    const auto logged = [&](const char* line) {
        return diagnosticsTexts(window).join(u'\n').contains(QString::fromUtf8(line));
    };
    ASSERT_TRUE(advanceUntil([&] {
        diagnosticsPress(window, QStringLiteral("Test Frame Reception"));
        return logged("Capture session attached to the camera");
    }));
    // Well within the first second of the test.
    ASSERT_TRUE(diagnosticsPress(window, QStringLiteral("Stop Test")));
    rig.devices.clock.advance(5s);
    test::spinFor(50ms);
    EXPECT_TRUE(logged("Frame test stopped"));
    EXPECT_FALSE(logged("Session failed to start"));
    EXPECT_FALSE(logged("No frames received after 3 seconds"));
    window->close();
}

TEST_F(CameraDiagnosticsShowTest, AnExportThatCannotBeWrittenSaysSoInTheWindow)
{
    QPointer<QWidget> window
        = views::openCameraDiagnosticsWindow(CameraDiagnosticsKind::stateMonitor, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    QTemporaryDir folder;
    const auto exportTo = [&](const QString& path) {
        EXPECT_TRUE(diagnosticsPress(window, QStringLiteral("Export Log")));
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("exportLogDialog") && widget->isVisible())
                dialog = qobject_cast<QFileDialog*>(widget);
        }
        ASSERT_TRUE(dialog);
        Q_EMIT dialog->fileSelected(path);
        dialog->close();
    };
    auto* failure = window->findChild<QLabel*>(QStringLiteral("exportFailure"));
    ASSERT_TRUE(failure);
    const QString unwritable = folder.filePath(QStringLiteral("missing/camera_state_log.txt"));
    exportTo(unwritable);
    EXPECT_TRUE(failure->isVisibleTo(window));
    EXPECT_EQ(failure->text(), QStringLiteral("❌ The log could not be saved to ") + unwritable);
    exportTo(folder.filePath(QStringLiteral("camera_state_log.txt")));
    EXPECT_FALSE(failure->isVisibleTo(window)) << "a later export that works clears it";
    window->close();
}

TEST(CameraDiagnosticsRulesTest, AStartFailureOfTheGraphicsDeviceIsNamedAsOne)
{
    const production::ProductionStartError failure {
        audio::ProcessingError(audio::ProcessingError::Code::metalDeviceUnavailable)};
    EXPECT_EQ(views::DiagnosticsProduction::errorName(failure), "graphicsDeviceUnavailable");
}

// The full diagnostic, cancelled from its window or ended by the window's close, lets the camera go at
// once: the clock stands still, so its capture's time never runs out by itself.
TEST_F(CameraDiagnosticsShowTest, TheFullDiagnosticEndsWhenCancelledOrItsWindowCloses)
{
    const int showAttachments = rig.devices.hub.attachmentCount("A");
    for (const bool closing : {false, true}) {
        QPointer<QWidget> window = views::openCameraDiagnosticsWindow(
            CameraDiagnosticsKind::advancedDebug, *show, rig.devices.clock);
        ASSERT_TRUE(window);
        QPushButton* cancel = diagnosticsButton(window, QStringLiteral("Cancel Diagnostic"));
        ASSERT_TRUE(cancel);
        EXPECT_FALSE(cancel->isVisibleTo(window));
        ASSERT_TRUE(diagnosticsPress(window, QStringLiteral("Run Full Diagnostic")));
        ASSERT_TRUE(test::spinUntil([&] { return rig.devices.hub.attachmentCount("A") > showAttachments; }));
        EXPECT_TRUE(cancel->isVisibleTo(window));
        // The report is in the window's log, and the camera the show streams is named as Tessaroy's.
        EXPECT_TRUE(test::spinUntil([&] {
            return diagnosticsTexts(window).join(u'\n').contains(
                QStringLiteral("it joins Tessaroy's running capture"));
        })) << diagnosticsTexts(window).join(u'\n').toStdString();
        EXPECT_FALSE(diagnosticsTexts(window).join(u'\n').contains(QStringLiteral("another application")));
        if (closing)
            window->close();
        else
            EXPECT_TRUE(diagnosticsPress(window, QStringLiteral("Cancel Diagnostic")));
        EXPECT_TRUE(test::spinUntil([&] { return rig.devices.hub.attachmentCount("A") == showAttachments; }))
            << closing;
        if (!closing) {
            EXPECT_TRUE(test::spinUntil([&] {
                return diagnosticsButton(window, QStringLiteral("Run Full Diagnostic"))->isEnabled();
            }));
            EXPECT_FALSE(cancel->isVisibleTo(window));
            window->close();
        }
        EXPECT_TRUE(test::spinUntil([&] { return !window; }));
    }
    EXPECT_TRUE(showFeed->isCapturing());
}

// The studio's debug reports, each in a window of its own: the lines come into the window as the
// report runs, say what is true of the camera the show streams, and the run ends "Finished" and can
// be run again.
TEST_F(CameraDiagnosticsShowTest, EachDebugReportShowsItsLinesInItsWindow)
{
    const struct {
        CameraDiagnosticsKind kind;
        QStringList lines;
    } reports[] {
        {CameraDiagnosticsKind::fullDiagnostic,
            {QStringLiteral("   ✅ Joined Tessaroy's running capture of the camera"),
                QStringLiteral("   ✅ Session is running successfully!"),
                QStringLiteral("🏥 === DIAGNOSTIC COMPLETE ===")}},
        {CameraDiagnosticsKind::cameraAccessTest,
            {QStringLiteral("✅ Joined Tessaroy's running capture of the camera"),
                QStringLiteral("✅ Capture session is running successfully!"),
                QStringLiteral("🛑 Test session stopped")}},
        {CameraDiagnosticsKind::cameraDetection,
            {QStringLiteral("- Total cameras: 1"), QStringLiteral("- Connected cameras: 1")}},
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(views::cameraDiagnosticsTitle(report.kind).toStdString());
        QPointer<QWidget> window = views::openCameraDiagnosticsWindow(report.kind, *show, rig.devices.clock);
        ASSERT_TRUE(window);
        auto* status = window->findChild<QLabel*>(QStringLiteral("diagnosticStatus"));
        ASSERT_TRUE(status);
        EXPECT_TRUE(advanceUntil([&] { return status->text() == QStringLiteral("Finished"); }));
        const auto* log = window->findChild<QListWidget*>(QStringLiteral("diagnosticReport"));
        ASSERT_TRUE(log);
        QStringList shown;
        for (int row = 0; row < log->count(); ++row)
            shown << log->item(row)->text();
        for (const QString& line : report.lines)
            EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n"
                                              << shown.join(u'\n').toStdString();
        EXPECT_FALSE(shown.join(u'\n').contains(QStringLiteral("another application")));
        EXPECT_TRUE(diagnosticsButton(window, QStringLiteral("Run Again"))->isEnabled());
        EXPECT_FALSE(diagnosticsButton(window, QStringLiteral("Cancel"))->isEnabled());
        EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("diagnosticProgress"))->isVisibleTo(window));
        window->close();
        EXPECT_TRUE(test::spinUntil([&] { return !window; }));
    }
    EXPECT_TRUE(showFeed->isCapturing());
}

// While the full diagnostic waits for a device (here the camera list, held on its worker thread),
// the window's loop keeps turning: a timer fires, the busy bar shows, and "Cancel" ends the run.
TEST_F(CameraDiagnosticsShowTest, TheFullDiagnosticLeavesTheWindowResponsiveAndCanBeCancelled)
{
    rig.devices.cameras.holdEnumeration();
    QPointer<QWidget> window
        = views::openCameraDiagnosticsWindow(CameraDiagnosticsKind::fullDiagnostic, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    ASSERT_TRUE(test::spinUntil([&] { return rig.devices.cameras.isEnumerating(); }));
    bool fired = false;
    QTimer::singleShot(0, window, [&] { fired = true; });
    EXPECT_TRUE(test::spinUntil([&] { return fired; }));
    EXPECT_TRUE(rig.devices.cameras.isEnumerating());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("diagnosticProgress"))->isVisibleTo(window));
    EXPECT_TRUE(diagnosticsPress(window, QStringLiteral("Cancel")));
    rig.devices.cameras.releaseEnumeration();
    auto* status = window->findChild<QLabel*>(QStringLiteral("diagnosticStatus"));
    EXPECT_TRUE(test::spinUntil([&] { return status->text() == QStringLiteral("Cancelled"); }));
    const QString shown = diagnosticsTexts(window).join(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("🏥 === DIAGNOSTIC CANCELLED ==="))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Starting session")));
    EXPECT_TRUE(diagnosticsButton(window, QStringLiteral("Run Again"))->isEnabled());
    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return !window; }));
}

// The simple test shows one count of the frames its feed got, the same in its status and its
// count line, and no second, hidden count; a stop puts both back to the start.
TEST_F(CameraDiagnosticsShowTest, TheSimpleTestShowsOneTruthfulCount)
{
    QPointer<QWidget> window
        = views::openCameraDiagnosticsWindow(CameraDiagnosticsKind::simpleTest, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    ASSERT_TRUE(diagnosticsPress(window, QStringLiteral("Start Camera")));
    EXPECT_TRUE(advanceUntil(
        [&] { return diagnosticsNumberAfter(window, QStringLiteral("Receiving frames (")) >= 3; }));
    EXPECT_EQ(diagnosticsNumberAfter(window, QStringLiteral("Frames received: ")),
        diagnosticsNumberAfter(window, QStringLiteral("Receiving frames (")));
    int counts = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Frames received: "))) {
            ++counts;
            EXPECT_TRUE(label->isVisibleTo(window));
        }
    }
    EXPECT_EQ(counts, 1);
    ASSERT_TRUE(diagnosticsPress(window, QStringLiteral("Stop Camera")));
    EXPECT_TRUE(diagnosticsTexts(window).contains(QStringLiteral("Camera stopped")));
    EXPECT_EQ(diagnosticsNumberAfter(window, QStringLiteral("Frames received: ")), 0);
    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return !window; }));
}

// The drop catcher's window says that nothing was dropped until files are, then lists them.
TEST_F(CameraDiagnosticsShowTest, TheDropCatcherWindowShowsItsDropsOrThatNoneArrived)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPointer<QWidget> window
        = views::openCameraDiagnosticsWindow(CameraDiagnosticsKind::dropCatcher, *show, rig.devices.clock);
    ASSERT_TRUE(window);
    auto* summary = window->findChild<QLabel*>(QStringLiteral("droppedFilesSummary"));
    auto* files = window->findChild<QListWidget*>(QStringLiteral("droppedFiles"));
    auto* catcher = window->findChild<views::DropCatcherView*>();
    ASSERT_TRUE(summary && files && catcher);
    EXPECT_EQ(summary->text(), QStringLiteral("No files dropped yet"));
    EXPECT_FALSE(files->isVisibleTo(window));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("clip.mov"))),
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("still.png")))});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(catcher, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(catcher, &drop);
    EXPECT_EQ(summary->text(), QStringLiteral("Files dropped: 2"));
    EXPECT_TRUE(files->isVisibleTo(window));
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(1)->text(), folder.filePath(QStringLiteral("still.png")));
    window->close();
}

// A window with a production of its own, closed while that production still discovers the cameras,
// and the show and its devices ended right after: the discovery finishes on devices that still exist.
TEST(CameraDiagnosticsTeardownTest, TheShowsDevicesOutliveAClosedWindowsProduction)
{
    platform::AccessibleNames::install();
    for (int round = 0; round < 3; ++round) {
        auto rig = std::make_unique<test::ProductionTestRig>();
        rig->devices.addCamera("A");
        auto show = rig->build();
        ASSERT_TRUE(show);
        ASSERT_TRUE(test::ProductionTestRig::feedsRunning(*show, 1));
        rig->devices.cameras.holdEnumeration();
        QPointer<QWidget> window = views::openCameraDiagnosticsWindow(
            CameraDiagnosticsKind::quickDiagnostic, *show, rig->devices.clock);
        ASSERT_TRUE(test::spinUntil([&] { return rig->devices.cameras.isEnumerating(); }));
        window->close();
        ASSERT_TRUE(test::spinUntil([&] { return !window; }));
        QCoro::waitFor(show->cleanup());
        show.reset();
        rig->devices.cameras.releaseEnumeration();
        rig.reset();
        // Whatever the window's production had left to do runs now.
        tessaroy::platform::workerPool().waitForDone();
        QCoreApplication::processEvents();
    }
}

// Dropped files land at the end of the parent's list, once per drop and duplicates included; a drag
// without a file is not taken.
TEST(DropCatcherViewTest, AppendsEveryDroppedFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QUrl clip = QUrl::fromLocalFile(folder.filePath(QStringLiteral("clip.mov")));
    const QUrl still = QUrl::fromLocalFile(folder.filePath(QStringLiteral("still.png")));
    QList<QUrl> dropped;
    views::DropCatcherView catcher([&](const QUrl& url) { dropped << url; });
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&catcher, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&catcher, &event);
        return true;
    };
    EXPECT_TRUE(drop({clip, still}));
    EXPECT_TRUE(drop({clip}));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.com/clip.mov"))}));
    EXPECT_EQ(dropped, (QList<QUrl> {clip, still, clip}));
}

// The rules the views print and colour by: the first rule that holds decides, durations count whole
// minutes past the hour, and an export replaces its target whole.
TEST(CameraDiagnosticsRulesTest, ColoursDurationsAndTheExportedLog)
{
    using Monitor = views::CameraStateMonitorView;
    const struct {
        QString entry;
        QColor colour;
    } entries[] {
        {QStringLiteral("[1] Camera: Error: gone, frames: 3"), views::TahoeDesign::SystemColors::red},
        {QStringLiteral("[1] Camera: Connecting..., frames: 0"), views::TahoeDesign::SystemColors::green},
        {QStringLiteral("[1] Connecting"), views::TahoeDesign::SystemColors::orange},
        {QStringLiteral("[1] Devices: 1, Active: 0"), views::TahoeDesign::Colors::primaryText},
    };
    for (const auto& row : entries)
        EXPECT_EQ(Monitor::colorForEntry(row.entry), row.colour) << row.entry.toStdString();
    const struct {
        QString line;
        QColor colour;
    } lines[] {
        {QStringLiteral("📹 Using camera: Error Cam"), views::TahoeDesign::SystemColors::red},
        {QStringLiteral("⚠️ WARNING: No frames received after 3 seconds"),
            views::TahoeDesign::SystemColors::orange},
        {QStringLiteral("🎉 FIRST FRAME RECEIVED!"), views::TahoeDesign::SystemColors::green},
        {QStringLiteral("🧪 Starting frame reception test..."), views::TahoeDesign::SystemColors::blue},
        {QStringLiteral("📊 Total frames received: 12"), Qt::white},
    };
    for (const auto& row : lines)
        EXPECT_EQ(views::DiagnosticsLogList::colorForLogLine(row.line), row.colour) << row.line.toStdString();
    using Status = devices::CameraFeed::ConnectionStatus::Color;
    EXPECT_EQ(views::connectionStatusColour(Status::green), views::TahoeDesign::SystemColors::green);
    EXPECT_EQ(views::connectionStatusColour(Status::orange), views::TahoeDesign::SystemColors::orange);
    EXPECT_EQ(views::connectionStatusColour(Status::red), views::TahoeDesign::SystemColors::red);
    EXPECT_EQ(views::connectionStatusColour(Status::secondary), views::TahoeDesign::Colors::secondaryText);
    EXPECT_EQ(views::CameraConnectionDebugView::formatDuration(59.9), QStringLiteral("00:59"));
    EXPECT_EQ(views::CameraConnectionDebugView::formatDuration(60), QStringLiteral("01:00"));
    EXPECT_EQ(views::CameraConnectionDebugView::formatDuration(3725.9), QStringLiteral("62:05"));
    EXPECT_EQ(views::frameCountText(1), QStringLiteral("1 frame"));
    EXPECT_EQ(views::frameCountText(0), QStringLiteral("0 frames"));
    EXPECT_EQ(views::frameCountText(30), QStringLiteral("30 frames"));
    EXPECT_EQ(views::cameraModelText("1d6b:0102"), QStringLiteral("Model: 1d6b:0102"));
    EXPECT_EQ(views::cameraModelText("file"), QStringLiteral("Model: file"));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("camera_state_log.txt"));
    ASSERT_TRUE(Monitor::writeLog(path, QStringLiteral("[1] a\n[2] b")));
    ASSERT_TRUE(Monitor::writeLog(path, QStringLiteral("[3] c")));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("[3] c"));
    EXPECT_FALSE(Monitor::writeLog(folder.filePath(QStringLiteral("missing/camera_state_log.txt")), {}));
}

} // namespace
