/*
 * Lists the discovered cameras as rows and runs a connection test on one of them, with a status
 * panel that follows the test. The first show builds and initializes a production whose device
 * manager supplies the list; a later show only refreshes that list. A row's button leads to
 * startTestFeed(), which drops any earlier test, opens a feed and lets its frame counts drive
 * refreshStatus(). The waiting work sits in static coroutines that hold a QPointer and check it
 * before touching the view again, because the window can close during a wait. Rows are drawn from
 * m_availableDevices, m_selectedDevice and m_isConnecting, so changes to these end in a rebuild
 * request.
 */
#include "Views/Diagnostics/CameraConnectionDebugView.h"

#include "Devices/CameraFeed.h"
#include "Platform/Log/Console.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Main/StatusDot.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

// Only lays out the widgets and keeps the builder; the production is not built before the first
// showEvent().
CameraConnectionDebugView::CameraConnectionDebugView(DiagnosticsProduction::Builder build, QWidget* parent)
    : QWidget(parent)
    , m_build(std::move(build))
{
    setObjectName(QStringLiteral("cameraConnectionDebugView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addWidget(
        diagnosticsLabel(QStringLiteral("Camera Connection Debug"), diagnosticsStyle::largeTitle), 0,
        Qt::AlignHCenter);
    m_devices = new QVBoxLayout;
    m_devices->setSpacing(12);
    layout->addLayout(m_devices);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("connectionStatusPanel"));
    // The id selector keeps the background off the labels inside the panel, and HexArgb keeps the
    // 0.1 opacity, which the default colour name would drop.
    panel->setStyleSheet(
        QStringLiteral("#connectionStatusPanel { background: %1; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* lines = new QVBoxLayout(panel);
    lines->setContentsMargins(16, 16, 16, 16);
    lines->setSpacing(12);
    m_status = diagnosticsLabel({}, diagnosticsStyle::subheadline);
    m_status->setObjectName(QStringLiteral("connectionStatus"));
    m_duration = diagnosticsLabel({}, diagnosticsStyle::caption);
    m_frames = diagnosticsLabel({}, diagnosticsStyle::caption);
    m_frames->setObjectName(QStringLiteral("connectionFrames"));
    m_lastFrame = diagnosticsLabel({}, diagnosticsStyle::caption);
    m_lastFrame->setObjectName(QStringLiteral("connectionLastFrame"));
    for (QLabel* label : {m_status, m_duration, m_frames, m_lastFrame})
        lines->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(panel);
    // A failed load or refresh is said here as well as on the console.
    m_problem = diagnosticsLabel({}, diagnosticsColourStyle(TahoeDesign::SystemColors::red));
    m_problem->setObjectName(QStringLiteral("connectionProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addStretch(1);
    // Both calls need the layouts and labels created above. With no devices yet, rebuild() shows
    // the empty state.
    rebuild();
    refreshStatus();
}

// The feed is ended explicitly because a startTestFeed() still waiting holds its own shared_ptr,
// so dropping m_testFeed alone would not destroy it.
CameraConnectionDebugView::~CameraConnectionDebugView()
{
    m_lifetime.cancel();
    if (m_testFeed)
        m_testFeed->endCapture();
}

void CameraConnectionDebugView::showProblem(const QString& problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

// Fractions are cut, not rounded: 75.9 gives 75 and "01:15". An hour and more stays in minutes, so
// 3725 gives "62:05".
QString CameraConnectionDebugView::formatDuration(double seconds)
{
    const auto whole = int64_t(std::trunc(seconds));
    return QString::asprintf(
        "%02lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
}

void CameraConnectionDebugView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadDevices(this);
}

// Has two paths: with a production in place it only refreshes the list, otherwise it builds one,
// initializes it, hands it to the view and then refreshes.
QCoro::Task<void> CameraConnectionDebugView::loadDevices(QPointer<CameraConnectionDebugView> self)
{
    if (self->m_productionManager.get()) {
        co_await refreshDevices(self);
        co_return;
    }
    // Showing the window again while the build or the initialization is still waiting returns
    // here, so a second production is not built beside the first. Both outcomes reset the flag, so
    // a failed build can be tried again by the next show.
    if (std::exchange(self->m_loading, true))
        co_return;
    auto built = co_await self->m_build();
    if (!built) {
        const std::string problem
            = "Failed to initialize production manager: " + DiagnosticsProduction::errorName(built.error());
        platform::console(problem);
        if (self) {
            self->m_loading = false;
            self->showProblem(QString::fromStdString(problem));
        }
        co_return;
    }
    // A window closed meanwhile still cleans up what was built for it.
    DiagnosticsProduction holder;
    holder.adopt(std::move(built->manager));
    co_await holder.get()->initialize();
    if (!self)
        co_return;
    // Ownership moves from the coroutine's holder to the view only after initialization, so a
    // production found in m_productionManager is an initialized one.
    self->m_loading = false;
    self->m_productionManager.adopt(holder.release());
    co_await refreshDevices(self);
}

// Does nothing until a production exists, which covers a press on the refresh button while the
// first load is still running.
QCoro::Task<void> CameraConnectionDebugView::refreshDevices(QPointer<CameraConnectionDebugView> self)
{
    if (!self->m_productionManager.get())
        co_return;
    // This copy keeps the device manager alive through the wait, even if the view and its
    // production go away.
    const std::shared_ptr<devices::DeviceManager> deviceManager
        = self->m_productionManager.get()->deviceManager();
    const auto discovered = co_await deviceManager->discoverDevices(true, self->m_lifetime.token());
    // A failure is printed even when the window has closed, but shown only in a living view. The
    // earlier device list stays as it was.
    if (!discovered) {
        const std::string problem = "Failed to refresh devices: " + discovered.error().localizedDescription();
        platform::console(problem);
        if (self)
            self->showProblem(QString::fromStdString(problem));
        co_return;
    }
    if (!self)
        co_return;
    self->showProblem({});
    self->m_availableDevices = discovered->cameras;
    // Requested rather than called directly, because rebuild() deletes the very button whose click
    // may have started this refresh.
    self->m_rebuildLater.request();
}

// The camera is taken by value so that it lives in the coroutine: the row whose button started the
// test is deleted by a rebuild while this still waits.
QCoro::Task<void> CameraConnectionDebugView::startTestFeed(
    QPointer<CameraConnectionDebugView> self, devices::LegacyCameraDevice camera)
{
    // A test under way on another camera is replaced.
    self->stopTest();
    // The row carries only the legacy device, while the feed needs the full CameraDeviceInfo, so
    // it is looked up by id. The iterator is used before the first wait only, since a refresh may
    // replace the vector later.
    const auto info = std::find_if(self->m_availableDevices.begin(), self->m_availableDevices.end(),
        [&](const auto& device) { return device.id == camera.id; });
    if (info == self->m_availableDevices.end() || !self->m_productionManager.get())
        co_return;
    const QString name = QString::fromStdString(camera.displayName);
    self->m_selectedDevice = camera;
    self->m_isConnecting = true;
    self->m_connectionStatus = QStringLiteral("Connecting to ") + name + QStringLiteral("...");
    self->m_testStartTime = QDateTime::currentDateTime();
    const std::shared_ptr<devices::DeviceManager> deviceManager
        = self->m_productionManager.get()->deviceManager();
    auto feed = std::make_shared<devices::CameraFeed>(*info, deviceManager->captureWorld().hostClock);
    // Stored before the wait so that closing the window during the connection attempt can end this
    // capture.
    self->m_testFeed = feed;
    // A count of zero is no frame, so it must not set the time of the last one.
    self->m_feedSubscriptions += feed->frameCount.didChange.connect(self, [self](int frames) {
        if (!self || frames == 0)
            return;
        self->m_frameCount = frames;
        self->m_lastFrameTime = QDateTime::currentDateTime();
        self->refreshStatus();
    });
    self->m_rebuildLater.request();
    self->refreshStatus();
    co_await feed->startCapture(deviceManager, self->m_lifetime.token());
    // Continues only if this feed is still the current one. The local shared_ptr keeps the feed
    // alive, so a newer feed cannot have the same address and pass the comparison.
    if (!self || self->m_testFeed != feed)
        co_return;
    self->m_isConnecting = false;
    // What the camera did decides, not the press.
    self->m_connectionStatus = feed->isCapturing()
        ? QStringLiteral("Connected to ") + name
        : QStringLiteral("Connection to %1 failed: %2")
              .arg(name, QString::fromStdString(feed->connectionStatus->displayText()));
    self->m_rebuildLater.request();
    self->refreshStatus();
}

// Returns the view to its untested state, both for the stop button and before a new test. It may
// be called with no test running.
void CameraConnectionDebugView::stopTest()
{
    // Read before the reset below, so that a first test does not report an earlier one as stopped.
    const bool wasTesting = m_selectedDevice.has_value();
    // Subscriptions go first, so a late frame count cannot fill in the fields that are reset
    // below.
    m_feedSubscriptions.clear();
    if (m_testFeed)
        std::exchange(m_testFeed, nullptr)->endCapture();
    m_selectedDevice.reset();
    if (wasTesting)
        m_connectionStatus = QStringLiteral("Test stopped");
    m_isConnecting = false;
    m_frameCount = 0;
    m_lastFrameTime.reset();
    m_testStartTime.reset();
    m_rebuildLater.request();
    refreshStatus();
}

void CameraConnectionDebugView::rebuild()
{
    // takeAt() hands the item over to the caller, and deleting a layout item does not delete its
    // widget, so both are deleted here.
    while (QLayoutItem* item = m_devices->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_availableDevices.empty()) {
        m_devices->addWidget(
            diagnosticsLabel(QStringLiteral("No cameras detected"), diagnosticsStyle::secondary), 0,
            Qt::AlignHCenter);
        auto* refresh = new QPushButton(QStringLiteral("Refresh Devices"));
        refresh->setObjectName(QStringLiteral("refreshDevicesButton"));
        connect(refresh, &QPushButton::clicked, this, [this] { refreshDevices(this); });
        m_devices->addWidget(refresh, 0, Qt::AlignHCenter);
        return;
    }
    m_devices->addWidget(diagnosticsLabel(QStringLiteral("Available Cameras:"), diagnosticsStyle::headline));
    for (const auto& info : m_availableDevices)
        m_devices->addWidget(deviceRow(devices::LegacyCameraDevice::from(info)));
}

// The camera must come from an entry of m_availableDevices, as it does in rebuild(): the lookup
// for the formats is dereferenced without a check for a miss.
QWidget* CameraConnectionDebugView::deviceRow(const devices::LegacyCameraDevice& camera)
{
    auto* row = new QWidget;
    row->setAccessibleName(QString::fromStdString(camera.displayName));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* names = new QVBoxLayout;
    names->addWidget(
        diagnosticsLabel(QString::fromStdString(camera.displayName), diagnosticsStyle::subheadlineMedium));
    names->addWidget(diagnosticsLabel(QString::fromStdString(camera.deviceID), diagnosticsStyle::caption));
    const auto info = std::find_if(m_availableDevices.begin(), m_availableDevices.end(),
        [&](const auto& device) { return device.id == camera.id; });
    auto* formats = diagnosticsLabel(cameraFormatsText(info->supportedFormats), diagnosticsStyle::caption);
    formats->setWordWrap(true);
    names->addWidget(formats);
    layout->addLayout(names, 1);
    auto* dot = new StatusDot(
        camera.isConnected ? TahoeDesign::SystemColors::green : TahoeDesign::SystemColors::red, 8);
    dot->setObjectName(QStringLiteral("connectionDot"));
    dot->setAccessibleName(camera.isConnected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    layout->addWidget(dot);
    const bool underTest = m_selectedDevice && m_selectedDevice->deviceID == camera.deviceID;
    auto* button
        = new QPushButton(underTest ? QStringLiteral("Stop Test") : QStringLiteral("Test Connection"));
    button->setObjectName(QStringLiteral("testConnectionButton"));
    // While a start is being awaited, the test buttons of all rows are off, so a second start
    // cannot overlap it from here.
    button->setEnabled(!m_isConnecting && camera.isConnected);
    // The camera is copied into the handler, because the parameter refers to a temporary of
    // rebuild(). What the button does is fixed when the row is made, so a change of the selected
    // device needs new rows.
    connect(button, &QPushButton::clicked, this, [this, camera, underTest] {
        if (underTest)
            stopTest();
        else
            startTestFeed(this, camera);
    });
    layout->addWidget(button);
    return row;
}

// The duration is worked out at the moment of the call, so it advances with arriving frames and
// state changes: 65500 ms since the start give 65.5 seconds and "01:05". Lines without a value are
// hidden.
void CameraConnectionDebugView::refreshStatus()
{
    m_status->setText(QStringLiteral("Connection Status: ") + m_connectionStatus);
    m_duration->setVisible(m_testStartTime.has_value());
    if (m_testStartTime)
        m_duration->setText(QStringLiteral("Test Duration: ")
            + formatDuration(double(m_testStartTime->msecsTo(QDateTime::currentDateTime())) / 1000.0));
    m_frames->setText(QStringLiteral("Frames Received: %1").arg(m_frameCount));
    m_lastFrame->setVisible(m_lastFrameTime.has_value());
    if (m_lastFrameTime)
        m_lastFrame->setText(QStringLiteral("Last Frame: ") + diagnosticsTimeText(*m_lastFrameTime));
}

} // namespace tessaroy::views
