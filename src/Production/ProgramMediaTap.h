// What an output of the program (recorder, streamer) reads: every new composited program picture and
// every block of the program sound, both stamped on the one host clock, handed to its handlers on a
// thread of the tap's own. The compositor draws nothing while its inputs stand still, so after 1.5
// frame intervals without a new picture the tap hands the last one on again, stamped now: a still
// program keeps its length in a file or a stream. Handlers must return at once (queue the work).
//
// Opened on the main thread; releasing the tap stops its thread and leaves both sources, after the
// last handler call has returned. Counters from any thread.
#pragma once

#include "Audio/AudioEngine.h"
#include "Audio/AudioSampleBuffer.h"
#include "Production/BusCompositor.h"
#include "Production/CompositedFrame.h"

#include "Platform/Runtime/Task.h"
#include "Platform/Time/HostClock.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tessaroy::production {

class ProgramMediaTap {
public:
    struct Handlers {
        std::function<void(const CompositedFrame&)> picture;
        std::function<void(const audio::AudioSampleBuffer&)> sound;
    };

    // `soundSourceID` is the audio engine's source whose mixed blocks are the program sound.
    static QCoro::Task<std::unique_ptr<ProgramMediaTap>> open(BusCompositor& compositor,
        std::shared_ptr<audio::AudioEngine> audioEngine, QString soundSourceID,
        const platform::HostClock& hostClock, double framesPerSecond, Handlers handlers);
    // Over an open reader and sound stream; without a stream, pictures only.
    ProgramMediaTap(std::shared_ptr<CompositedFrameMailbox> pictures, audio::AudioEngine::ResultStream sound,
        const platform::HostClock& hostClock, double framesPerSecond, Handlers handlers);
    ~ProgramMediaTap();
    ProgramMediaTap(const ProgramMediaTap&) = delete;
    ProgramMediaTap& operator=(const ProgramMediaTap&) = delete;

    std::uint64_t picturesHandedOn() const { return picturesHandedOn_; }
    std::uint64_t picturesRepeated() const { return picturesRepeated_; }
    // Replaced in the mailbox before the tap took them.
    std::uint64_t picturesDropped() const { return pictures_->droppedCount(); }
    std::uint64_t soundBlocksHandedOn() const { return soundBlocksHandedOn_; }

private:
    void run();
    void passPictures();
    void passSound();

    const std::shared_ptr<CompositedFrameMailbox> pictures_;
    const audio::AudioEngine::ResultStream sound_;
    const platform::HostClock& hostClock_;
    const std::int64_t frameIntervalNanoseconds_;
    const Handlers handlers_;
    std::optional<CompositedFrame> lastPicture_;
    std::int64_t lastPictureHandedOnAt_ = 0;
    std::atomic<std::uint64_t> picturesHandedOn_ = 0;
    std::atomic<std::uint64_t> picturesRepeated_ = 0;
    std::atomic<std::uint64_t> soundBlocksHandedOn_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tessaroy::production
