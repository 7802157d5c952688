// The camera debug console: the cameras of a forced discovery on the show's device manager, with
// their ids, maker, model, formats and connection state, and a two-second feed test on one of
// them that opens the camera as a feed of its own (through the hub, beside the show's feed) and
// reports the frames it received. Closing the window ends a test's feed. Main thread only.
#pragma once

#include "Devices/CameraDeviceInfo.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Time/Scheduler.h"
#include "Views/Diagnostics/DeferredRefresh.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tessaroy::devices {
class CameraFeed;
class DeviceManager;
struct LegacyCameraDevice;
} // namespace tessaroy::devices

namespace tessaroy::views {

class CameraDebugView final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto feedTestDuration = std::chrono::seconds(2);

    CameraDebugView(std::shared_ptr<devices::DeviceManager> deviceManager, platform::Scheduler& scheduler,
        QWidget* parent = nullptr);
    ~CameraDebugView() override;

    QString testResult() const { return m_testResult; }
    bool isTestingFeed() const { return m_isTestingFeed; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<void> refreshCameras(QPointer<CameraDebugView> self);
    static QCoro::Task<void> startFeedTest(
        QPointer<CameraDebugView> self, devices::LegacyCameraDevice device);
    void stopFeedTest();
    void endFeed();
    void rebuild();
    QWidget* deviceRow(const devices::CameraDeviceInfo& camera);
    void setTestResult(const QString& text);

    std::shared_ptr<devices::DeviceManager> m_deviceManager;
    platform::Scheduler& m_scheduler;
    std::vector<devices::CameraDeviceInfo> m_availableCameras;
    std::string m_selectedDevice;
    bool m_isTestingFeed = false;
    QString m_testResult;
    // The running test's feed and its number; a test that a stop or a newer test overtook ends silently.
    std::shared_ptr<devices::CameraFeed> m_feed;
    uint64_t m_test = 0;
    platform::SubscriptionBag m_feedSubscriptions;
    platform::CancellationSource m_lifetime;
    bool m_appeared = false;
    DeferredRefresh m_rebuildLater {this, [this] { rebuild(); }};
    QVBoxLayout* m_listLayout;
    QLabel* m_resultHeading;
    QLabel* m_result;
};

} // namespace tessaroy::views
