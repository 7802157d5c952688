// The one-button camera check: builds a production of its own on the show's devices when first
// shown, and each run discovers the cameras, opens the first as a feed of its own (sharing the
// camera with the show through the hub), waits up to about five seconds for a frame and reports
// success or time-out in its result text and on the console. Closing the window ends a run's
// feed and the production. Main thread only.
#pragma once

#include "Platform/Runtime/CancellationSource.h"
#include "Views/Diagnostics/DiagnosticsProduction.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::views {

class QuickCameraTestView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double timeLimitSeconds = 5.0;

    QuickCameraTestView(
        DiagnosticsProduction::Builder build, platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~QuickCameraTestView() override;

    QString testResult() const;
    bool isRunning() const { return m_running; }
    bool hasProduction() const { return m_production.get() != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<void> buildProduction(QPointer<QuickCameraTestView> self);
    static QCoro::Task<void> runQuickTest(QPointer<QuickCameraTestView> self);
    static QCoro::Task<void> quickCameraTest(QPointer<QuickCameraTestView> self);
    void setTestResult(const QString& text);
    void setRunning(bool running);

    DiagnosticsProduction::Builder m_build;
    platform::Scheduler& m_scheduler;
    DiagnosticsProduction m_production;
    // The run's feed, ended with the window.
    std::shared_ptr<devices::CameraFeed> m_feed;
    platform::CancellationSource m_lifetime;
    bool m_running = false;
    bool m_appeared = false;
    QLabel* m_result;
    QLabel* m_formats;
    QPushButton* m_runButton;
};

} // namespace tessaroy::views
