// The camera state monitor: watches the show's camera feed manager and, while monitoring is on,
// samples it once a second into a timestamped history of at most 100 entries (the discovered
// cameras, the active feeds, the feed on live production and each feed's status and frame count),
// shown coloured by content and saved as a text file on request (a save that fails says so). It only
// reads the manager.
// Its timer ends with the window. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"
#include "Views/Diagnostics/DeferredRefresh.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tessaroy::devices {
class CameraFeedManager;
}

namespace tessaroy::views {

class CameraStateMonitorView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int historyLimit = 100;

    CameraStateMonitorView(devices::CameraFeedManager& cameraFeedManager, platform::Scheduler& scheduler,
        QWidget* parent = nullptr);

    static QColor colorForEntry(const QString& entry);
    // Writes `text` to `path` atomically as UTF-8; false when it could not.
    static bool writeLog(const QString& path, const QString& text);

private:
    // Samples the manager once and appends its entries.
    void logCurrentState();
    void exportLog();
    void refreshCurrentState();
    void refreshHistory();

    devices::CameraFeedManager& m_cameraFeedManager;
    bool m_isMonitoring = false;
    QStringList m_stateHistory;
    QPushButton* m_monitorButton;
    QVBoxLayout* m_currentState;
    QList<QLabel*> m_stateLines;
    QListWidget* m_history;
    // Says that the last export could not be written; hidden otherwise.
    QLabel* m_exportFailure;
    platform::SubscriptionBag m_subscriptions;
    platform::TimerHandle m_ticks;
    DeferredRefresh m_refreshLater {this, [this] { refreshCurrentState(); }};
};

} // namespace tessaroy::views
