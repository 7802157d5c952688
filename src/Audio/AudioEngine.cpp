/*
 * Turns each source's buffers into mixed blocks in a coroutine loop of its own, with the loops and
 * all changes to State on one serial executor, so State needs no lock. A submitted buffer enters
 * its source's channel; the loop takes it out, makes stereo frames, resamples them to 48 kHz, cuts
 * them into blocks, mixes each with the source's pulled inputs and sends the result to its
 * readers. Opening a source sets up channel, fan-out and loop together. Microphone blocks enter
 * their channel directly from the device thread, without passing through the executor.
 */
#include "Audio/AudioEngine.h"

#include "Audio/AudioBlockAssembler.h"
#include "Audio/AudioBlockMixer.h"
#include "Audio/AudioBufferWrapper.h"
#include "Audio/AudioResultFanOut.h"
#include "Audio/ProcessingTimeWindow.h"
#include "Audio/SourceStreamTable.h"
#include "Audio/input/multimedia/MultimediaAudioInput.h"
#include "Platform/Log/Console.h"
#include "Platform/Media/StereoResampler.h"
#include "Platform/Runtime/RuntimeCensus.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/SystemHostClock.h"

#include <cmath>
#include <map>
#include <set>

namespace tessaroy::audio {

using platform::Channel;
using InputStream = SourceStreamTable<AudioBufferWrapper>::Stream;

namespace {
// Declared ahead of State because openSource starts the loop, while the loop's body needs State
// complete.
QCoro::Task<void> processAudioStream(std::weak_ptr<AudioEngine::State> weakState, QString sourceID,
    InputStream input, std::shared_ptr<AudioResultFanOut> output, platform::CancellationToken cancellation);
} // namespace

// Everything the executor guards. It must be owned by a shared_ptr, since openSource hands the
// loop weak_from_this(). Its plain methods run on the executor without suspending, so none sees
// another's half-made change.
struct AudioEngine::State : std::enable_shared_from_this<AudioEngine::State> {
    State(InputFactory factory, const platform::HostClock& hostClock)
        : clock(hostClock)
        , microphoneFactory(std::move(factory))
    {
    }

    const platform::HostClock& clock;
    InputFactory microphoneFactory;
    SourceStreamTable<AudioBufferWrapper> audioStreams;
    // Has an entry from openSource until closeSource, which is how joinSource tells an open source
    // from a closed one. The loop shares the same fan-out.
    std::map<QString, std::shared_ptr<AudioResultFanOut>> resultReaders;
    AudioMixConfiguration mixConfiguration = AudioMixConfiguration::defaultConfiguration();
    // Like alreadyMixed and localOutputs, keyed by source id and left alone by closeSource, so the
    // entries may exist before the source is opened and outlast it.
    std::map<QString, std::vector<AudioMixInput>> mixInputs;
    std::set<QString> alreadyMixed;
    std::map<QString, std::shared_ptr<LocalAudioOutput>> localOutputs;
    // Scratch storage for mixWithInputs, kept so that its memory is reused. All sources share it,
    // so its contents hold only within one call.
    std::vector<std::vector<float>> pulledBlocks;
    // Set only after the device has started; non-null means that new consumers join instead of
    // opening it again.
    std::unique_ptr<AudioInput> microphoneInput;
    AudioEngineStats stats;
    // Shared by the loops of all sources, so its mean covers blocks of every source.
    ProcessingTimeWindow processingTimes;

    void closeSource(const QString& sourceID)
    {
        audioStreams.close(sourceID);
        // Drops only the map's share of the fan-out. The source's loop holds its own, and with it
        // finishes the readers when it wakes to the closed input.
        resultReaders.erase(sourceID);
        mixConfiguration.sources.erase(sourceID);
    }

    AudioEngine::ResultStream openSource(
        const QString& sourceID, std::optional<AudioMixConfiguration::AudioSourceConfig> configuration)
    {
        // Must come first: it also erases the source's settings, so running it after the next
        // assignment would lose the new ones.
        closeSource(sourceID);
        mixConfiguration.sources[sourceID]
            = configuration.value_or(AudioMixConfiguration::AudioSourceConfig::neutral());
        const auto opened = audioStreams.open(sourceID);
        auto output = std::make_shared<AudioResultFanOut>();
        resultReaders[sourceID] = output;
        // Added before the loop starts, so the first reader misses no result.
        AudioEngine::ResultStream firstReader = output->addReader();
        // Starts at once and runs on this executor from its first wait on.
        processAudioStream(weak_from_this(), sourceID, opened.input, output, opened.cancellation);
        return firstReader;
    }

    AudioEngine::ResultStream joinSource(
        const QString& sourceID, std::optional<AudioMixConfiguration::AudioSourceConfig> configuration)
    {
        // For a source that is already open, the given configuration is ignored.
        const auto open = resultReaders.find(sourceID);
        if (open != resultReaders.end())
            return open->second->addReader();
        return openSource(sourceID, configuration);
    }

    void stopMicrophone()
    {
        // The device stops before its source closes. Without a running device this only closes the
        // source, so calling it again does no harm; the destructor relies on that.
        if (microphoneInput) {
            microphoneInput->stop();
            microphoneInput.reset();
        }
        closeSource(microphoneSourceID);
    }

    void submit(AudioSampleBuffer buffer, const QString& sourceID)
    {
        if (const InputStream input = audioStreams.input(sourceID))
            input->send(AudioBufferWrapper(std::move(buffer), sourceID));
    }

    // The source's block with one block of each of its inputs. The inputs' blocks are pulled once and
    // feed both the result and the local output, so what is heard here is what is recorded.
    std::expected<AudioBlockMixer::MixedBlock, AudioProcessingError> mixWithInputs(
        const QString& sourceID, const AudioBlockAssembler::Block& block)
    {
        const auto inputs = mixInputs.find(sourceID);
        if (inputs == mixInputs.end() || inputs->second.empty())
            return AudioBlockMixer::mixAudioSources(
                {{sourceID, block.samples}}, mixConfiguration, alreadyMixed);
        std::map<QString, std::span<const float>> blocks {{sourceID, block.samples}};
        std::map<QString, std::span<const float>> heardHere;
        AudioMixConfiguration configuration = mixConfiguration;
        // Sized before the loop because the maps below keep spans into these vectors; they must
        // stay in place until the last mix has returned.
        pulledBlocks.resize(inputs->second.size());
        for (std::size_t i = 0; i < inputs->second.size(); ++i) {
            const AudioMixInput& input = inputs->second[i];
            // Starts from silence, so an input without a fifo, or samples that the read leaves
            // untouched, add nothing. The fifo is read whatever the input's settings say, so a
            // muted input keeps moving on.
            pulledBlocks[i].assign(AudioBlockMixer::blockSampleCount, 0.0f);
            if (input.frames)
                input.frames->read(pulledBlocks[i]);
            // Keyed by id: of two inputs with the same id the later one replaces the earlier, and
            // an id equal to sourceID would replace the source's own block.
            blocks[input.id] = pulledBlocks[i];
            if (!input.heardOnItsOwn)
                heardHere[input.id] = pulledBlocks[i];
            // Goes into the local copy, so the inputs' settings never enter the shared
            // configuration and a later updateMixConfiguration cannot wipe them.
            configuration.sources[input.id] = input.settings;
        }
        const auto local = localOutputs.find(sourceID);
        // The source's own block is not in heardHere. If this mix fails, local playback skips the
        // block and the result below is still made.
        if (local != localOutputs.end() && !heardHere.empty())
            if (const auto mixed = AudioBlockMixer::mixAudioSources(heardHere, configuration))
                local->second->play(mixed->samples);
        return AudioBlockMixer::mixAudioSources(blocks, configuration, alreadyMixed);
    }

    // Mixes one block and wraps it as a sample buffer stamped with the time of its first frame.
    // Either step's failure becomes a failure result rather than ending the loop; only successful
    // blocks enter the processing time window.
    AudioProcessingResult mixBlock(
        const QString& sourceID, const AudioBlockAssembler::Block& block, double startSeconds)
    {
        auto mixed = mixWithInputs(sourceID, block);
        if (!mixed)
            return AudioProcessingResult::failure(mixed.error(), clock.nowSeconds() - startSeconds);
        auto output = AudioSampleBuffer::fromInterleavedFloats(mixed->samples, targetSampleRate,
            targetChannelCount, platform::MediaTime(block.firstFrameNanoseconds, 1000000000));
        if (!output)
            return AudioProcessingResult::failure(
                AudioProcessingError::processingFailed(output.error().text()),
                clock.nowSeconds() - startSeconds);
        const double processingTime = clock.nowSeconds() - startSeconds;
        processingTimes.append(processingTime);
        return {std::move(*output), mixed->levels.rms, mixed->levels.peak, processingTime, std::nullopt};
    }
};

namespace {

// The host time of the buffer's first frame: its own stamp, or the time it arrived when it has none.
std::int64_t firstFrameNanoseconds(const AudioBufferWrapper& buffer, const platform::HostClock& clock)
{
    // Works in whole nanoseconds where it can: 72000 at timescale 48000 is 1.5 s and gives
    // 1500000000. If the conversion does not come back at the nanosecond scale, the time goes
    // through floating-point seconds and is rounded.
    if (!buffer.timestamp.isNumeric())
        return clock.nowNanoseconds();
    const platform::MediaTime nanoseconds = buffer.timestamp.convertScale(1'000'000'000);
    return nanoseconds.timescale == 1'000'000'000 ? nanoseconds.value
                                                  : std::llround(buffer.timestamp.seconds() * 1e9);
}

// One source's loop on the engine's executor. It holds the engine only weakly: once the engine is
// gone it ends at its next wake-up.
QCoro::Task<void> processAudioStream(std::weak_ptr<AudioEngine::State> weakState, QString sourceID,
    InputStream input, std::shared_ptr<AudioResultFanOut> output, platform::CancellationToken cancellation)
{
    const platform::RuntimeCensus::Member running(platform::RuntimeCensus::Kind::loop);
    // Resampler and assembler carry state from one buffer to the next, so each opening of a source
    // gets fresh ones and no leftover frames cross a reopening.
    platform::StereoResampler resampler(int(AudioEngine::targetSampleRate));
    AudioBlockAssembler assembler;
    int processed = 0;
    int dropped = 0;
    for (;;) {
        std::optional<AudioBufferWrapper> wrapper = co_await input->receive();
        // Locked anew after each wait and released at the end of each pass, so a loop waiting for
        // input never keeps the engine's state alive.
        const std::shared_ptr<AudioEngine::State> state = weakState.lock();
        // A buffer that arrives after cancellation is discarded, and the loop ends without
        // touching the stats. With no buffer, the next branch ends it and records them.
        if (!state || (wrapper && cancellation.isCancelled())) {
            output->finish();
            co_return;
        }
        if (!wrapper) {
            // The counts are this loop's own and replace those of the loop that ended before; they
            // are not added up.
            state->stats = {processed, state->processingTimes.mean(), dropped, state->processingTimes.mean(),
                state->audioStreams.size()};
            output->finish();
            co_return;
        }
        double startSeconds = state->clock.nowSeconds();
        const std::optional<std::vector<float>> frames = AudioBlockMixer::stereoFrames(*wrapper);
        // A buffer that yields no stereo frames is passed over: it gives no result and is not
        // counted as dropped.
        if (!frames)
            continue;
        const std::optional<platform::StereoResampler::Output> resampled
            = resampler.convert(*frames, wrapper->sampleRate, firstFrameNanoseconds(*wrapper, state->clock));
        if (!resampled) {
            ++dropped;
            output->send(AudioProcessingResult::failure(
                AudioProcessingError(AudioProcessingError::Code::formatConversionFailed),
                state->clock.nowSeconds() - startSeconds));
            continue;
        }
        assembler.append(resampled->samples, resampled->firstFrameNanoseconds);
        // One buffer may complete no block, one or several. Three appended runs of 480 frames make
        // 1440: one block of 1024 goes out and 416 frames wait for the next buffer.
        while (std::optional<AudioBlockAssembler::Block> block = assembler.takeBlock()) {
            AudioProcessingResult result = state->mixBlock(sourceID, *block, startSeconds);
            // Counts blocks here, whereas a failed conversion above counts one for the whole
            // buffer.
            ++(result.error ? dropped : processed);
            output->send(result);
            // Restarts the timing, so a second block from the same buffer is not charged for the
            // first. The first block's time includes conversion and resampling.
            startSeconds = state->clock.nowSeconds();
        }
    }
}

} // namespace

AudioEngine::InputFactory AudioEngine::systemMicrophone(const platform::HostClock& clock)
{
    // Captures the clock by reference, so it must outlive the factory and the inputs made by it.
    return [&clock] { return std::make_unique<MultimediaAudioInput>(clock); };
}

AudioEngine::AudioEngine(InputFactory microphoneFactory, const platform::HostClock& clock)
    : executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("com.tessaroy.audioengine")))
    , state_(std::make_shared<State>(std::move(microphoneFactory), clock))
{
}

// Gives the microphone and the engine the same clock.
AudioEngine::AudioEngine()
    : AudioEngine(systemMicrophone(platform::SystemHostClock::shared()), platform::SystemHostClock::shared())
{
}

// Moving the pointer into the task leaves the engine without a share. The microphone stops before
// the remaining streams close, and the last step releases the state there.
AudioEngine::~AudioEngine()
{
    // The state, and with it the microphone's device objects, goes on the executor's thread.
    executor_->post([state = std::move(state_)]() mutable {
        state->stopMicrophone();
        state->audioStreams.closeAll();
        state.reset();
    });
    executor_.reset();
}

QCoro::Task<AudioEngine::ResultStream> AudioEngine::createAudioStream(
    QString sourceID, std::optional<AudioMixConfiguration::AudioSourceConfig> configuration)
{
    // Work handed to run() captures only pointers and references: GCC 12 destroys the awaited
    // operation's copy of the work twice.
    co_return co_await executor_->run([state = state_.get(), &sourceID, &configuration] {
        // The references stay valid because the parameters live in this coroutine's frame, which
        // is suspended until the work is done. The other operations rely on the same.
        return state->openSource(sourceID, configuration);
    });
}

QCoro::Task<AudioEngine::ResultStream> AudioEngine::joinAudioStream(
    QString sourceID, std::optional<AudioMixConfiguration::AudioSourceConfig> configuration)
{
    co_return co_await executor_->run([state = state_.get(), &sourceID, &configuration] {
        return state->joinSource(sourceID, configuration);
    });
}

QCoro::Task<void> AudioEngine::stopAudioStream(QString sourceID)
{
    co_await executor_->run([state = state_.get(), &sourceID] { state->closeSource(sourceID); });
}

QCoro::Task<std::expected<void, AudioProcessingError>> AudioEngine::submitAudioBuffer(
    AudioSampleBuffer buffer, QString sourceID, platform::CancellationToken token)
{
    // Checked once, before the hop to the executor; cancelling later does not hold the buffer
    // back.
    if (token.isCancelled())
        co_return std::unexpected(AudioProcessingError(AudioProcessingError::Code::cancelled));
    co_await executor_->run(
        [state = state_.get(), &buffer, &sourceID] { state->submit(std::move(buffer), sourceID); });
    co_return std::expected<void, AudioProcessingError> {};
}

QCoro::Task<std::expected<void, AudioProcessingError>> AudioEngine::submitPCMData(QByteArray data,
    double sampleRate, int channelCount, QString sourceID, platform::MediaTime timestamp,
    platform::CancellationToken token)
{
    if (token.isCancelled())
        co_return std::unexpected(AudioProcessingError(AudioProcessingError::Code::cancelled));
    auto buffer = AudioSampleBuffer::make(
        {AudioSampleFormat::float32, true, channelCount, sampleRate}, std::move(data), timestamp);
    if (!buffer)
        co_return std::unexpected(buffer.error());
    co_return co_await submitAudioBuffer(std::move(*buffer), std::move(sourceID), token);
}

QCoro::Task<void> AudioEngine::updateMixConfiguration(AudioMixConfiguration configuration)
{
    // Replaces the sources' entries too, including those that openSource made; an open source
    // absent from the new configuration no longer has one.
    co_await executor_->run(
        [state = state_.get(), &configuration] { state->mixConfiguration = configuration; });
}

QCoro::Task<void> AudioEngine::setMixInputs(QString sourceID, std::vector<AudioMixInput> inputs)
{
    co_await executor_->run([state = state_.get(), &sourceID, &inputs] {
        if (inputs.empty())
            state->mixInputs.erase(sourceID);
        else
            state->mixInputs[sourceID] = std::move(inputs);
    });
}

QCoro::Task<void> AudioEngine::markAlreadyMixed(QString sourceID)
{
    co_await executor_->run([state = state_.get(), &sourceID] { state->alreadyMixed.insert(sourceID); });
}

QCoro::Task<void> AudioEngine::setLocalOutput(QString sourceID, std::shared_ptr<LocalAudioOutput> output)
{
    co_await executor_->run([state = state_.get(), &sourceID, &output] {
        if (output)
            state->localOutputs[sourceID] = std::move(output);
        else
            state->localOutputs.erase(sourceID);
    });
}

QCoro::Task<std::expected<AudioEngine::MicrophoneCapture, AudioProcessingError>>
AudioEngine::startMicrophoneCapture()
{
    co_return co_await executor_->run(
        [state = state_.get()]() -> std::expected<MicrophoneCapture, AudioProcessingError> {
            if (state->microphoneInput)
                return MicrophoneCapture {state->joinSource(microphoneSourceID, std::nullopt)};
            // Opened before the device starts, so that the channel exists for the very first
            // block. This also closes any "microphone" source opened without the device.
            ResultStream stream = state->openSource(microphoneSourceID, std::nullopt);
            std::unique_ptr<AudioInput> input
                = state->microphoneFactory ? state->microphoneFactory() : nullptr;
            if (!input) {
                state->closeSource(microphoneSourceID);
                return std::unexpected(AudioProcessingError(AudioProcessingError::Code::deviceUnavailable));
            }
            // The device thread hands its blocks straight into the source's input, one FIFO, so they
            // reach the loop in capture order.
            std::weak_ptr<Channel<AudioBufferWrapper>> weakInput
                = state->audioStreams.input(microphoneSourceID);
            // The callback runs off the executor, so it must not touch State. It holds the channel
            // weakly: blocks arriving after the channel is gone are dropped.
            auto started
                = input->start([weakInput](std::expected<AudioSampleBuffer, AudioProcessingError> block) {
                      if (!block) {
                          platform::console(
                              "AudioEngine: Error processing microphone buffer: " + block.error().text());
                          return;
                      }
                      if (auto channel = weakInput.lock())
                          channel->send(AudioBufferWrapper(std::move(*block), microphoneSourceID));
                  });
            // On failure the source is closed again, which ends the stream opened above, and
            // microphoneInput stays empty, so the next call tries the device afresh.
            if (!started) {
                state->closeSource(microphoneSourceID);
                return std::unexpected(started.error());
            }
            state->microphoneInput = std::move(input);
            return MicrophoneCapture {stream};
        });
}

QCoro::Task<void> AudioEngine::stopMicrophoneCapture(ResultStream consumer)
{
    co_await executor_->run([state = state_.get(), &consumer] {
        const auto readers = state->resultReaders.find(microphoneSourceID);
        if (readers == state->resultReaders.end())
            return;
        // Removed before the check, so the leaving consumer no longer counts. Readers whose stream
        // was simply let go do not count either, so they cannot keep the device open.
        readers->second->removeReader(consumer);
        if (!readers->second->hasReaders())
            state->stopMicrophone();
    });
}

QCoro::Task<AudioEngineStats> AudioEngine::getStats()
{
    co_return co_await executor_->run([state = state_.get()] { return state->stats; });
}

QCoro::Task<void> AudioEngine::resetStats()
{
    // Empties the shared time window as well; the running loops keep their own counts.
    co_await executor_->run([state = state_.get()] {
        state->stats = {0, 0.0, 0, 0.0, state->audioStreams.size()};
        state->processingTimes.clear();
    });
}

} // namespace tessaroy::audio
