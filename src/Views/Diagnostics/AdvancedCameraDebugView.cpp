/*
 * Runs two camera checks from one panel and logs their progress: a full diagnostic, and a live
 * test that counts frames until it is stopped. Both are coroutines that hold the view by a guarded
 * pointer and test it after each wait, since the view may be gone by then. The live test goes on
 * from `testFrameReception` to a status check and then a silence check, both on the scheduler.
 * Flags, session and frame count are shared state that `refresh` turns into what the buttons and
 * labels show, so a change to them needs a `refresh` after it.
 */
#include "Views/Diagnostics/AdvancedCameraDebugView.h"

#include "Platform/Ui/FontRole.h"

#include "Devices/CameraFeed.h"
#include "Devices/CameraSessionDiagnostic.h"
#include "Devices/DeviceManager.h"
#include "Platform/Log/Console.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsDefaultCamera.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Diagnostics/DiagnosticsLogList.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

AdvancedCameraDebugView::AdvancedCameraDebugView(
    std::shared_ptr<devices::DeviceManager> deviceManager, platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_deviceManager(std::move(deviceManager))
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("advancedCameraDebugView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    QLabel* title = diagnosticsLabel(QStringLiteral("Advanced Camera Diagnostic"), diagnosticsStyle::title);
    title->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(title, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    m_diagnosticButton = new QPushButton(QStringLiteral("Run Full Diagnostic"), this);
    m_cancelDiagnosticButton = new QPushButton(QStringLiteral("Cancel Diagnostic"), this);
    m_testButton = new QPushButton(QStringLiteral("Test Frame Reception"), this);
    m_stopButton = new QPushButton(QStringLiteral("Stop Test"), this);
    auto* clear = new QPushButton(QStringLiteral("Clear Log"), this);
    m_diagnosticButton->setObjectName(QStringLiteral("runFullDiagnosticButton"));
    m_cancelDiagnosticButton->setObjectName(QStringLiteral("cancelDiagnosticButton"));
    m_testButton->setObjectName(QStringLiteral("testFrameReceptionButton"));
    m_stopButton->setObjectName(QStringLiteral("stopTestButton"));
    clear->setObjectName(QStringLiteral("clearLogButton"));
    // The returned task is dropped and the coroutine runs on by itself, which is why it gets a
    // guarded pointer to the view.
    connect(m_diagnosticButton, &QPushButton::clicked, this, [this] { runFullDiagnostic(this); });
    connect(m_cancelDiagnosticButton, &QPushButton::clicked, this, [this] {
        // Cancelling only asks the run to end. The running flag stays up until the coroutine
        // returns, so this button remains visible but disabled in between.
        m_diagnosticRun.cancel();
        refresh();
    });
    connect(m_testButton, &QPushButton::clicked, this, [this] { testFrameReception(this); });
    connect(m_stopButton, &QPushButton::clicked, this, [this] { stopFrameTest(); });
    connect(clear, &QPushButton::clicked, this, [this] { clearLog(); });
    buttons->addStretch(1);
    for (QPushButton* button :
        {m_diagnosticButton, m_cancelDiagnosticButton, m_testButton, m_stopButton, clear})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Busy while the diagnostic runs: its steps wait on devices and a two-second capture.
    m_diagnosticProgress = new QProgressBar(this);
    m_diagnosticProgress->setObjectName(QStringLiteral("diagnosticProgress"));
    m_diagnosticProgress->setAccessibleName(QStringLiteral("Diagnostic running"));
    // Minimum and maximum both 0 make Qt show a busy bar instead of a share done.
    m_diagnosticProgress->setRange(0, 0);
    m_diagnosticProgress->setTextVisible(false);
    layout->addWidget(m_diagnosticProgress);

    m_livePanel = new QWidget(this);
    m_livePanel->setObjectName(QStringLiteral("liveFrameTestPanel"));
    // Naming the panel keeps the background off the labels inside it, and the ARGB form of the
    // colour carries the opacity that a plain colour name would drop.
    m_livePanel->setStyleSheet(
        QStringLiteral("#liveFrameTestPanel { background: %1; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::green, 0.1).name(QColor::HexArgb)));
    auto* live = new QVBoxLayout(m_livePanel);
    live->setContentsMargins(16, 16, 16, 16);
    QLabel* running = diagnosticsLabel(QStringLiteral("Live Frame Test Running"), diagnosticsStyle::headline);
    running->setStyleSheet(diagnosticsColourStyle(TahoeDesign::SystemColors::green));
    m_liveFrames = new QLabel(m_livePanel);
    m_liveFrames->setObjectName(QStringLiteral("liveFrameCount"));
    m_liveFrames->setStyleSheet(diagnosticsColourStyle(TahoeDesign::SystemColors::blue));
    m_liveFrames->setFont(platform::monospacedFont(platform::FontRole::title2));
    m_lastFrame = diagnosticsLabel({}, diagnosticsStyle::caption);
    for (QLabel* label : {running, m_liveFrames, m_lastFrame})
        live->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(m_livePanel);

    m_log = new DiagnosticsLogList(logLimit, QStringLiteral("Debug Log"), this);
    m_log->setObjectName(QStringLiteral("debugLog"));
    layout->addWidget(m_log, 1);
    // Comes last because it touches the buttons, the progress bar and the live panel with its
    // labels, which must all exist by now. It also hides what has no run behind it yet.
    refresh();
}

// Ends the work that could outlast the view. The lifetime token is the one `startCapture` waits
// with, so a test still starting is told as well as one already running.
AdvancedCameraDebugView::~AdvancedCameraDebugView()
{
    m_lifetime.cancel();
    m_diagnosticRun.cancel();
    // Ended explicitly, as dropping the pointer may not be enough: the callback of the status
    // check shares the session.
    if (m_testSession)
        m_testSession->endCapture();
}

QCoro::Task<void> AdvancedCameraDebugView::runFullDiagnostic(QPointer<AdvancedCameraDebugView> self)
{
    self->m_isRunningDiagnostic = true;
    // A cancelled source would stop the new run at once, so each run gets a fresh one. It must be
    // in place before the token is taken and before `refresh` reads it for the cancel button.
    self->m_diagnosticRun = {};
    const platform::CancellationToken token = self->m_diagnosticRun.token();
    self->m_log->clear();
    self->refresh();
    // The report goes to the console and into the log; it runs its throw-away capture through the
    // hub like any consumer.
    const devices::DeviceManager::Dependencies capture = self->m_deviceManager->captureWorld();
    devices::CameraSessionDiagnostic diagnostic(capture.cameras, capture.hub, self->m_scheduler,
        devices::CameraDiagnosticReport([self](const std::string& line) {
            // Not `addLog`, which would write the line to the console a second time.
            if (self)
                self->showLogLine(QString::fromStdString(line));
        }));
    co_await diagnostic.runFullDiagnostic(token);
    if (!self)
        co_return;
    // Reached after a cancelled run too, so the buttons come back however the diagnostic ended.
    self->m_isRunningDiagnostic = false;
    self->refresh();
}

// Finds a camera, starts a feed on it, then subscribes to its frames and plans the status check.
// `m_testSession` is set only in that last stage, so until then the stop button stays disabled and
// the live panel hidden.
QCoro::Task<void> AdvancedCameraDebugView::testFrameReception(QPointer<AdvancedCameraDebugView> self)
{
    self->m_log->clear();
    self->m_frameCount = 0;
    self->m_lastFrameTime.reset();
    // Bars a second click during the wait, while there is no session yet to do so. The `addLog`
    // that follows refreshes the buttons.
    self->m_isStartingTest = true;
    self->addLog(QStringLiteral("🧪 Starting frame reception test..."));
    // Held by the coroutine itself, so the manager lives through both waits even if the view goes.
    const std::shared_ptr<devices::DeviceManager> deviceManager = self->m_deviceManager;
    const std::optional<devices::CameraDeviceInfo> camera = co_await diagnosticsDefaultCamera(deviceManager);
    if (!self)
        co_return;
    // Lowered before the next log line, whose refresh then enables the test button again when no
    // camera was found.
    self->m_isStartingTest = false;
    if (!camera) {
        self->addLog(QStringLiteral("❌ No camera device found"));
        co_return;
    }
    self->addLog(QStringLiteral("📹 Using camera: ") + QString::fromStdString(camera->localizedName));
    // The camera is shared with the show: the test takes the format the camera runs at.
    self->addLog(QStringLiteral("   ") + cameraFormatsText(camera->supportedFormats));
    auto session = std::make_shared<devices::CameraFeed>(*camera, deviceManager->captureWorld().hostClock);
    // Raised again for the second wait. Nothing is awaited in between, so the gap lets no click
    // in.
    self->m_isStartingTest = true;
    self->addLog(QStringLiteral("🎬 Starting capture session..."));
    co_await session->startCapture(deviceManager, self->m_lifetime.token());
    if (!self)
        co_return;
    self->m_isStartingTest = false;
    // The outcome of the start is read from the feed's own state. On failure the session is never
    // stored, so there is no test to stop.
    if (!session->isCapturing()) {
        self->addLog(QStringLiteral("❌ Error setting up test: ")
            + QString::fromStdString(session->connectionStatus->displayText()));
        self->refresh();
        co_return;
    }
    self->addLog(QStringLiteral("✅ Capture session attached to the camera"));
    // The view keeps a count of its own, which starts with this connection and which Clear Log can
    // reset without touching the feed. A change to 0 is not a frame and is passed over.
    self->m_sessionSubscriptions += session->frameCount.didChange.connect(self, [self](int frames) {
        if (self && frames > 0)
            self->frameUpdate();
    });
    self->m_testSession = session;
    // The handle is kept so that stopping the test can cancel the check. The callback carries its
    // session, so the check can tell whether that is still the one under test.
    self->m_statusCheck = self->m_scheduler.scheduleOnce(std::chrono::seconds(1), [self, session] {
        if (self)
            self->statusCheck(session);
    });
    // The session was stored after the last log line, so the buttons and the live panel need a
    // refresh of their own.
    self->refresh();
}

void AdvancedCameraDebugView::frameUpdate()
{
    ++m_frameCount;
    m_lastFrameTime = QDateTime::currentDateTime();
    // Clear Log sets the count back to 0 during a test, and the next frame is then announced as
    // the first again.
    if (m_frameCount == 1)
        addLog(QStringLiteral("🎉 FIRST FRAME RECEIVED!"));
    // Logs at 30, 60, 90 and so on, so that the frames do not flood the log.
    if (m_frameCount % 30 == 0)
        addLog(QStringLiteral("📊 Received ") + frameCountText(m_frameCount));
    // Most frames log nothing, so the new count and time reach the labels only through this call.
    refresh();
}

void AdvancedCameraDebugView::statusCheck(const std::shared_ptr<devices::CameraFeed>& session)
{
    using Kind = devices::CameraFeed::ConnectionStatus::Kind;
    // The session must still be the one under test and be connected. If either fails, no silence
    // check is planned.
    if (session == m_testSession && session->connectionStatus->kind == Kind::connected) {
        addLog(QStringLiteral("✅ Session is running"));
        const int consumers
            = m_deviceManager->captureWorld().hub.attachmentCount(session->deviceInfo.deviceID);
        addLog(QStringLiteral("   - Consumers of this camera: %1").arg(consumers));
        // Falls about 4 seconds after the test began to listen: 1 before this check and 3 after
        // it.
        m_silenceCheck = m_scheduler.scheduleOnce(std::chrono::seconds(3), [self = QPointer(this)] {
            if (self)
                self->silenceCheck();
        });
    } else {
        addLog(QStringLiteral("❌ Session failed to start"));
    }
}

void AdvancedCameraDebugView::silenceCheck()
{
    // One frame counted since the test began or the log was last cleared is enough to keep this
    // quiet.
    if (m_frameCount != 0)
        return;
    addLog(QStringLiteral("⚠️ WARNING: No frames received after 3 seconds"));
    addLog(QStringLiteral("   No frame reached the test from the camera"));
}

void AdvancedCameraDebugView::stopFrameTest()
{
    // A stopped test is neither a session that failed to start nor one that stayed silent.
    m_statusCheck.cancel();
    m_silenceCheck.cancel();
    // Dropped before the capture ends, so that no frame is counted while it winds down.
    m_sessionSubscriptions.clear();
    // The member is emptied before `endCapture` runs, so the view already counts as having no
    // test. The log lines below refresh the panel and buttons to match.
    if (m_testSession)
        std::exchange(m_testSession, nullptr)->endCapture();
    addLog(QStringLiteral("🛑 Frame test stopped"));
    // The count is left standing for this line; the next test or Clear Log sets it to 0.
    addLog(QStringLiteral("📊 Total frames received: %1").arg(m_frameCount));
}

// A running test goes on: only the lines, the count and the time of the last frame start over.
void AdvancedCameraDebugView::clearLog()
{
    m_log->clear();
    m_frameCount = 0;
    m_lastFrameTime.reset();
    refresh();
}

// For the view's own messages, which go to the console as well. Lines of the diagnostic's report
// enter through `showLogLine`.
void AdvancedCameraDebugView::addLog(const QString& message)
{
    platform::console(message);
    showLogLine(message);
}

void AdvancedCameraDebugView::showLogLine(const QString& message)
{
    m_log->append(QStringLiteral("[%1] %2").arg(diagnosticsTimeText(QDateTime::currentDateTime()), message));
    // Refreshing with each line spares callers a `refresh` of their own when they change state
    // first and log afterwards.
    refresh();
}

// Works from the members alone and changes none of the state it reads, so it may be called at any
// time once the widgets exist, and as often as needed.
void AdvancedCameraDebugView::refresh()
{
    m_diagnosticButton->setEnabled(!m_isRunningDiagnostic);
    m_cancelDiagnosticButton->setVisible(m_isRunningDiagnostic);
    m_cancelDiagnosticButton->setEnabled(!m_diagnosticRun.isCancelled());
    m_diagnosticProgress->setVisible(m_isRunningDiagnostic);
    // The test waits for a diagnostic to end, for a running test to be stopped and for a start
    // under way to succeed or fail.
    m_testButton->setEnabled(!m_isRunningDiagnostic && !m_testSession && !m_isStartingTest);
    m_stopButton->setEnabled(m_testSession != nullptr);
    m_livePanel->setVisible(m_testSession != nullptr);
    m_liveFrames->setText(QStringLiteral("Frames received: %1").arg(m_frameCount));
    m_lastFrame->setVisible(m_lastFrameTime.has_value());
    if (m_lastFrameTime)
        m_lastFrame->setText(QStringLiteral("Last frame: ") + diagnosticsTimeText(*m_lastFrameTime));
}

} // namespace tessaroy::views
