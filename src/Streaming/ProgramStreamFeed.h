// What goes out while a stream is published: the program compositor's picture and the chosen
// program sound (microphone, program, none, or mic + program, which the program source already
// carries), read through one program media tap on the host clock and handed to the engine on the
// tap's thread, never through the main thread's queue. The view model opens a new feed when the sound
// selection changes, so the sound follows the selection instead of ending. Made and owned by the view model
// on the main thread; it goes before the engine.
#pragma once

#include "Audio/AudioEngine.h"
#include "Production/ProgramMediaTap.h"
#include "Production/StreamingViewModelInterface.h"
#include "Streaming/StreamingEngine.h"

#include <memory>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::streaming {

class ProgramStreamFeed {
public:
    using AudioSource = production::StreamingViewModelInterface::AudioSource;

    static QCoro::Task<std::unique_ptr<ProgramStreamFeed>> open(
        production::UnifiedProductionManager& production, StreamingEngine& engine, AudioSource source,
        const platform::HostClock& hostClock);
    ~ProgramStreamFeed();
    ProgramStreamFeed(const ProgramStreamFeed&) = delete;
    ProgramStreamFeed& operator=(const ProgramStreamFeed&) = delete;

    const production::ProgramMediaTap& tap() const { return *tap_; }

private:
    explicit ProgramStreamFeed(std::shared_ptr<audio::AudioEngine> audioEngine);

    std::shared_ptr<audio::AudioEngine> audioEngine_;
    audio::AudioEngine::ResultStream microphone_;
    std::unique_ptr<production::ProgramMediaTap> tap_;
};

} // namespace tessaroy::streaming
