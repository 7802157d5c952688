#include "Production/ProgramMediaTap.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tessaroy::production {

namespace {

// Well under a frame at any usual rate; the stamps come from the compositor, so the poll adds no jitter.
constexpr std::chrono::milliseconds pollInterval {4};

std::int64_t frameInterval(double framesPerSecond)
{
    const double rate = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 30.0;
    return std::int64_t(1e9 / std::clamp(rate, 1.0, 240.0));
}

} // namespace

QCoro::Task<std::unique_ptr<ProgramMediaTap>> ProgramMediaTap::open(BusCompositor& compositor,
    std::shared_ptr<audio::AudioEngine> audioEngine, QString soundSourceID, const platform::HostClock& hostClock,
    double framesPerSecond, Handlers handlers)
{
    std::shared_ptr<CompositedFrameMailbox> pictures = compositor.openReader();
    audio::AudioEngine::ResultStream sound;
    if (audioEngine)
        sound = co_await audioEngine->joinAudioStream(soundSourceID);
    co_return std::make_unique<ProgramMediaTap>(
        std::move(pictures), std::move(sound), hostClock, framesPerSecond, std::move(handlers));
}

ProgramMediaTap::ProgramMediaTap(std::shared_ptr<CompositedFrameMailbox> pictures,
    audio::AudioEngine::ResultStream sound, const platform::HostClock& hostClock, double framesPerSecond,
    Handlers handlers)
    : pictures_(std::move(pictures))
    , sound_(std::move(sound))
    , hostClock_(hostClock)
    , frameIntervalNanoseconds_(frameInterval(framesPerSecond))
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
    const std::int64_t now = hostClock_.nowNanoseconds();
    if (std::optional<CompositedFrame> picture = pictures_->take(); picture && picture->texture) {
        lastPicture_ = *picture;
        lastPictureHandedOnAt_ = now;
        ++picturesHandedOn_;
        handlers_.picture(*picture);
        return;
    }
    if (!lastPicture_ || now - lastPictureHandedOnAt_ < frameIntervalNanoseconds_ * 3 / 2)
        return;
    CompositedFrame repeat = *lastPicture_;
    repeat.hostTimeNanoseconds = std::max(now, lastPicture_->hostTimeNanoseconds + frameIntervalNanoseconds_);
    lastPicture_ = repeat;
    lastPictureHandedOnAt_ = now;
    ++picturesRepeated_;
    handlers_.picture(repeat);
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
