/*
 * Queues decoded blocks and, on each pull, lays them against the clock's item time: a block ahead
 * leaves silence, one behind is skipped, the rest is copied. The queue, the count of frames used
 * from its front block and the count of frames left change together under the mutex. The tap and
 * the gain run after it is released.
 */
#include "Platform/Media/PlayerAudioRenderer.h"

#include <algorithm>
#include <cstring>

namespace tessaroy::platform {

namespace {

// While audio plays on without a break, audio this far ahead of the clock waits and this far behind it
// is skipped, so the jitter of the pulls does not cut it; where it starts (after a pause, a seek or an
// underrun) it is placed exactly.
constexpr std::int64_t earlyToleranceNanoseconds = 30'000'000;
constexpr std::int64_t lateToleranceNanoseconds = 60'000'000;

std::int64_t framesToNanoseconds(std::int64_t frames)
{
    return frames * 1'000'000'000 / PlayerAudioRenderer::sampleRate;
}

} // namespace

PlayerAudioRenderer::PlayerAudioRenderer(const HostClock& hostClock, const PlaybackClock& clock)
    : hostClock_(hostClock)
    , clock_(clock)
{
}

void PlayerAudioRenderer::push(DecodedAudio audio)
{
    std::lock_guard lock(mutex_);
    bufferedFrames_ += audio.frameCount();
    blocks_.push_back(std::move(audio));
}

std::int64_t PlayerAudioRenderer::bufferedNanoseconds() const
{
    std::lock_guard lock(mutex_);
    return framesToNanoseconds(bufferedFrames_);
}

void PlayerAudioRenderer::clear()
{
    // Declared before the lock, so it is destroyed after the unlock: freeing the blocks does not
    // lengthen the time in which a pull finds the mutex taken.
    std::deque<DecodedAudio> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(blocks_);
    headOffsetFrames_ = 0;
    bufferedFrames_ = 0;
    playing_.store(false);
}

void PlayerAudioRenderer::setTap(AudioTapHook hook)
{
    // An empty hook is stored as a null pointer, which `render` tests. A pull that has already
    // loaded the old hook keeps it alive until its call ends.
    tap_.store(hook ? std::make_shared<const AudioTapHook>(std::move(hook)) : SharedAudioTapHook {});
}

void PlayerAudioRenderer::render(float* out, int frameCount, std::int64_t outputLatencyNanoseconds)
{
    // Silence first: the early returns and the gaps below rely on it.
    std::memset(out, 0, sizeof(float) * std::size_t(frameCount) * channelCount);
    if (frameCount <= 0 || clock_.rate() == 0) {
        playing_.store(false);
        return;
    }
    const std::int64_t now = clock_.itemNanoseconds(hostClock_.nowNanoseconds() + outputLatencyNanoseconds);
    std::int64_t firstFrameTime = now;
    int written = 0;
    {
        // A missed lock leaves `playing_` as it was, so the next pull keeps the wide tolerances.
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        // Less than a frame apart counts as on time.
        const bool continuing = playing_.load();
        // The extra frame also keeps the loop moving: a difference above it converts to at least
        // one whole frame of gap or skip, never zero.
        const std::int64_t early = (continuing ? earlyToleranceNanoseconds : 0) + framesToNanoseconds(1);
        const std::int64_t late = (continuing ? lateToleranceNanoseconds : 0) + framesToNanoseconds(1);
        int position = 0;
        while (position < frameCount && !blocks_.empty()) {
            DecodedAudio& head = blocks_.front();
            const std::int64_t headTime
                = head.presentationNanoseconds + framesToNanoseconds(std::int64_t(headOffsetFrames_));
            const std::int64_t outTime = now + framesToNanoseconds(position);
            if (headTime > outTime + early) {
                // Early: leave a gap of silence up to where the block starts.
                position += int(std::min<std::int64_t>(
                    frameCount - position, (headTime - outTime) * sampleRate / 1'000'000'000));
                continue;
            }
            std::size_t available = std::size_t(head.frameCount()) - headOffsetFrames_;
            if (headTime < outTime - late) {
                // Past the tolerance the whole lag is dropped, not just the excess: 70 ms at 48
                // 000 Hz would be 3360 frames. The skip ends with this block; the next one is
                // judged afresh.
                const auto behind = std::size_t((outTime - headTime) * sampleRate / 1'000'000'000);
                const std::size_t skipped = std::min(available, behind);
                headOffsetFrames_ += skipped;
                bufferedFrames_ -= std::int64_t(skipped);
            } else {
                const std::size_t taken
                    = std::min<std::size_t>(available, std::size_t(frameCount - position));
                // Dates the buffer's start from the audio itself, not the clock: a block at 500 ms
                // copied in after 10 ms of silence gives 490 ms.
                if (written == 0)
                    firstFrameTime = headTime - framesToNanoseconds(position);
                std::memcpy(out + std::size_t(position) * channelCount,
                    head.samples.data() + headOffsetFrames_ * channelCount,
                    taken * channelCount * sizeof(float));
                position += int(taken);
                written += int(taken);
                headOffsetFrames_ += taken;
                bufferedFrames_ -= std::int64_t(taken);
            }
            // Also removes a block without frames, which would otherwise stay at the front
            // forever.
            if (headOffsetFrames_ >= std::size_t(head.frameCount())) {
                headOffsetFrames_ = 0;
                blocks_.pop_front();
            }
        }
        // A pull that ran short or found no audio ends the run, so the next audio is placed to
        // within a frame.
        playing_.store(written > 0 && position >= frameCount);
    }
    if (written > 0) {
        if (const SharedAudioTapHook tap = tap_.load())
            (*tap)(AudioTapBlock {out, frameCount, channelCount, double(sampleRate), firstFrameTime});
    }
    const float gain = muted_.load() ? 0.0f : std::clamp(volume_.load(), 0.0f, 1.0f);
    if (gain != 1.0f) {
        const std::size_t count = std::size_t(frameCount) * channelCount;
        for (std::size_t i = 0; i < count; ++i)
            out[i] *= gain;
    }
}

} // namespace tessaroy::platform
