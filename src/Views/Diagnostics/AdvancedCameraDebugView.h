// Advanced camera debug: runs the full diagnostic of the capture path (its devices worked off the
// main thread, through the hub), and a frame reception test that opens the default camera as a
// feed of its own (through the hub, beside the show's feed), counts its frames live and writes
// what happens into a timestamped, coloured log of at most 200 lines (also printed); the
// diagnostic's report goes into the same log. A running diagnostic shows that it runs and can be
// cancelled; closing the window ends it, and the test's feed and its checks. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaroy::devices {
class CameraFeed;
class DeviceManager;
} // namespace tessaroy::devices

namespace tessaroy::views {

class DiagnosticsLogList;

class AdvancedCameraDebugView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int logLimit = 200;

    AdvancedCameraDebugView(std::shared_ptr<devices::DeviceManager> deviceManager,
        platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~AdvancedCameraDebugView() override;

private:
    static QCoro::Task<void> runFullDiagnostic(QPointer<AdvancedCameraDebugView> self);
    static QCoro::Task<void> testFrameReception(QPointer<AdvancedCameraDebugView> self);
    void stopFrameTest();
    void clearLog();
    void frameUpdate();
    void statusCheck(const std::shared_ptr<devices::CameraFeed>& session);
    void silenceCheck();
    // Prints the message and shows it in the log.
    void addLog(const QString& message);
    // Shows an already printed line in the log.
    void showLogLine(const QString& message);
    void refresh();

    std::shared_ptr<devices::DeviceManager> m_deviceManager;
    platform::Scheduler& m_scheduler;
    bool m_isRunningDiagnostic = false;
    bool m_isStartingTest = false;
    // The frame test's capture: a feed of the view's own.
    std::shared_ptr<devices::CameraFeed> m_testSession;
    int64_t m_frameCount = 0;
    std::optional<QDateTime> m_lastFrameTime;
    platform::SubscriptionBag m_sessionSubscriptions;
    platform::TimerHandle m_statusCheck;
    platform::TimerHandle m_silenceCheck;
    platform::CancellationSource m_lifetime;
    // The running diagnostic's, a new one for each run.
    platform::CancellationSource m_diagnosticRun;
    QPushButton* m_diagnosticButton;
    QPushButton* m_cancelDiagnosticButton;
    QProgressBar* m_diagnosticProgress;
    QPushButton* m_testButton;
    QPushButton* m_stopButton;
    QWidget* m_livePanel;
    QLabel* m_liveFrames;
    QLabel* m_lastFrame;
    DiagnosticsLogList* m_log;
};

} // namespace tessaroy::views
