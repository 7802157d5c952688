#include "Platform/Media/PlayerAudioOutput.h"

#include "Platform/Log/Logger.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <chrono>
#include <future>
#include <vector>

namespace tessaroy::platform {

namespace {

const Logger& audioOutputLog()
{
    static const Logger logger("com.tessaroy", "MediaPlayer");
    return logger;
}

// The sink's pull side: each read renders as many frames as the device asks for, timed for when they
// will be heard. The sink reports how much of what it was given has been played out (the sound server's
// delay included), so what was given but not yet heard is the output's latency.
class RendererDevice final : public QIODevice {
public:
    explicit RendererDevice(std::shared_ptr<PlayerAudioRenderer> renderer)
        : renderer_(std::move(renderer))
    {
    }
    // On the sink's thread, before it starts pulling.
    void setSink(const QAudioSink* sink) { sink_ = sink; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        constexpr qint64 frameBytes = sizeof(float) * PlayerAudioRenderer::channelCount;
        const qint64 frames = maxSize / frameBytes;
        renderer_->render(reinterpret_cast<float*>(data), int(frames), latencyNanoseconds());
        framesHanded_ += frames;
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::int64_t latencyNanoseconds() const
    {
        if (!sink_)
            return 0;
        const std::int64_t handed = framesHanded_ * 1'000'000'000 / PlayerAudioRenderer::sampleRate;
        const std::int64_t played = sink_->processedUSecs() * 1000;
        return std::clamp<std::int64_t>(handed - played, 0, maximumLatencyNanoseconds);
    }

    // Beyond this the sink's report is taken as wrong rather than as a delay to follow.
    static constexpr std::int64_t maximumLatencyNanoseconds = 1'000'000'000;

    std::shared_ptr<PlayerAudioRenderer> renderer_;
    const QAudioSink* sink_ = nullptr;
    std::int64_t framesHanded_ = 0;
};

} // namespace

PlayerAudioOutput::PlayerAudioOutput(const HostClock& hostClock,
    std::shared_ptr<PlayerAudioRenderer> renderer, std::shared_ptr<AudioFrameFifo> destination)
    : hostClock_(hostClock)
    , renderer_(std::move(renderer))
    , destination_(std::move(destination))
{
}

PlayerAudioOutput::~PlayerAudioOutput()
{
    stop();
}

void PlayerAudioOutput::start()
{
    if (executor_ || pacing_.load())
        return;
    if (destination_) {
        startPacedThread();
        return;
    }
    executor_ = std::make_unique<SerialExecutor>(QStringLiteral("tessaroy.mediaplayer.audio"));
    std::promise<bool> started;
    auto result = started.get_future();
    executor_->post([this, &started] {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(PlayerAudioRenderer::sampleRate);
        format.setChannelCount(PlayerAudioRenderer::channelCount);
        format.setSampleFormat(QAudioFormat::Float);
        if (output.isNull() || !output.isFormatSupported(format)) {
            started.set_value(false);
            return;
        }
        sink_ = new QAudioSink(output, format);
        sink_->setBufferSize(PlayerAudioRenderer::sampleRate / 20 * int(sizeof(float)) * 2);
        auto* device = new RendererDevice(renderer_);
        device->setSink(sink_);
        device_ = device;
        device_->open(QIODevice::ReadOnly);
        sink_->start(device_);
        started.set_value(sink_->error() == QAudio::NoError);
    });
    if (result.get()) {
        usesDevice_.store(true);
        return;
    }
    stop();
    audioOutputLog().notice("no audio output device; audio is paced without sound");
    startPacedThread();
}

void PlayerAudioOutput::startPacedThread()
{
    pacing_.store(true);
    // Counted from the start, not from when the thread first runs: the clock may move meanwhile.
    pacedThread_ = std::thread([this, last = hostClock_.nowNanoseconds()]() mutable {
        constexpr auto period = std::chrono::milliseconds(10);
        std::vector<float> scratch;
        while (pacing_.load()) {
            std::this_thread::sleep_for(period);
            const std::int64_t now = hostClock_.nowNanoseconds();
            const auto frames
                = int(std::min<std::int64_t>((now - last) * PlayerAudioRenderer::sampleRate / 1'000'000'000,
                    PlayerAudioRenderer::sampleRate / 10));
            if (frames <= 0)
                continue;
            last += std::int64_t(frames) * 1'000'000'000 / PlayerAudioRenderer::sampleRate;
            scratch.resize(std::size_t(frames) * PlayerAudioRenderer::channelCount);
            // Nothing stands between this pull and the listener (or the destination's mixer, which reads
            // on the same clock): no latency.
            renderer_->render(scratch.data(), frames, 0);
            if (destination_)
                destination_->write(scratch);
        }
    });
}

void PlayerAudioOutput::stop()
{
    if (pacing_.exchange(false) && pacedThread_.joinable())
        pacedThread_.join();
    if (executor_) {
        executor_->post([this] {
            if (sink_)
                sink_->stop();
            delete sink_;
            delete device_;
            sink_ = nullptr;
            device_ = nullptr;
        });
        executor_.reset();
    }
    usesDevice_.store(false);
}

} // namespace tessaroy::platform
