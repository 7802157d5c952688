// What goes out while a stream is published: the program compositor's picture and the chosen
// program sound (microphone, program, none, or mic + program, which the program source already
// carries), read through one program media tap on the host clock and handed to the engine on the
// tap's thread, never through the main thread's queue. The program sound goes at the program volume
// (full with picture-in-picture sound included, 0.8 without), which may change while it runs; the
// levels of each block that reached the engine go to `onLevels` on the main thread, the newest only
// (one post waits at a time). The view model opens a new feed when the sound selection changes, so
// the sound follows the selection instead of ending.
// Made and owned by the view model on the main thread; it goes before the engine.
#pragma once

#include "Audio/AudioEngine.h"
#include "Audio/AudioLevels.h"
#include "Production/ProgramMediaTap.h"
#include "Production/StreamingViewModelInterface.h"
#include "Streaming/StreamingEngine.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::streaming {

class ProgramStreamFeed {
public:
    using AudioSource = production::StreamingViewModelInterface::AudioSource;
    using LevelsHandler = std::function<void(audio::AudioLevels)>;

    static float programVolume(bool includePiPAudio) { return includePiPAudio ? 1.0f : 0.8f; }

    static QCoro::Task<std::unique_ptr<ProgramStreamFeed>> open(
        production::UnifiedProductionManager& production, StreamingEngine& engine, AudioSource source,
        float programVolume, LevelsHandler onLevels);
    ~ProgramStreamFeed();
    ProgramStreamFeed(const ProgramStreamFeed&) = delete;
    ProgramStreamFeed& operator=(const ProgramStreamFeed&) = delete;

    // At most one refusal line per this much host time, as a pump that pauses after each.
    static constexpr std::int64_t refusalLinePeriodNanoseconds = 100'000'000;

    const production::ProgramMediaTap& tap() const { return *tap_; }
    // What the routing could not start, as the status line shows it; none when all started.
    const std::optional<QString>& routingFailure() const { return routingFailure_; }
    // From the next block of program sound on; the microphone alone keeps its level. Any thread.
    void setProgramVolume(float volume) { programVolume_ = volume; }

private:
    ProgramStreamFeed(std::shared_ptr<audio::AudioEngine> audioEngine, StreamingEngine& engine,
        float programVolume, LevelsHandler onLevels);
    // On the tap's thread.
    void passPicture(const production::CompositedFrame& frame);
    void passSound(const audio::AudioSampleBuffer& buffer);
    // True when a refusal at `hostTimeNanoseconds` is to be logged after the last one logged.
    static bool refusalLineDue(std::int64_t& lastLogged, std::int64_t hostTimeNanoseconds);
    void publishLevels(audio::AudioLevels levels);

    std::shared_ptr<audio::AudioEngine> audioEngine_;
    StreamingEngine& engine_;
    bool programSound_ = false;
    bool soundSubmitted_ = false;
    platform::MediaTime frameDuration_;
    std::optional<QString> routingFailure_;
    // On the tap's thread.
    std::int64_t lastPictureRefusalLogged_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t lastSoundRefusalLogged_ = std::numeric_limits<std::int64_t>::min();
    std::atomic<float> programVolume_;
    const LevelsHandler onLevels_;
    // Posts from the tap's thread run only while it lives.
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
    std::mutex levelsMutex_;
    audio::AudioLevels newestLevels_;
    bool levelsPosted_ = false;
    audio::AudioEngine::ResultStream microphone_;
    std::unique_ptr<production::ProgramMediaTap> tap_;
};

} // namespace tessaroy::streaming
