// The application's audio: per-source streams of sample buffers in, one processed 48 kHz stereo
// block of 1024 frames with its levels out, and the microphone fed into the source "microphone".
// The microphone is opened once for all its consumers, and a source's results may have several
// readers, so starting or stopping one consumer never cuts another.
// Made once by the production manager and owned by it. An actor: its state lives on its own
// executor, every operation may be awaited from any thread with an event loop, and each source's
// processing loop runs there too. The result streams may be read on any such thread.
#pragma once

#include "Audio/AudioEngineStats.h"
#include "Audio/AudioMixConfiguration.h"
#include "Audio/AudioMixInput.h"
#include "Audio/AudioProcessingResult.h"
#include "Audio/AudioSampleBuffer.h"
#include "Audio/input/AudioInput.h"
#include "Audio/output/LocalAudioOutput.h"
#include "Platform/Runtime/CancellationToken.h"
#include "Platform/Runtime/Channel.h"
#include "Platform/Time/HostClock.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::platform {
class SerialExecutor;
}

namespace tessaroy::audio {

class AudioEngine {
public:
    using ResultStream = std::shared_ptr<platform::Channel<AudioProcessingResult>>;
    // Makes the input behind each microphone start; called on the engine's executor.
    using InputFactory = std::function<std::unique_ptr<AudioInput>()>;

    static constexpr double targetSampleRate = 48000.0;
    static constexpr int targetChannelCount = 2;
    static constexpr double bufferDuration = 1024.0 / 48000.0; // seconds per block
    static inline const QString microphoneSourceID = QStringLiteral("microphone");

    // The default microphone: the system's default audio input through Qt Multimedia.
    static InputFactory systemMicrophone(const platform::HostClock& clock);

    // `clock` stamps the blocks and times their processing; it must outlive the engine.
    explicit AudioEngine(InputFactory microphoneFactory, const platform::HostClock& clock);
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the source, closing a previous incarnation first (its stream ends). Without settings the
    // source gets the neutral ones. The stream carries one result per 1024 frames submitted and ends
    // when the source is closed or reopened.
    QCoro::Task<ResultStream> createAudioStream(QString sourceID,
        std::optional<AudioMixConfiguration::AudioSourceConfig> configuration = std::nullopt);
    // Another reader of an open source's results (its settings unchanged), or the source opened as
    // createAudioStream does when it is not open. Never ends another reader's stream.
    QCoro::Task<ResultStream> joinAudioStream(QString sourceID,
        std::optional<AudioMixConfiguration::AudioSourceConfig> configuration = std::nullopt);
    // Closes the source and forgets its settings; buffers already queued are dropped.
    QCoro::Task<void> stopAudioStream(QString sourceID);
    // cancelled when `token` is cancelled; a buffer for a source that is not open is dropped.
    QCoro::Task<std::expected<void, AudioProcessingError>> submitAudioBuffer(
        AudioSampleBuffer buffer, QString sourceID, platform::CancellationToken token = {});
    // Interleaved 32-bit float samples; formatConversionFailed for no channel or an unusable rate.
    QCoro::Task<std::expected<void, AudioProcessingError>> submitPCMData(QByteArray data, double sampleRate,
        int channelCount, QString sourceID, platform::MediaTime timestamp,
        platform::CancellationToken token = {});
    // Replaces every setting at once; the next block of each source uses the new ones.
    QCoro::Task<void> updateMixConfiguration(AudioMixConfiguration configuration);
    // Replaces the inputs pulled into every block of the source; its next block uses the new ones. They
    // belong to the source id, not to one opening of it, so they stay when it is closed or reopened.
    QCoro::Task<void> setMixInputs(QString sourceID, std::vector<AudioMixInput> inputs);
    // The source's own audio is another source's results, mixed already (as the microphone's are):
    // from its next block on it is added as it comes, without the source's volume and pan, so it is
    // panned once; its inputs keep their settings. Belongs to the source id, like its inputs.
    QCoro::Task<void> markAlreadyMixed(QString sourceID);
    // From the next block of the source on, `output` plays what its inputs add to it, mixed in the same
    // step and by the same settings as the source's results, leaving out the source's own audio (a
    // microphone, which would feed back) and the inputs heard on their own. Null stops it. Belongs to
    // the source id, like its inputs.
    QCoro::Task<void> setLocalOutput(QString sourceID, std::shared_ptr<LocalAudioOutput> output);
    // The stream of a started microphone. (A record rather than the bare pointer: GCC 12 cannot
    // await a task of std::expected over a pointer comparable with nullptr.)
    struct MicrophoneCapture {
        ResultStream results;
    };
    // A new consumer of the microphone: a stream of its "microphone" results of its own. The first
    // consumer opens the device; later ones join it. When the device does not start, its error is
    // returned and "microphone" is closed.
    QCoro::Task<std::expected<MicrophoneCapture, AudioProcessingError>> startMicrophoneCapture();
    // Ends that consumer's stream; the device closes when its last consumer has stopped.
    QCoro::Task<void> stopMicrophoneCapture(ResultStream consumer);
    QCoro::Task<AudioEngineStats> getStats();
    QCoro::Task<void> resetStats();

    struct State;

private:
    std::unique_ptr<platform::SerialExecutor> executor_;
    std::shared_ptr<State> state_;
};

} // namespace tessaroy::audio
