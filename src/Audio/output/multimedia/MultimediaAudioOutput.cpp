/*
 * Joins blocks that the engine pushes to a sink that pulls. play() writes into a shared fifo, and
 * FifoReadDevice reads from it whenever the QAudioSink asks. The constructor only posts the
 * opening of the device to the executor and does not wait for it. usesDevice_ is the gate between
 * the two sides: play() drops its blocks until the sink has started without error, and again once
 * destruction begins.
 */
#include "Audio/output/multimedia/MultimediaAudioOutput.h"

#include "Audio/AudioBlockMixer.h"
#include "Platform/Log/Logger.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace tessaroy::audio {

namespace {

constexpr int frameBytes = int(sizeof(float)) * AudioBlockMixer::targetChannelCount;
// A tenth of a second waits at most; what the sink does not take in time is the oldest to go.
constexpr std::size_t capacityFrames = 4800;
constexpr std::size_t slackFrames = 2 * AudioBlockMixer::blockFrameCount;
constexpr std::size_t primingFrames = 2 * AudioBlockMixer::blockFrameCount;

const platform::Logger& outputLog()
{
    static const platform::Logger logger("com.tessaroy", "AudioEngine");
    return logger;
}

// The sink's pull side: silence until enough waits, then the fifo as it comes.
class FifoReadDevice final : public QIODevice {
public:
    explicit FifoReadDevice(std::shared_ptr<platform::AudioFrameFifo> frames)
        : frames_(std::move(frames))
    {
    }
    bool isSequential() const override { return true; }
    // A constant large amount, because the stream has no end: readData() answers with silence when
    // too little waits, so the sink should not take it for empty.
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    // playing_ turns true once primingFrames wait and a read is filled completely. A short read
    // turns it false, and silence follows until the fifo has built up again. The answer is in
    // whole frames: with 8-byte frames, a request for 1003 bytes gives 125 frames, or 1000 bytes.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 frames = maxSize / frameBytes;
        const std::span<float> samples(reinterpret_cast<float*>(data), std::size_t(frames) * 2);
        if (!playing_ && frames_->bufferedFrames() < primingFrames) {
            std::ranges::fill(samples, 0.0f);
        } else {
            playing_ = frames_->read(samples) == std::size_t(frames);
        }
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<platform::AudioFrameFifo> frames_;
    bool playing_ = false;
};

} // namespace

struct MultimediaAudioOutput::Playback {
    FifoReadDevice device;
    // Declared after the device, so it stops pulling before the device goes.
    std::unique_ptr<QAudioSink> sink;
};

MultimediaAudioOutput::MultimediaAudioOutput()
    : frames_(std::make_shared<platform::AudioFrameFifo>(capacityFrames, slackFrames))
    , executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("tessaroy.audioengine.output")))
{
    executor_->post([this] {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(int(AudioBlockMixer::targetSampleRate));
        format.setChannelCount(AudioBlockMixer::targetChannelCount);
        format.setSampleFormat(QAudioFormat::Float);
        if (output.isNull() || !output.isFormatSupported(format)) {
            outputLog().notice("no audio output device; the program's layers are not heard here");
            return;
        }
        // The device is a QObject and cannot be moved, so it is built in place, with the sink left
        // null until the device has its final address to hand over.
        playback_.reset(new Playback {FifoReadDevice(frames_), nullptr});
        playback_->device.open(QIODevice::ReadOnly);
        playback_->sink = std::make_unique<QAudioSink>(output, format);
        // A twentieth of a second: at 48 kHz that is 2400 frames, or 19200 bytes of float stereo.
        playback_->sink->setBufferSize(int(AudioBlockMixer::targetSampleRate) / 20 * frameBytes);
        playback_->sink->start(&playback_->device);
        usesDevice_.store(playback_->sink->error() == QAudio::NoError);
    });
}

MultimediaAudioOutput::~MultimediaAudioOutput()
{
    // The order matters: the gate closes first, then the sink is released on the executor thread
    // that made it, and the executor goes last because it has to carry that task.
    usesDevice_.store(false);
    executor_->post([this] { playback_.reset(); });
    executor_.reset();
}

void MultimediaAudioOutput::play(std::span<const float> block)
{
    if (usesDevice_.load())
        frames_->write(block);
}

} // namespace tessaroy::audio
