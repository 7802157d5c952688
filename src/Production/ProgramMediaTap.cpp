#include "Production/ProgramMediaTap.h"

#include "Platform/Runtime/RealTimeThreadPriority.h"

#include <chrono>

namespace tessaroy::production {

namespace {

// Well under a frame at any usual rate; the stamps come from the program clock, so the poll adds no
// jitter, and the mailbox keeps every tick meanwhile.
constexpr std::chrono::milliseconds pollInterval {4};

} // namespace

QCoro::Task<std::unique_ptr<ProgramMediaTap>> ProgramMediaTap::open(BusCompositor& compositor,
    std::shared_ptr<audio::AudioEngine> audioEngine, QString soundSourceID, Handlers handlers)
{
    std::shared_ptr<CompositedFrameMailbox> pictures
        = compositor.openReader(CompositedFrameMailbox::Kind::everyTick);
    audio::AudioEngine::ResultStream sound;
    if (audioEngine)
        sound = co_await audioEngine->joinAudioStream(soundSourceID);
    co_return std::make_unique<ProgramMediaTap>(std::move(pictures), std::move(sound), std::move(handlers));
}

ProgramMediaTap::ProgramMediaTap(std::shared_ptr<CompositedFrameMailbox> pictures,
    audio::AudioEngine::ResultStream sound, Handlers handlers)
    : pictures_(std::move(pictures))
    , sound_(std::move(sound))
    , handlers_(std::move(handlers))
    , thread_([this] { run(); })
{
}

ProgramMediaTap::~ProgramMediaTap()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ProgramMediaTap::run()
{
    // A tap starved for longer than its mailbox keeps ticks loses pictures from the file or stream.
    platform::raiseRealTimeThreadPriority();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        passSound();
        passPictures();
        lock.lock();
        wake_.wait_for(lock, pollInterval, [this] { return stopping_; });
    }
}

void ProgramMediaTap::passPictures()
{
    while (std::optional<CompositedFrame> picture = pictures_->take()) {
        if (!picture->texture)
            continue;
        ++picturesHandedOn_;
        if (picture->isRepeat)
            ++picturesRepeated_;
        handlers_.picture(*picture);
    }
}

void ProgramMediaTap::passSound()
{
    if (!sound_)
        return;
    while (std::optional<audio::AudioProcessingResult> result = sound_->tryReceive()) {
        if (!result->outputBuffer)
            continue;
        ++soundBlocksHandedOn_;
        handlers_.sound(*result->outputBuffer);
    }
}

} // namespace tessaroy::production
