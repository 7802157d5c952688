/*
 * Connects one consumer's frame stream to a camera through the capture hub. The attachment and the
 * stream are touched only in jobs on the session's serial executor, which is why they need no
 * lock. Starting first ends the previous capture, and stopping, restarting and destruction share
 * the same teardown.
 */
#include "Devices/CameraCaptureSession.h"

namespace tessaroy::devices {

namespace {

std::shared_ptr<CameraCaptureSession::SampleStream> makeLatestSampleBufferStream()
{
    return std::make_shared<CameraCaptureSession::SampleStream>(platform::ChannelPolicy::newestOnly);
}

} // namespace

CameraCaptureSession::CameraCaptureSession(platform::CameraCaptureHub& hub)
    : m_hub(hub.access())
    , m_executor(QStringLiteral("CameraCaptureSession"))
{
}

CameraCaptureSession::~CameraCaptureSession()
{
    // A session dropped while running must not leave its consumer waiting on an open stream.
    m_executor.post([this] { stopNow(); });
}

void CameraCaptureSession::stopNow()
{
    m_attachment.detach();
    if (m_stream)
        m_stream->finish();
    // Dropped once finished, so the next sampleBuffers() makes an open stream instead of handing
    // out a closed one.
    m_stream.reset();
}

QCoro::Task<std::expected<void, DeviceError>> CameraCaptureSession::start(
    std::string cameraID, platform::CancellationToken token)
{
    // The token is looked at only here; a cancel that comes later does not interrupt the attach.
    if (token.isCancelled())
        co_return std::unexpected(DeviceError::cancelled());
    // The id can be captured by reference because it lives in the coroutine's frame, which waits
    // for the job to end.
    co_return co_await m_executor.run([this, &cameraID]() -> std::expected<void, DeviceError> {
        stopNow();
        // Kept in locals until the attach succeeds, so a failed start leaves the session idle,
        // with the old capture already stopped.
        auto stream = makeLatestSampleBufferStream();
        auto attachment = m_hub.attach(cameraID, stream);
        if (!attachment) {
            if (attachment.error() == platform::CaptureError::deviceNotFound)
                return std::unexpected(DeviceError {CameraCaptureSessionError::cameraNotFound});
            // Built in place: GCC cannot follow a move of the error's variant under the sanitizers.
            return std::expected<void, DeviceError>(std::unexpect, attachment.error());
        }
        m_attachment = std::move(*attachment);
        m_stream = std::move(stream);
        return {};
    });
}

QCoro::Task<void> CameraCaptureSession::stop()
{
    co_await m_executor.run([this] { stopNow(); });
}

QCoro::Task<std::shared_ptr<CameraCaptureSession::SampleStream>> CameraCaptureSession::sampleBuffers()
{
    co_return co_await m_executor.run([this] {
        if (!m_stream)
            m_stream = makeLatestSampleBufferStream();
        return m_stream;
    });
}

QCoro::Task<std::optional<platform::CaptureError>> CameraCaptureSession::endReason()
{
    co_return co_await m_executor.run([this] { return m_attachment.endReason(); });
}

} // namespace tessaroy::devices
