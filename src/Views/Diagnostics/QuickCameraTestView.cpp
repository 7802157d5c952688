/*
 * Runs a one-button camera check on a production built when the view is first shown. A press
 * discovers the cameras, starts a feed on the first one, polls its frame count until a frame
 * arrives or the time limit passes, then shows the outcome and stops the feed. The work runs in
 * coroutines that can outlive the window, so they hold the view through a QPointer and test it
 * after a suspension before using it again. The destructor cancels the shared lifetime token and
 * ends a capture still under way.
 */
#include "Views/Diagnostics/QuickCameraTestView.h"

#include "Platform/Ui/FontRole.h"

#include "Devices/CameraFeed.h"
#include "Platform/Log/Console.h"
#include "Platform/Runtime/Sleep.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

using platform::console;

QuickCameraTestView::QuickCameraTestView(
    DiagnosticsProduction::Builder build, platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_build(std::move(build))
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("quickCameraTestView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(24);
    layout->addWidget(diagnosticsLabel(QStringLiteral("Quick Camera Test"), diagnosticsStyle::largeTitle), 0,
        Qt::AlignHCenter);
    layout->addWidget(diagnosticsLabel(QStringLiteral("This test will:"), diagnosticsStyle::headline));
    auto* steps = new QVBoxLayout;
    steps->setSpacing(8);
    const char* const stepTexts[] = {"Detect available cameras", "Connect to the first camera found",
        "Check if frames are being received", "Report success or failure"};
    int number = 0;
    for (const char* step : stepTexts) {
        auto* row = new QLabel(QStringLiteral("<b>%1.</b> %2").arg(++number).arg(QLatin1String(step)), this);
        row->setFont(platform::font(platform::FontRole::body));
        steps->addWidget(row);
    }
    layout->addLayout(steps);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    // The result section keeps its parts 16 apart.
    auto* section = new QVBoxLayout;
    section->setSpacing(16);
    layout->addLayout(section);
    section->addWidget(diagnosticsLabel(QStringLiteral("Test Result:"), diagnosticsStyle::headline));

    m_result = new QLabel(QStringLiteral("Press 'Run Quick Test' to start"));
    m_result->setObjectName(QStringLiteral("quickTestResult"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_result->setFont(platform::monospacedFont(platform::FontRole::body));
    m_result->setMargin(16);
    // HexArgb keeps the 0.1 opacity in the colour's name; the default format would drop it and
    // paint solid gray.
    m_result->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Test Result"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(200);
    // The scroll area takes ownership of the label, which was created without a parent.
    scroll->setWidget(m_result);
    section->addWidget(scroll);

    // What the device layer reports of the tested camera.
    m_formats = new QLabel(this);
    m_formats->setObjectName(QStringLiteral("quickTestFormats"));
    m_formats->setWordWrap(true);
    m_formats->hide();
    section->addWidget(m_formats);

    m_spinner = new QProgressBar(this);
    m_spinner->setAccessibleName(QStringLiteral("Running"));
    // An equal minimum and maximum of 0 makes the bar a busy indicator with no percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumHeight(8);
    m_spinner->hide();
    section->addWidget(m_spinner);
    m_runButton = new QPushButton(QStringLiteral("Run Quick Test"), this);
    m_runButton->setObjectName(QStringLiteral("runQuickTestButton"));
    connect(m_runButton, &QPushButton::clicked, this, [this] { runQuickTest(this); });
    section->addWidget(m_runButton);
    // Gives the button its first style sheet, so idle and running looks are defined in one place.
    setRunning(false);
    layout->addStretch(1);
    setMaximumWidth(600);
}

// Cancels first, so that a test waiting on the token can stop, then ends the capture directly
// because a destructor cannot await stopCapture. m_feed is null when no test has a feed.
QuickCameraTestView::~QuickCameraTestView()
{
    m_lifetime.cancel();
    if (m_feed)
        m_feed->endCapture();
}

void QuickCameraTestView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again each time the window reappears; the flag keeps it to a single build.
    if (std::exchange(m_appeared, true))
        return;
    buildProduction(this);
}

// The view is used unchecked up to the first suspension, because the caller passes a live one.
// After that it may be gone, and the build result is still handled.
QCoro::Task<void> QuickCameraTestView::buildProduction(QPointer<QuickCameraTestView> self)
{
    auto built = co_await self->m_build();
    if (!built) {
        if (self)
            self->setTestResult(QStringLiteral("Failed to initialize production manager: ")
                + QString::fromStdString(DiagnosticsProduction::errorName(built.error())));
        co_return;
    }
    // A window closed meanwhile still cleans up what was built for it.
    DiagnosticsProduction holder;
    // The local holder owns the manager while it initializes. If the view is gone by then, the
    // holder's destructor cleans up; otherwise ownership moves to the view. Until that move, a
    // test run reports "Production manager not available".
    holder.adopt(std::move(built->manager));
    co_await holder.get()->initialize();
    if (self)
        self->m_production.adopt(std::move(holder).release());
}

// Wraps the test so that each of its early returns still re-enables the button, provided the view
// exists. The disabled button also keeps two tests from overlapping.
QCoro::Task<void> QuickCameraTestView::runQuickTest(QPointer<QuickCameraTestView> self)
{
    self->setRunning(true);
    co_await quickCameraTest(self);
    if (self)
        self->setRunning(false);
}

QCoro::Task<void> QuickCameraTestView::quickCameraTest(QPointer<QuickCameraTestView> self)
{
    console("🧪 QuickCameraTestView: Starting quick camera test");
    self->setTestResult(QStringLiteral("Starting quick camera test..."));
    if (!self->m_production.get()) {
        self->setTestResult(QStringLiteral("Production manager not available"));
        co_return;
    }
    // Local copies of the manager pointer and the token stay valid in the coroutine when the view,
    // and its production with it, is destroyed during an await.
    const std::shared_ptr<devices::DeviceManager> deviceManager = self->m_production.get()->deviceManager();
    const platform::CancellationToken lifetime = self->m_lifetime.token();
    console("🧪 QuickCameraTestView: Getting available cameras");
    const auto discovered = co_await deviceManager->discoverDevices(false, lifetime);
    if (!self)
        co_return;
    if (!discovered) {
        const std::string description = discovered.error().localizedDescription();
        self->setTestResult(QStringLiteral("❌ ERROR: ") + QString::fromStdString(description));
        console("🧪 QuickCameraTestView: ERROR - " + description);
        co_return;
    }
    // Must come before front(), which is undefined on an empty list.
    if (discovered->cameras.empty()) {
        self->setTestResult(QStringLiteral("No cameras found during discovery"));
        console("🧪 QuickCameraTestView: No cameras found");
        co_return;
    }
    // Takes the first camera in discovery order, whatever its connection state.
    const devices::CameraDeviceInfo camera = discovered->cameras.front();
    const QString name = QString::fromStdString(camera.displayName);
    console("🧪 QuickCameraTestView: Found camera: " + camera.displayName);
    self->setTestResult(QStringLiteral("Found camera: ") + name + QStringLiteral(". Creating feed..."));
    self->m_formats->setText(cameraFormatsText(camera.supportedFormats));
    self->m_formats->show();

    auto feed = std::make_shared<devices::CameraFeed>(camera, deviceManager->captureWorld().hostClock);
    // Stored before the capture starts, so that closing the window during the start already ends
    // this feed. The local pointer keeps the feed alive for the rest of the coroutine.
    self->m_feed = feed;
    console("🧪 QuickCameraTestView: Starting capture for: " + camera.displayName);
    self->setTestResult(QStringLiteral("Starting capture for: ") + name + QStringLiteral("..."));
    // No outcome is read from the start itself; frames decide. A capture that delivers none ends
    // in the timeout message, which carries the feed's status text.
    co_await feed->startCapture(deviceManager, lifetime);
    if (!self)
        co_return;
    console("🧪 QuickCameraTestView: Capture started, checking for frames...");
    self->setTestResult(QStringLiteral("Capture started. Checking for frames..."));

    platform::Scheduler& scheduler = self->m_scheduler;
    double elapsed = 0.0;
    // The count is checked before each wait, so a frame that is already there ends the loop
    // without delay.
    while (elapsed < timeLimitSeconds) {
        if (feed->frameCount > 0)
            break;
        // A wait cut short or a closed view ends the test here with no result shown; the
        // destructor has taken care of the feed.
        const bool waited = co_await platform::sleepFor(scheduler, std::chrono::milliseconds(100), lifetime);
        if (!waited || !self)
            co_return;
        // Adds up completed waits instead of reading a clock: after three waits elapsed is about
        // 0.3, however long they really took.
        elapsed += 0.1;
    }
    // Read afresh after the loop, so a frame that came during the last wait still counts as
    // success. The single copy keeps the label and the console on the same number.
    const int frames = feed->frameCount;
    if (frames > 0) {
        self->setTestResult(QStringLiteral("✅ SUCCESS! Camera is working. Received %1 from %2")
                                .arg(frameCountText(frames), name));
        console("🧪 QuickCameraTestView: SUCCESS - received " + std::to_string(frames) + " frames");
    } else {
        self->setTestResult(QStringLiteral("❌ TIMEOUT: No frames received from ") + name
            + QStringLiteral(" after 5.0 seconds. Status: ")
            + QString::fromStdString(feed->connectionStatus->displayText()));
        console("🧪 QuickCameraTestView: TIMEOUT - no frames received");
    }
    // Reached on success and on timeout alike. The result is already visible, while the button
    // stays disabled until the stop has finished.
    co_await feed->stopCapture();
    // Clears the member only if it still refers to this test's feed, leaving the destructor
    // nothing to end.
    if (self && self->m_feed == feed)
        self->m_feed.reset();
}

void QuickCameraTestView::setTestResult(const QString& text)
{
    m_result->setText(text);
}

// Sets button, colour, caption and spinner together, so they cannot disagree about whether a test
// is running.
void QuickCameraTestView::setRunning(bool running)
{
    m_runButton->setEnabled(!running);
    m_runButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 16px; }")
            .arg(running ? TahoeDesign::SystemColors::gray.name() : TahoeDesign::SystemColors::blue.name()));
    m_spinner->setVisible(running);
    m_runButton->setText(running ? QStringLiteral("Running Test...") : QStringLiteral("Run Quick Test"));
}

} // namespace tessaroy::views
