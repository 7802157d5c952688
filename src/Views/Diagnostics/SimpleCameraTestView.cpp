/*
 * Pressing start runs a coroutine that finds a camera, starts a feed on it and, once the feed is
 * capturing, stores it and subscribes to its frame count and preview picture. From then on those
 * two signals drive the window: a count changes the status line, a picture fills the preview, and
 * both end in refresh(), which derives visibility and button states from the held feed, the
 * preview's pixmap and the starting flag. The view can be closed while the coroutine waits, so the
 * coroutine reaches it through a QPointer and tests that after each co_await.
 */
#include "Views/Diagnostics/SimpleCameraTestView.h"

#include "Platform/Ui/FontRole.h"

#include "Devices/CameraFeed.h"
#include "Devices/DeviceManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Diagnostics/CameraDiagnosticsText.h"
#include "Views/Diagnostics/DiagnosticsDefaultCamera.h"
#include "Views/Diagnostics/DiagnosticsLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

using platform::console;

SimpleCameraTestView::SimpleCameraTestView(
    std::shared_ptr<devices::DeviceManager> deviceManager, QWidget* parent)
    : QWidget(parent)
    , m_deviceManager(std::move(deviceManager))
{
    setObjectName(QStringLiteral("simpleCameraTestView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addWidget(
        diagnosticsLabel(QStringLiteral("Simple Camera Test"), diagnosticsStyle::title), 0, Qt::AlignHCenter);
    m_status = diagnosticsLabel(QStringLiteral("Ready to test"), diagnosticsStyle::secondaryCallout);
    m_status->setObjectName(QStringLiteral("simpleTestStatus"));
    layout->addWidget(m_status, 0, Qt::AlignHCenter);
    m_formats = new QLabel(this);
    m_formats->setObjectName(QStringLiteral("simpleTestFormats"));
    m_formats->hide();
    layout->addWidget(m_formats, 0, Qt::AlignHCenter);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("simpleTestPreview"));
    m_preview->setAccessibleName(QStringLiteral("Camera preview"));
    m_preview->setStyleSheet(
        QStringLiteral("border: 2px solid %1;").arg(TahoeDesign::SystemColors::green.name()));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->hide();
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    // The placeholder and the preview take turns in the same part of the column; refresh() shows
    // exactly one of them.
    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("simpleTestPlaceholder"));
    m_placeholder->setFixedSize(400, 300);
    // Selecting by object name keeps the black background on this widget alone, so it does not
    // cascade to the labels inside it.
    m_placeholder->setStyleSheet(QStringLiteral("#simpleTestPlaceholder { background: black; }"));
    auto* placeholder = new QVBoxLayout(m_placeholder);
    placeholder->addStretch(1);
    auto* symbol = new QLabel(m_placeholder);
    symbol->setAccessibleName(QStringLiteral("camera"));
    // QFont::pixelSize() is -1 for a font sized in points, so the icon depends on this font being
    // sized in pixels.
    const int symbolSide = platform::font(platform::FontRole::largeTitle).pixelSize();
    symbol->setPixmap(platform::SymbolIcon::tinted(
        "camera", QSize(symbolSide, symbolSide), Qt::white, devicePixelRatioF()));
    auto* noPreview = new QLabel(QStringLiteral("No camera preview"), m_placeholder);
    noPreview->setStyleSheet(QStringLiteral("color: white;"));
    for (QLabel* label : {symbol, noPreview})
        placeholder->addWidget(label, 0, Qt::AlignHCenter);
    placeholder->addStretch(1);
    layout->addWidget(m_placeholder, 0, Qt::AlignHCenter);
    // One count, shown under the picture and the placeholder alike: a count inside the hidden
    // placeholder went stale for assistive tools while the picture showed.
    m_frameCountLine = new QLabel(this);
    m_frameCountLine->setObjectName(QStringLiteral("simpleTestFrameCount"));
    m_frameCountLine->setStyleSheet(diagnosticsColourStyle(TahoeDesign::SystemColors::green));
    m_frameCountLine->setFont(platform::monospacedFont(platform::FontRole::caption));
    layout->addWidget(m_frameCountLine, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_startButton = new QPushButton(QStringLiteral("Start Camera"), this);
    m_stopButton = new QPushButton(QStringLiteral("Stop Camera"), this);
    m_startButton->setObjectName(QStringLiteral("startCameraButton"));
    m_stopButton->setObjectName(QStringLiteral("stopCameraButton"));
    // The returned task is dropped: the coroutine runs on by itself and keeps its own QPointer to
    // the view.
    connect(m_startButton, &QPushButton::clicked, this, [this] { startCamera(this); });
    connect(m_stopButton, &QPushButton::clicked, this, [this] { stopCamera(); });
    buttons->addStretch(1);
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_stopButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // Comes last because refresh() uses the preview, the placeholder, the count line and both
    // buttons, whose pointers have no value before they are created above.
    refresh();
}

SimpleCameraTestView::~SimpleCameraTestView()
{
    // Reaches a start that is still under way: its feed is held only by the coroutine and is not
    // yet in m_captureSession, so endCapture() below cannot get at it.
    m_lifetime.cancel();
    if (m_captureSession)
        m_captureSession->endCapture();
}

// False while a start is in progress, because the feed is stored only once it captures; m_starting
// covers that gap.
bool SimpleCameraTestView::isRunning() const
{
    return m_captureSession && m_captureSession->isCapturing();
}

// Static, with the view passed as a QPointer, because a member coroutine would resume on a
// dangling this after the window closes. The view must be alive on entry: self is used untested up
// to the first co_await.
QCoro::Task<void> SimpleCameraTestView::startCamera(QPointer<SimpleCameraTestView> self)
{
    self->m_status->setText(QStringLiteral("Starting camera..."));
    // Set before the first wait, so the refresh below disables Start and a second click cannot
    // begin a parallel start. Each path that leaves with the view alive must reset it, or Start
    // would stay disabled.
    self->m_starting = true;
    self->refresh();
    // A copy in the coroutine's own frame, so the manager stays valid across both waits even if
    // the view and its member are gone.
    const std::shared_ptr<devices::DeviceManager> deviceManager = self->m_deviceManager;
    const std::optional<devices::CameraDeviceInfo> camera = co_await diagnosticsDefaultCamera(deviceManager);
    if (!self)
        co_return;
    if (!camera) {
        self->m_starting = false;
        self->m_status->setText(QStringLiteral("No camera found"));
        self->refresh();
        co_return;
    }
    console("🎥 Simple test: Starting camera " + camera->displayName);
    self->m_formats->setText(cameraFormatsText(camera->supportedFormats));
    self->m_formats->show();
    auto session = std::make_shared<devices::CameraFeed>(*camera, deviceManager->captureWorld().hostClock);
    co_await session->startCapture(deviceManager, self->m_lifetime.token());
    if (!self)
        co_return;
    self->m_starting = false;
    // The outcome is read from the feed, not from the awaited call. On failure the new feed is
    // never stored and is released when the coroutine returns.
    if (!session->isCapturing()) {
        const std::string status = session->connectionStatus->displayText();
        self->m_status->setText(QStringLiteral("Camera error: ") + QString::fromStdString(status));
        console("❌ Simple test error: " + status);
        self->refresh();
        co_return;
    }
    // Start is also enabled when a held feed has stopped capturing by itself, so an old feed can
    // still be here; it is ended and its subscriptions dropped before the new one takes its place.
    if (self->m_captureSession)
        self->m_captureSession->endCapture();
    self->m_sessionSubscriptions.clear();
    self->m_captureSession = session;
    // A count of 0 is passed over, so the waiting status set below stays until a frame has been
    // counted.
    self->m_sessionSubscriptions += session->frameCount.didChange.connect(self, [self](int frames) {
        if (self && frames > 0)
            self->frameUpdate(frames);
    });
    self->m_sessionSubscriptions
        += session->previewPixmap.didChange.connect(self, [self](const QPixmap& picture) {
               // A null picture is ignored, which leaves the last good one on screen.
               if (!self || picture.isNull())
                   return;
               // Fits the picture into the placeholder's 400 by 300 without distortion: 1920 by
               // 1080 becomes 400 by 225.
               self->m_preview->setPixmap(
                   picture.scaled(400, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
               self->refresh();
           });
    self->m_status->setText(QStringLiteral("Camera running - waiting for frames..."));
    console("✅ Simple test: Session started successfully");
    self->refresh();
}

void SimpleCameraTestView::frameUpdate(int frames)
{
    // The feed's own count: the one the camera path measured.
    m_frameCount = frames;
    m_status->setText(QStringLiteral("Receiving frames (%1)").arg(m_frameCount));
    refresh();
}

void SimpleCameraTestView::stopCamera()
{
    // The subscriptions go first, so nothing the feed publishes while ending can write a picture
    // or a count back into the view being reset.
    m_sessionSubscriptions.clear();
    // The member is emptied before endCapture() runs, so isRunning() is already false during that
    // call.
    if (m_captureSession)
        std::exchange(m_captureSession, nullptr)->endCapture();
    // Leaves the label with a null pixmap, which is what makes refresh() bring the placeholder
    // back.
    m_preview->clear();
    m_frameCount = 0;
    m_status->setText(QStringLiteral("Camera stopped"));
    console("🛑 Simple test: Camera stopped");
    refresh();
}

void SimpleCameraTestView::refresh()
{
    // Both conditions count: a feed that has delivered no picture yet still shows the placeholder.
    const bool hasImage = m_captureSession && m_preview->pixmap().isNull() == false;
    m_preview->setVisible(hasImage);
    m_placeholder->setVisible(!hasImage);
    m_frameCountLine->setText(QStringLiteral("Frames received: %1").arg(m_frameCount));
    // During a start both buttons are disabled: Start because of m_starting, Stop because no feed
    // is capturing yet.
    m_startButton->setEnabled(!isRunning() && !m_starting);
    m_stopButton->setEnabled(isRunning());
}

} // namespace tessaroy::views
