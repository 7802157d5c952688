#include "Devices/CameraFeed.h"

#include "Devices/CameraCaptureSession.h"
#include "Devices/DeviceManager.h"
#include "Platform/Log/Console.h"
#include "Platform/Time/SystemHostClock.h"

#include <cmath>

namespace tessaroy::devices {

std::string CameraFeed::ConnectionStatus::displayText() const
{
    switch (kind) {
    case Kind::disconnected:
        return "Disconnected";
    case Kind::connecting:
        return "Connecting...";
    case Kind::connected:
        return "Live";
    case Kind::error:
        return "Error: " + message;
    }
    return "Disconnected";
}

CameraFeed::ConnectionStatus::Color CameraFeed::ConnectionStatus::color() const
{
    switch (kind) {
    case Kind::disconnected:
        return Color::secondary;
    case Kind::connecting:
        return Color::orange;
    case Kind::connected:
        return Color::green;
    case Kind::error:
        return Color::red;
    }
    return Color::secondary;
}

const platform::HostClock& CameraFeed::defaultHostClock()
{
    return platform::SystemHostClock::shared();
}

CameraFeed::CameraFeed(CameraDeviceInfo info, const platform::HostClock& hostClock)
    : id(QUuid::createUuid())
    , deviceInfo(std::move(info))
    , m_hostClock(hostClock)
    , m_converter(std::make_unique<CameraImageConverter>())
{
}

CameraFeed::~CameraFeed()
{
    // Dropping the session stops the capture and finishes the stream the loop waits on.
    cancelRun().reset();
    platform::console("🧹 CameraFeed deinit: " + deviceInfo.displayName);
}

QCoro::Task<void> CameraFeed::startCapture(
    std::shared_ptr<DeviceManager> deviceManager, platform::CancellationToken token)
{
    QPointer<CameraFeed> self(this);
    if (m_captureSession)
        co_await stopCapture();
    if (!self)
        co_return;
    // A stop while the camera opens cancels this start.
    const uint64_t run = ++m_run;
    connectionStatus = ConnectionStatus::connecting();
    if (token.isCancelled()) {
        connectionStatus = ConnectionStatus::disconnected();
        co_return;
    }
    auto opened
        = co_await deviceManager->createCameraCaptureSession(deviceInfo.deviceID, std::nullopt, token);
    // A start that was stopped or ended meanwhile drops what it opened, which stops it.
    if (!self || m_run != run)
        co_return;
    if (!opened) {
        connectionStatus = opened.error().isCancellation()
            ? ConnectionStatus::disconnected()
            : ConnectionStatus::error(opened.error().localizedDescription());
        co_return;
    }
    auto session = std::move(opened->session);
    auto stream = std::move(opened->samples);
    m_captureSession = std::move(session);
    connectionStatus = ConnectionStatus::connected();
    isActive = true;
    frameCount = 0;
    m_frameProcessingCount = 0;
    processFramesOptimized(std::move(stream), run);
    objectWillChange.emit();
}

QCoro::Task<void> CameraFeed::processFramesOptimized(
    std::shared_ptr<platform::Channel<platform::CameraSampleBuffer>> stream, uint64_t run)
{
    // Holds the stream, not the session, so dropping the feed's session ends this loop.
    QPointer<CameraFeed> self(this);
    for (;;) {
        auto sample = co_await stream->receive();
        if (!self || self->m_run != run)
            co_return;
        if (!sample) {
            co_await captureEnded(run);
            co_return;
        }
        handleSample(*sample);
    }
}

QCoro::Task<void> CameraFeed::captureEnded(uint64_t run)
{
    // A frozen last frame under "Live" would hide that the camera is gone.
    QPointer<CameraFeed> self(this);
    const auto session = m_captureSession;
    std::optional<platform::CaptureError> reason;
    if (session)
        reason = co_await session->endReason();
    if (!self || m_run != run)
        co_return;
    co_await stopCapture();
    if (!self || m_run != run + 1)
        co_return;
    if (reason && *reason != platform::CaptureError::deviceGone)
        connectionStatus = ConnectionStatus::error(DeviceError {*reason}.localizedDescription());
    objectWillChange.emit();
}

void CameraFeed::handleSample(const platform::CameraSampleBuffer& sample)
{
    currentSampleBuffer = sample;
    if (sample.pixelBuffer)
        updateFrameOptimized(sample.pixelBuffer);
}

void CameraFeed::updateFrameOptimized(const platform::SharedPixelBuffer& pixelBuffer)
{
    frameCount = frameCount + 1;
    ++m_frameProcessingCount;
    currentFrame = pixelBuffer;
    if (frameCount <= 3 && connectionStatus->kind != ConnectionStatus::Kind::connected) {
        connectionStatus = ConnectionStatus::connected();
        isActive = true;
    }
    const std::int64_t now = m_hostClock.nowNanoseconds();
    m_previewPace.frameCame(now);
    // The capture-time rule after the throttle: it looks at the frames the throttle lets through,
    // which come 1/15 s apart, so a 30 fps frame whose capture time comes a little early is not
    // held back by it.
    const bool convertNow
        = !m_imageConversionInFlight && m_previewPace.isOpen(now) && shouldProcessNewFrame(pixelBuffer);
    if (!convertNow) {
        if (m_frameProcessingCount % 30 == 0)
            objectWillChange.emit();
    } else {
        m_previewPace.taken(now);
        m_imageConversionInFlight = true;
        convert(pixelBuffer, frameCount, m_conversion);
    }
    if (m_frameProcessingCount % 300 == 0 && m_frameProcessingCount > 600)
        m_lastProcessedPixelBuffer.reset();
}

bool CameraFeed::shouldProcessNewFrame(const platform::SharedPixelBuffer& pixelBuffer)
{
    const auto& last = m_lastProcessedPixelBuffer;
    if (!last || last->width() != pixelBuffer->width() || last->height() != pixelBuffer->height()
        || !currentSampleBuffer.get()) {
        m_lastProcessedPixelBuffer = pixelBuffer;
        return true;
    }
    const double t = currentSampleBuffer.get()->presentationTime.seconds();
    if (std::abs(t - m_lastFrameTimestamp) > 0.033) {
        m_lastFrameTimestamp = t;
        m_lastProcessedPixelBuffer = pixelBuffer;
        return true;
    }
    return false;
}

QCoro::Task<void> CameraFeed::convert(
    platform::SharedPixelBuffer pixelBuffer, int frameNumber, uint64_t conversion)
{
    QPointer<CameraFeed> self(this);
    // The converter lives as long as the feed; the feed is checked before touching it again.
    QImage image = co_await m_converter->makeImages(std::move(pixelBuffer));
    if (!self)
        co_return;
    m_imageConversionInFlight = false;
    if (conversion != m_conversion || frameCount < frameNumber)
        co_return;
    // Camera pictures are opaque: no need to look at every pixel to find that out, 15 times a second.
    previewPixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image, Qt::NoOpaqueDetection);
    previewImage = std::move(image);
    objectWillChange.emit();
}

std::shared_ptr<CameraCaptureSession> CameraFeed::cancelRun()
{
    ++m_run;
    ++m_conversion;
    m_imageConversionInFlight = false;
    return std::move(m_captureSession);
}

QCoro::Task<void> CameraFeed::stopCapture()
{
    QPointer<CameraFeed> self(this);
    if (auto session = cancelRun())
        co_await session->stop();
    if (!self)
        co_return;
    resetPublishedState();
}

void CameraFeed::endCapture()
{
    // Dropping the session stops it here and now and finishes the stream the loop waits on; the
    // loop wakes on a later turn, finds its run over and ends.
    const bool wasCapturing = isCapturing();
    cancelRun().reset();
    if (wasCapturing)
        resetPublishedState();
}

void CameraFeed::resetPublishedState()
{
    isActive = false;
    connectionStatus = ConnectionStatus::disconnected();
    currentFrame = nullptr;
    currentSampleBuffer = std::nullopt;
    previewImage = QImage();
    previewPixmap = QPixmap();
    frameCount = 0;
    m_frameProcessingCount = 0;
    m_lastProcessedPixelBuffer.reset();
    objectWillChange.emit();
}

} // namespace tessaroy::devices
