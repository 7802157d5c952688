/*
 * Shows the discovered cameras as selectable rows and runs a timed feed test on one of them,
 * writing progress and outcome into one result label. The first show starts the discovery, whose
 * cameras rebuild() turns into rows. A test opens a feed, waits for feedTestDuration and then
 * judges the camera by its frame count. Each test takes a new number from m_test, and the waiting
 * coroutine and its frame handler compare their number with it, so raising it retires them. Row
 * presses, tests and discoveries change the shared state and then request a rebuild instead of
 * editing rows in place.
 */
#include "Views/Diagnostics/CameraDebugView.h"

#include "Devices/CameraFeed.h"
#include "Devices/DeviceManager.h"
#include "Devices/LegacyCameraDevice.h"
#include "Platform/Runtime/Sleep.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Main/StatusDot.h"
#include "Views/Style/TahoeDesign.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

CameraDebugView::CameraDebugView(
    std::shared_ptr<devices::DeviceManager> deviceManager, platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_deviceManager(std::move(deviceManager))
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("cameraDebugView"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->addWidget(diagnosticsLabel(QStringLiteral("Camera Debug Panel"), diagnosticsStyle::largeTitle), 0,
        Qt::AlignHCenter);
    layout->addWidget(diagnosticsLabel(QStringLiteral("Available Cameras:"), diagnosticsStyle::headline));
    auto* list = new QWidget;
    // Rows go into a widget inside the scroll area, so a long list scrolls while the heading and
    // the result stay in place.
    m_listLayout = new QVBoxLayout(list);
    m_listLayout->setSpacing(12);
    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Available Cameras"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    m_resultHeading = diagnosticsLabel(QStringLiteral("Test Result:"), diagnosticsStyle::headline);
    layout->addWidget(m_resultHeading);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("debugConsoleResult"));
    m_result->setMargin(12);
    m_result->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    layout->addWidget(m_result, 0, Qt::AlignHCenter);
    // An empty result hides the heading and the label until there is something to report.
    setTestResult({});
    rebuild();
}

// Cancelling comes first, so the discovery, the start and the two-second wait that hold this token
// are told to end before the feed is closed.
CameraDebugView::~CameraDebugView()
{
    m_lifetime.cancel();
    endFeed();
}

void CameraDebugView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show discovers by itself; later shows keep the list as it is.
    if (!std::exchange(m_appeared, true))
        refreshCameras(this);
}

// The device manager is copied to a local so that it outlives the view during the wait. A failure
// goes into the result label and leaves the earlier cameras listed.
QCoro::Task<void> CameraDebugView::refreshCameras(QPointer<CameraDebugView> self)
{
    const std::shared_ptr<devices::DeviceManager> deviceManager = self->m_deviceManager;
    const auto discovered = co_await deviceManager->discoverDevices(true, self->m_lifetime.token());
    // This comes before the error branch because both outcomes write to the view.
    if (!self)
        co_return;
    if (!discovered) {
        self->setTestResult(QStringLiteral("Failed to load cameras: ")
            + QString::fromStdString(discovered.error().localizedDescription()));
        co_return;
    }
    self->m_availableCameras = discovered->cameras;
    self->m_rebuildLater.request();
}

// Runs one test from start to verdict. The device is taken by value because the rebuild requested
// below deletes the row that passed it.
QCoro::Task<void> CameraDebugView::startFeedTest(
    QPointer<CameraDebugView> self, devices::LegacyCameraDevice device)
{
    self->endFeed();
    // Makes this the current test. If test 1 is waiting and a stop raises the number to 2, test 1
    // wakes, finds 1 is not 2 and returns without touching the result.
    const uint64_t test = ++self->m_test;
    self->m_selectedDevice = device.deviceID;
    self->m_isTestingFeed = true;
    const QString name = QString::fromStdString(device.displayName);
    self->setTestResult(QStringLiteral("Starting test for ") + name + QStringLiteral("..."));
    self->m_rebuildLater.request();

    // The row's legacy device lacks what the feed is built from, so the full entry is found again
    // by its id. It is used only before the first wait, as a discovery may replace the vector.
    const auto camera = std::find_if(self->m_availableCameras.begin(), self->m_availableCameras.end(),
        [&](const auto& info) { return info.deviceID == device.deviceID; });
    if (camera == self->m_availableCameras.end())
        co_return;
    const std::shared_ptr<devices::DeviceManager> deviceManager = self->m_deviceManager;
    auto feed = std::make_shared<devices::CameraFeed>(*camera, deviceManager->captureWorld().hostClock);
    self->m_feed = feed;
    // Zero is skipped so that the starting text stays until a frame has arrived.
    self->m_feedSubscriptions += feed->frameCount.didChange.connect(self, [self, name, test](int frames) {
        if (self && self->m_test == test && frames > 0)
            self->setTestResult(
                QStringLiteral("Testing %1... Received %2").arg(name, frameCountText(frames)));
    });
    // Taken before the waits, because the view that owns the source may be gone after them.
    const platform::CancellationToken lifetime = self->m_lifetime.token();
    co_await feed->startCapture(deviceManager, lifetime);
    if (!self || self->m_test != test)
        co_return;
    platform::Scheduler& scheduler = self->m_scheduler;
    // The two seconds begin once startCapture() has returned, so the time spent connecting does
    // not shorten the test.
    const bool waited = co_await platform::sleepFor(scheduler, feedTestDuration, lifetime);
    if (!waited || !self || self->m_test != test)
        co_return;
    // The camera's own figures decide, not the wait: a feed that got no frame failed.
    const int frames = feed->frameCount;
    // Read before endFeed(), so that the report tells how the camera stood during the test and not
    // after its capture was ended.
    const std::string status = feed->connectionStatus->displayText();
    self->endFeed();
    self->setTestResult(frames > 0
            ? QStringLiteral("Test completed for %1. Camera appears to be working. Received %2 in 2 seconds.")
                  .arg(name, frameCountText(frames))
            : QStringLiteral("Test completed for %1. No frames received in 2 seconds. Status: %2")
                  .arg(name, QString::fromStdString(status)));
    // The device stays selected after a finished test, so its row remains highlighted while its
    // button offers a new test.
    self->m_isTestingFeed = false;
    self->m_rebuildLater.request();
}

// Raising the number first turns the waiting startFeedTest() stale, so it cannot overwrite the
// text set here. Unlike a finished test, a stop also clears the selection.
void CameraDebugView::stopFeedTest()
{
    ++m_test;
    endFeed();
    m_isTestingFeed = false;
    setTestResult(QStringLiteral("Test stopped for selected device."));
    m_selectedDevice.clear();
    m_rebuildLater.request();
}

// Unsubscribes before ending the capture, so that ending it cannot report another count. With no
// feed it does nothing, which lets the destructor and a first test call it freely. It leaves
// m_test alone; retiring a test is up to the caller.
void CameraDebugView::endFeed()
{
    m_feedSubscriptions.clear();
    if (m_feed)
        std::exchange(m_feed, nullptr)->endCapture();
}

// One filter serves the rows, and the pressed one is told apart by its deviceID property. The
// event is passed on and not consumed.
bool CameraDebugView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_selectedDevice = watched->property("deviceID").toString().toStdString();
        // The pressed row is still handling this event, so deleting it now through rebuild() would
        // pull it away from under its own delivery.
        m_rebuildLater.request();
    }
    return QWidget::eventFilter(watched, event);
}

void CameraDebugView::rebuild()
{
    // Items taken out belong to the caller. The stretch at the end has no widget, and deleting its
    // null pointer does nothing.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // This is also the state before the first discovery has answered, as the constructor already
    // calls rebuild().
    if (m_availableCameras.empty()) {
        auto* none = diagnosticsLabel(QStringLiteral("No cameras detected"), diagnosticsStyle::secondary);
        m_listLayout->addWidget(none, 0, Qt::AlignHCenter);
        auto* refresh = new QPushButton(QStringLiteral("Refresh"));
        refresh->setObjectName(QStringLiteral("refreshCamerasButton"));
        connect(refresh, &QPushButton::clicked, this, [this] { refreshCameras(this); });
        m_listLayout->addWidget(refresh, 0, Qt::AlignHCenter);
    } else {
        for (const auto& camera : m_availableCameras)
            m_listLayout->addWidget(deviceRow(camera));
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    m_listLayout->addStretch(1);
}

QWidget* CameraDebugView::deviceRow(const devices::CameraDeviceInfo& camera)
{
    const devices::LegacyCameraDevice device = devices::LegacyCameraDevice::from(camera);
    // An empty m_selectedDevice stands for no selection.
    const bool selected = device.deviceID == m_selectedDevice;
    auto* row = new QFrame;
    row->setObjectName(QStringLiteral("cameraRow"));
    row->setAccessibleName(QString::fromStdString(device.displayName));
    // A press on the row selects it.
    row->setProperty("deviceID", QString::fromStdString(device.deviceID));
    row->installEventFilter(this);
    // The unselected row has a transparent border of the same 2 pixels, so selecting a row does
    // not shift its contents. The id selector keeps the style off the labels inside.
    row->setStyleSheet(
        QStringLiteral("#cameraRow { background: %1; border-radius: 8px; border: 2px solid %2; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, selected ? 0.2 : 0.05)
                     .name(QColor::HexArgb),
                selected ? TahoeDesign::SystemColors::blue.name() : QStringLiteral("transparent")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    details->addWidget(
        diagnosticsLabel(QString::fromStdString(device.displayName), diagnosticsStyle::headline));
    details->addWidget(diagnosticsLabel(
        QStringLiteral("Device ID: ") + QString::fromStdString(device.deviceID), diagnosticsStyle::caption));
    details->addWidget(
        diagnosticsLabel(QStringLiteral("Manufacturer: ") + QString::fromStdString(device.manufacturer),
            diagnosticsStyle::caption));
    details->addWidget(diagnosticsLabel(cameraModelText(device.modelID), diagnosticsStyle::caption));
    auto* formats = diagnosticsLabel(cameraFormatsText(camera.supportedFormats), diagnosticsStyle::caption);
    formats->setWordWrap(true);
    details->addWidget(formats);
    layout->addLayout(details, 1);

    auto* state = new QVBoxLayout;
    state->setSpacing(8);
    const QColor stateColour
        = device.isConnected ? TahoeDesign::SystemColors::green : TahoeDesign::SystemColors::red;
    auto* connection = new QHBoxLayout;
    auto* dot = new StatusDot(stateColour, 8);
    dot->setObjectName(QStringLiteral("cameraRowDot"));
    connection->addWidget(dot);
    QLabel* connectionText
        = diagnosticsLabel(device.isConnected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"),
            diagnosticsStyle::caption);
    connectionText->setForegroundRole(QPalette::WindowText);
    connectionText->setStyleSheet(diagnosticsColourStyle(stateColour));
    connection->addWidget(connectionText);
    state->addLayout(connection);
    // Must follow addLayout(): the alignment can be set only for a layout already held by this
    // one.
    state->setAlignment(connection, Qt::AlignRight);
    // Selection and a running test together make the stop button. With A selected and under test,
    // A offers "Stop Test" and B's button is off; with no test running, each connected camera can
    // be tested.
    const bool stops = selected && m_isTestingFeed;
    auto* test = new QPushButton(stops ? QStringLiteral("Stop Test") : QStringLiteral("Test Feed"));
    test->setObjectName(QStringLiteral("testFeedButton"));
    test->setEnabled(device.isConnected && (!m_isTestingFeed || selected));
    // Device and role are copied, since the local device is gone by the time of the click. The
    // role stays as it was when the row was made, until the next rebuild.
    connect(test, &QPushButton::clicked, this, [this, device, stops] {
        if (stops)
            stopFeedTest();
        else
            startFeedTest(this, device);
    });
    state->addWidget(test, 0, Qt::AlignRight);
    layout->addLayout(state);
    return row;
}

// Heading and text appear and vanish together, so a heading is not left above an empty result.
void CameraDebugView::setTestResult(const QString& text)
{
    m_result->setText(text);
    m_resultHeading->setVisible(!text.isEmpty());
    m_result->setVisible(!text.isEmpty());
}

} // namespace tessaroy::views
