#include "Streaming/ProgramStreamFeed.h"

#include "Audio/AudioBlockMixer.h"
#include "Platform/Log/Console.h"
#include "Platform/Runtime/MainThread.h"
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

ProgramStreamFeed::ProgramStreamFeed(std::shared_ptr<audio::AudioEngine> audioEngine, StreamingEngine& engine,
    float programVolume, LevelsHandler onLevels)
    : audioEngine_(std::move(audioEngine))
    , engine_(engine)
    , programVolume_(programVolume)
    , onLevels_(std::move(onLevels))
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
    float programVolume, LevelsHandler onLevels)
{
    QPointer<production::UnifiedProductionManager> alive(&production);
    const double framesPerSecond = engine.getConfiguration().videoSettings.frameRate;
    platform::console(QStringLiteral("🎚️ Configuring audio routing: ")
        + production::StreamingViewModelInterface::displayName(source));
    std::unique_ptr<ProgramStreamFeed> feed(
        new ProgramStreamFeed(production.audioEngine(), engine, programVolume, std::move(onLevels)));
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
    feed->programSound_ = soundSource == production::UnifiedProductionManager::programStreamKey;
    // The engine lives as long as the view model that awaits this and checks its own life after.
    if (!alive)
        co_return std::unique_ptr<ProgramStreamFeed>();
    const platform::MediaTime frameDuration
        = platform::MediaTime::fromSeconds(1.0 / std::max(framesPerSecond, 1.0), 600);
    // Straight from the tap's thread to the engine, which only queues: nothing waits on the main
    // thread, and the tap ends (its last call returned) before the feed and the engine go.
    StreamingEngine* target = &engine;
    ProgramStreamFeed* self = feed.get();
    production::ProgramMediaTap::Handlers handlers {
        [target, frameDuration](const production::CompositedFrame& frame) {
            // Refused while not publishing (connecting again): the picture is let go.
            static_cast<void>(target->submitTexture(frame.texture, frame.hostTimeNanoseconds, frameDuration));
        },
        [self](const audio::AudioSampleBuffer& buffer) { self->passSound(buffer); }};
    std::shared_ptr<audio::AudioEngine> sound = source == AudioSource::none ? nullptr : feed->audioEngine_;
    feed->tap_ = co_await production::ProgramMediaTap::open(
        production.programCompositor(), std::move(sound), soundSource, std::move(handlers));
    co_return feed;
}

void ProgramStreamFeed::passSound(const audio::AudioSampleBuffer& buffer)
{
    std::vector<float> samples = buffer.interleavedFloats();
    const float volume = programSound_ ? programVolume_.load() : 1.0f;
    std::optional<audio::AudioSampleBuffer> scaled;
    if (volume != 1.0f) {
        for (float& sample : samples)
            sample *= volume;
        const audio::AudioStreamDescription layout = buffer.effectiveDescription();
        auto made = audio::AudioSampleBuffer::fromInterleavedFloats(
            samples, layout.sampleRate, layout.channelCount, buffer.presentationTime());
        if (!made)
            return;
        scaled = std::move(*made);
    }
    // Refused while not publishing (connecting again): the block is let go, and no level told.
    if (engine_.submitAudioBuffer(StreamAudioBuffer(scaled ? *scaled : buffer)))
        publishLevels(audio::AudioBlockMixer::calculateAudioLevels(samples));
}

void ProgramStreamFeed::publishLevels(audio::AudioLevels levels)
{
    std::lock_guard lock(levelsMutex_);
    newestLevels_ = levels;
    if (levelsPosted_ || !onLevels_)
        return;
    levelsPosted_ = true;
    platform::MainThread::post(context_.get(), [this] {
        audio::AudioLevels newest;
        {
            std::lock_guard lock(levelsMutex_);
            newest = newestLevels_;
            levelsPosted_ = false;
        }
        onLevels_(newest);
    });
}

} // namespace tessaroy::streaming
