/*
 * Opens the default input device in a format the sample buffers can describe, then turns the
 * uneven chunks Qt delivers into equal blocks stamped with the host time of their first frame.
 * Once start() has connected readyRead, each signal runs readAvailable(), which gathers bytes in
 * pending_ and hands on every whole block. stop() is the one way back to the idle state, shared by
 * restart, failed start and destructor.
 */
#include "Audio/input/multimedia/MultimediaAudioInput.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

#include <optional>

namespace tessaroy::audio {

namespace {

// Gives nothing for formats such as UInt8, so start() can refuse them before readAvailable()
// dereferences the result.
std::optional<AudioSampleFormat> sampleFormatOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::Float:
        return AudioSampleFormat::float32;
    case QAudioFormat::Int16:
        return AudioSampleFormat::int16;
    case QAudioFormat::Int32:
        return AudioSampleFormat::int32;
    default:
        return std::nullopt;
    }
}

AudioProcessingError unavailable(std::string reason)
{
    return AudioProcessingError(AudioProcessingError::Code::deviceUnavailable, std::move(reason));
}

} // namespace

MultimediaAudioInput::MultimediaAudioInput(const platform::HostClock& clock)
    : clock_(clock)
{
}

MultimediaAudioInput::~MultimediaAudioInput()
{
    stop();
}

std::expected<void, AudioProcessingError> MultimediaAudioInput::start(BlockHandler handler)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return std::unexpected(unavailable("There is no audio input device."));
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    // The mixer converts any rate, channel count and integer encoding, so a device without a
    // 48 kHz float mode still records in its own.
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    // The preferred format is checked too. Later code relies on this: a block size of zero bytes
    // would make the loop in readAvailable() endless, and it divides by the sample rate.
    if (!sampleFormatOf(format.sampleFormat()) || format.channelCount() < 1 || format.sampleRate() < 1)
        return std::unexpected(unavailable("The audio input device offers no usable sample format."));

    source_ = std::make_unique<QAudioSource>(device, format);
    // Room for four blocks: in 48 kHz float stereo one block is 1024 * 8 = 8192 bytes, so 32768
    // bytes or about 85 ms.
    source_->setBufferSize(format.bytesForFrames(blockFrameCount) * 4);
    format_ = format;
    handler_ = std::move(handler);
    device_ = source_->start();
    if (!device_ || source_->error() != QAudio::NoError) {
        stop();
        return std::unexpected(unavailable("The audio input device could not be started."));
    }
    QObject::connect(device_, &QIODevice::readyRead, source_.get(), [this] { readAvailable(); });
    return {};
}

void MultimediaAudioInput::stop()
{
    if (source_) {
        // Signals are cut before the source stops, so nothing raised during the shutdown reaches
        // readAvailable().
        source_->disconnect();
        if (device_)
            device_->disconnect();
        source_->stop();
    }
    source_.reset();
    // The device belongs to the source and is gone with it, so the pointer must not outlive the
    // reset above.
    device_ = nullptr;
    handler_ = nullptr;
    pending_.clear();
}

void MultimediaAudioInput::readAvailable()
{
    if (!device_ || !handler_)
        return;
    pending_.append(device_->readAll());
    const qsizetype blockBytes = format_.bytesForFrames(blockFrameCount);
    const AudioStreamDescription description {
        *sampleFormatOf(format_.sampleFormat()), true, format_.channelCount(), double(format_.sampleRate())};
    // One clock reading serves the whole batch, so the spacing of its blocks comes from frame
    // counts alone.
    const std::int64_t now = clock_.nowNanoseconds();
    qsizetype offset = 0;
    while (pending_.size() - offset >= blockBytes) {
        // The newest byte read was captured about now; earlier frames lie back by their distance.
        const qsizetype framesBehind = format_.framesForBytes(pending_.size() - offset);
        // With 2048 frames waiting at 48 kHz, the first block is stamped 42.7 ms before now and
        // the second, with 1024 frames left, 21.3 ms before now.
        const std::int64_t firstFrameTime
            = now - std::int64_t(double(framesBehind) * 1e9 / description.sampleRate);
        handler_(AudioSampleBuffer::make(
            description, pending_.mid(offset, blockBytes), platform::MediaTime(firstFrameTime, 1000000000)));
        offset += blockBytes;
    }
    // Less than one block remains here and waits for the next read to complete it.
    pending_.remove(0, offset);
}

} // namespace tessaroy::audio
