#include "Streaming/ProgramStreamFeed.h"

#include "Platform/Log/Console.h"
#include "Production/UnifiedProductionManager.h"

#include <QPointer>

namespace tessaroy::streaming {

namespace {

// Holds the audio engine until the consumer has stopped.
QCoro::Task<void> stopCapture(
    std::shared_ptr<audio::AudioEngine> audioEngine, audio::AudioEngine::ResultStream consumer)
{
    co_await audioEngine->stopMicrophoneCapture(std::move(consumer));
}

} // namespace

ProgramStreamFeed::ProgramStreamFeed(std::shared_ptr<audio::AudioEngine> audioEngine)
    : audioEngine_(std::move(audioEngine))
{
}

ProgramStreamFeed::~ProgramStreamFeed()
{
    tap_.reset();
    if (microphone_)
        stopCapture(audioEngine_, microphone_);
}

QCoro::Task<std::unique_ptr<ProgramStreamFeed>> ProgramStreamFeed::open(
    production::UnifiedProductionManager& production, StreamingEngine& engine, AudioSource source,
    const platform::HostClock& hostClock)
{
    QPointer<production::UnifiedProductionManager> alive(&production);
    const double framesPerSecond = engine.getConfiguration().videoSettings.frameRate;
    platform::console(QStringLiteral("🎚️ Configuring audio routing: ")
        + production::StreamingViewModelInterface::displayName(source));
    std::unique_ptr<ProgramStreamFeed> feed(new ProgramStreamFeed(production.audioEngine()));
    QString soundSource = production::UnifiedProductionManager::programStreamKey;
    if (source == AudioSource::microphone || source == AudioSource::micAndProgram) {
        auto capture = co_await feed->audioEngine_->startMicrophoneCapture();
        if (capture)
            feed->microphone_ = capture->results;
        else
            platform::console(QStringLiteral("❌ Audio routing configuration failed: ")
                + QString::fromStdString(capture.error().text()));
        if (source == AudioSource::microphone)
            soundSource = audio::AudioEngine::microphoneSourceID;
    }
    // The engine lives as long as the view model that awaits this and checks its own life after.
    if (!alive)
        co_return std::unique_ptr<ProgramStreamFeed>();
    const platform::MediaTime frameDuration
        = platform::MediaTime::fromSeconds(1.0 / std::max(framesPerSecond, 1.0), 600);
    // Straight from the tap's thread to the engine, which only queues: nothing waits on the main
    // thread, and the tap ends (its last call returned) before the engine goes.
    StreamingEngine* target = &engine;
    production::ProgramMediaTap::Handlers handlers {
        [target, frameDuration](const production::CompositedFrame& frame) {
            // Refused while not publishing (connecting again): the picture is let go.
            static_cast<void>(target->submitTexture(frame.texture, frame.hostTimeNanoseconds, frameDuration));
        },
        [target](const audio::AudioSampleBuffer& buffer) {
            static_cast<void>(target->submitAudioBuffer(StreamAudioBuffer(buffer)));
        }};
    std::shared_ptr<audio::AudioEngine> sound = source == AudioSource::none ? nullptr : feed->audioEngine_;
    feed->tap_ = co_await production::ProgramMediaTap::open(production.programCompositor(), std::move(sound),
        soundSource, hostClock, framesPerSecond, std::move(handlers));
    co_return feed;
}

} // namespace tessaroy::streaming
