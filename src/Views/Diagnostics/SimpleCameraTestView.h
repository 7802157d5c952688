// The simple camera test: opens the default camera as a feed of its own (through the hub, beside
// the show's feed) and shows its newest picture live with a status line and a frame counter.
// Closing the window ends the feed. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Task.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace tessaroy::devices {
class CameraFeed;
class DeviceManager;
} // namespace tessaroy::devices

namespace tessaroy::views {

class SimpleCameraTestView final : public QWidget {
    Q_OBJECT
public:
    explicit SimpleCameraTestView(
        std::shared_ptr<devices::DeviceManager> deviceManager, QWidget* parent = nullptr);
    ~SimpleCameraTestView() override;

private:
    bool isRunning() const;
    static QCoro::Task<void> startCamera(QPointer<SimpleCameraTestView> self);
    void stopCamera();
    void frameUpdate(int frames);
    void refresh();

    std::shared_ptr<devices::DeviceManager> m_deviceManager;
    std::shared_ptr<devices::CameraFeed> m_captureSession;
    int64_t m_frameCount = 0;
    bool m_starting = false;
    platform::SubscriptionBag m_sessionSubscriptions;
    platform::CancellationSource m_lifetime;
    QLabel* m_status;
    QLabel* m_formats;
    QLabel* m_preview;
    QLabel* m_frameCountLine;
    QWidget* m_placeholder;
    QPushButton* m_startButton;
    QPushButton* m_stopButton;
};

} // namespace tessaroy::views
