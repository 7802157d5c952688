// What an output of the program (recorder, streamer) reads: the program picture of every tick of the
// program clock, in order and stamped with the tick's due time (a still program's last picture again,
// and the repeats of ticks that came while a picture was drawn, included), and every block of the
// program sound, stamped on the same host clock; both handed to its handlers on a thread of the
// tap's own. Handlers must return at once (queue the work).
//
// Opened on the main thread; releasing the tap stops its thread and leaves both sources, after the
// last handler call has returned. Counters from any thread.
#pragma once

#include "Audio/AudioEngine.h"
#include "Audio/AudioSampleBuffer.h"
#include "Production/BusCompositor.h"
#include "Production/CompositedFrame.h"

#include "Platform/Runtime/Task.h"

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
        std::shared_ptr<audio::AudioEngine> audioEngine, QString soundSourceID, Handlers handlers);
    // Over an open tick reader and sound stream; without a stream, pictures only.
    ProgramMediaTap(std::shared_ptr<CompositedFrameMailbox> pictures, audio::AudioEngine::ResultStream sound,
        Handlers handlers);
    ~ProgramMediaTap();
    ProgramMediaTap(const ProgramMediaTap&) = delete;
    ProgramMediaTap& operator=(const ProgramMediaTap&) = delete;

    std::uint64_t picturesHandedOn() const { return picturesHandedOn_; }
    // Ticks whose picture was the one before again because it was still being drawn.
    std::uint64_t picturesRepeated() const { return picturesRepeated_; }
    // Pushed out of the mailbox before the tap took them.
    std::uint64_t picturesDropped() const { return pictures_->droppedCount(); }
    std::uint64_t soundBlocksHandedOn() const { return soundBlocksHandedOn_; }

private:
    void run();
    void passPictures();
    void passSound();

    const std::shared_ptr<CompositedFrameMailbox> pictures_;
    const audio::AudioEngine::ResultStream sound_;
    const Handlers handlers_;
    std::atomic<std::uint64_t> picturesHandedOn_ = 0;
    std::atomic<std::uint64_t> picturesRepeated_ = 0;
    std::atomic<std::uint64_t> soundBlocksHandedOn_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tessaroy::production
