// Camera connection debug: builds a production of its own on the show's devices, lists the
// cameras its device manager discovers and tries one at a time: a test opens the camera as a feed
// of that production (through the hub, beside the show's feed) and reports its status, how long it
// has run, the frames received and the time of the last one. Closing the window ends the test and
// the production. Main thread only.
#pragma once

#include "Devices/CameraDeviceInfo.h"
#include "Devices/LegacyCameraDevice.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Views/Diagnostics/DeferredRefresh.h"
#include "Views/Diagnostics/DiagnosticsProduction.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::views {

class CameraConnectionDebugView final : public QWidget {
    Q_OBJECT
public:
    explicit CameraConnectionDebugView(DiagnosticsProduction::Builder build, QWidget* parent = nullptr);
    ~CameraConnectionDebugView() override;

    // "mm:ss" of whole seconds, minutes not wrapped into hours.
    static QString formatDuration(double seconds);

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<void> loadDevices(QPointer<CameraConnectionDebugView> self);
    static QCoro::Task<void> refreshDevices(QPointer<CameraConnectionDebugView> self);
    static QCoro::Task<void> startTestFeed(
        QPointer<CameraConnectionDebugView> self, devices::LegacyCameraDevice camera);
    void stopTest();
    void rebuild();
    void refreshStatus();
    // Shows why the list could not be loaded; empty hides it.
    void showProblem(const QString& problem);
    QWidget* deviceRow(const devices::LegacyCameraDevice& camera);

    DiagnosticsProduction::Builder m_build;
    DiagnosticsProduction m_productionManager;
    std::vector<devices::CameraDeviceInfo> m_availableDevices;
    std::optional<devices::LegacyCameraDevice> m_selectedDevice;
    QString m_connectionStatus = QStringLiteral("Not tested");
    bool m_isConnecting = false;
    std::shared_ptr<devices::CameraFeed> m_testFeed;
    std::optional<QDateTime> m_lastFrameTime;
    int m_frameCount = 0;
    std::optional<QDateTime> m_testStartTime;
    bool m_loading = false;
    DeferredRefresh m_rebuildLater {this, [this] { rebuild(); }};
    platform::SubscriptionBag m_feedSubscriptions;
    platform::CancellationSource m_lifetime;
    QVBoxLayout* m_devices;
    QLabel* m_status;
    QLabel* m_duration;
    QLabel* m_frames;
    QLabel* m_lastFrame;
    QLabel* m_problem;
};

} // namespace tessaroy::views
