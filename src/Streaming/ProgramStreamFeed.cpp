/*
 * Carries program pictures and sound from a media tap into the streaming engine. open() starts the
 * microphone if the source needs it, settles which sound the tap reads, and opens the tap last,
 * once the fields its handlers use are set. From then on the tap calls passPicture() and
 * passSound(), which submit to the engine and log refusals at a limited rate. Sound levels cross
 * to the main thread through a single slot guarded by levelsMutex_. Destruction takes the tap down
 * first, then stops the microphone.
 */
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
    // Read before the reset: a feed given up before its tap was opened has submitted nothing and
    // logs no end.
    const bool feeding = tap_ != nullptr;
    // The tap goes before anything else, because its handlers hold a bare pointer to this feed and
    // use its members.
    tap_.reset();
    // The stop is started but not awaited, as a destructor cannot suspend; the coroutine's own
    // copy of the engine pointer lets it outlast the feed.
    if (microphone_)
        stopCapture(audioEngine_, microphone_);
    if (!feeding)
        return;
    platform::console("🎬 Video frame submission stopped");
    if (soundSubmitted_)
        platform::console("🔊 Audio buffer submission stopped");
}

QCoro::Task<std::unique_ptr<ProgramStreamFeed>> ProgramStreamFeed::open(
    production::UnifiedProductionManager& production, StreamingEngine& engine, AudioSource source,
    float programVolume, LevelsHandler onLevels)
{
    // The production may be destroyed while the microphone start is awaited, so it is looked at
    // again through this pointer before its compositor is used.
    QPointer<production::UnifiedProductionManager> alive(&production);
    const double framesPerSecond = engine.getConfiguration().videoSettings.frameRate;
    platform::console(QStringLiteral("🎚️ Configuring audio routing: ")
        + production::StreamingViewModelInterface::displayName(source));
    std::unique_ptr<ProgramStreamFeed> feed(
        new ProgramStreamFeed(production.audioEngine(), engine, programVolume, std::move(onLevels)));
    QString soundSource = production::UnifiedProductionManager::programStreamKey;
    std::optional<QString> microphoneFailure;
    if (source == AudioSource::microphone || source == AudioSource::micAndProgram) {
        auto capture = co_await feed->audioEngine_->startMicrophoneCapture();
        // Stored in the feed at once, so that any later return that drops the feed also stops the
        // microphone.
        if (capture)
            feed->microphone_ = capture->results;
        else {
            microphoneFailure = QString::fromStdString(capture.error().text());
            platform::console(QStringLiteral("❌ Audio routing configuration failed: ") + *microphoneFailure);
            feed->routingFailure_ = microphoneFailure;
        }
        if (source == AudioSource::microphone)
            soundSource = audio::AudioEngine::microphoneSourceID;
    }
    // Decides whether the program volume applies: true for every source but the microphone alone,
    // which is the one case that changes soundSource.
    feed->programSound_ = soundSource == production::UnifiedProductionManager::programStreamKey;
    // The program source takes the microphone in, so mic + program sets it up only once the
    // microphone has started.
    if (source == AudioSource::program || (source == AudioSource::micAndProgram && !microphoneFailure))
        platform::console("🔊 Program audio processing configured");
    // The engine lives as long as the view model that awaits this and checks its own life after.
    if (!alive)
        co_return std::unique_ptr<ProgramStreamFeed>();
    // The max keeps a frame rate of zero from dividing by zero. At 30 frames per second a picture
    // lasts 1/30 s, which is 20 units of the 600 scale.
    feed->frameDuration_ = platform::MediaTime::fromSeconds(1.0 / std::max(framesPerSecond, 1.0), 600);
    // Straight from the tap's thread to the engine, which only queues: nothing waits on the main
    // thread, and the tap ends (its last call returned) before the feed and the engine go.
    ProgramStreamFeed* self = feed.get();
    production::ProgramMediaTap::Handlers handlers {
        [self](const production::CompositedFrame& frame) { self->passPicture(frame); },
        [self](const audio::AudioSampleBuffer& buffer) { self->passSound(buffer); }};
    platform::console("🎬 Starting video frame submission");
    platform::console("🔊 Starting audio buffer submission");
    // The microphone alone that did not start leaves the stream without sound.
    feed->soundSubmitted_
        = source != AudioSource::none && !(source == AudioSource::microphone && microphoneFailure);
    if (source == AudioSource::microphone && microphoneFailure)
        platform::console(QStringLiteral("❌ Failed to start microphone capture: ") + *microphoneFailure);
    // With mic + program a microphone that failed still leaves the program sound going out. The
    // null pointer is for no source chosen, or the microphone alone without a start.
    std::shared_ptr<audio::AudioEngine> sound = feed->soundSubmitted_ ? feed->audioEngine_ : nullptr;
    feed->tap_ = co_await production::ProgramMediaTap::open(
        production.programCompositor(), std::move(sound), soundSource, std::move(handlers));
    co_return feed;
}

bool ProgramStreamFeed::refusalLineDue(std::int64_t& lastLogged, std::int64_t hostTimeNanoseconds)
{
    // The smallest value means nothing was logged yet and is tested first, since subtracting it
    // would overflow. After that, refusals at 0, 40 and 100 ms log the first and the third.
    if (lastLogged != std::numeric_limits<std::int64_t>::min()
        && hostTimeNanoseconds - lastLogged < refusalLinePeriodNanoseconds)
        return false;
    lastLogged = hostTimeNanoseconds;
    return true;
}

void ProgramStreamFeed::passPicture(const production::CompositedFrame& frame)
{
    // Refused while not publishing (connecting again): the picture is let go.
    const StreamingEngine::Result submitted
        = engine_.submitTexture(frame.texture, frame.hostTimeNanoseconds, frameDuration_);
    if (!submitted && refusalLineDue(lastPictureRefusalLogged_, frame.hostTimeNanoseconds))
        platform::console(
            QStringLiteral("❌ Video frame submission error: ") + submitted.error().errorDescription());
}

void ProgramStreamFeed::passSound(const audio::AudioSampleBuffer& buffer)
{
    std::vector<float> samples = buffer.interleavedFloats();
    // Read once per block, so a volume changed from another thread takes effect between blocks and
    // not within one.
    const float volume = programSound_ ? programVolume_.load() : 1.0f;
    std::optional<audio::AudioSampleBuffer> scaled;
    // At full volume the buffer goes on as it came, without building a copy. At 0.8 a sample of
    // 0.5 becomes 0.4, and a new buffer is made with the same rate, channels and time.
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
    const StreamingEngine::Result submitted
        = engine_.submitAudioBuffer(StreamAudioBuffer(scaled ? *scaled : buffer));
    if (submitted) {
        // Measured on the samples after scaling, so the meter shows what the stream carries.
        publishLevels(audio::AudioBlockMixer::calculateAudioLevels(samples));
        return;
    }
    const auto at = static_cast<std::int64_t>(buffer.presentationTime().seconds() * 1e9);
    if (refusalLineDue(lastSoundRefusalLogged_, at))
        platform::console(
            QStringLiteral("❌ Audio buffer submission error: ") + submitted.error().errorDescription());
}

void ProgramStreamFeed::publishLevels(audio::AudioLevels levels)
{
    std::lock_guard lock(levelsMutex_);
    newestLevels_ = levels;
    // A post already waiting will read newestLevels_ when it runs, so nothing more is queued.
    // Three blocks arriving before the main thread gets round to it cause one call, with the third
    // block's levels.
    if (levelsPosted_ || !onLevels_)
        return;
    levelsPosted_ = true;
    platform::MainThread::post(context_.get(), [this] {
        audio::AudioLevels newest;
        {
            std::lock_guard lock(levelsMutex_);
            newest = newestLevels_;
            // Cleared under the same lock as the read: a block arriving after this posts again, so
            // its levels are not lost. The handler is called once the lock is released, so it does
            // not hold up the tap's thread.
            levelsPosted_ = false;
        }
        onLevels_(newest);
    });
}

} // namespace tessaroy::streaming
