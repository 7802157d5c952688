/*
 * Reduces each audio block to stereo floats with its levels and passes it on two ways: into a
 * bounded fifo, and through a three-slot exchange to readers that want only the newest block.
 * `State::write` is the one way in, for the player's hook and for `process`. The exchange has a
 * single writer side, so blocks must not arrive from two threads at once, and a single reader
 * side, which `readNewest` guards for all the readings.
 */
#include "Video/PlayerAudioTap.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace tessaroy::video {

namespace {

// Enough for a mixer that reads every 20 ms to miss a few reads; what waits after a read stays short.
constexpr std::size_t tapSoundCapacityFrames = 4800;
constexpr std::size_t tapSoundSlackFrames = 2048;
// One mix block: the player's paced writes of a few hundred frames never leave a block short.
constexpr std::size_t tapSoundCushionFrames = 1024;

// A mono source fills both sides; beyond two channels only the first two are used. The RMS
// averages the power of both sides: two frames with left 0.5 and right 0 sum to 0.5, halved and
// divided by 2 that is 0.125, and its root is 0.354.
void analyse(const platform::AudioTapBlock& block, std::vector<float>& out, float& rms, float& peak)
{
    const int frames = std::max(block.frameCount, 0);
    const int c = block.channelCount;
    // A slot's vector keeps its capacity, so it allocates only when a block is larger than those
    // it held before.
    out.resize(std::size_t(frames) * 2);
    float leftPeak = 0;
    float rightPeak = 0;
    double leftSum = 0;
    double rightSum = 0;
    for (int i = 0; i < frames; ++i) {
        const float left = c >= 1 ? block.samples[std::size_t(i) * std::size_t(c)] : 0.0f;
        const float right = c >= 2 ? block.samples[std::size_t(i) * std::size_t(c) + 1] : left;
        out[std::size_t(i) * 2] = left;
        out[std::size_t(i) * 2 + 1] = right;
        leftPeak = std::max(leftPeak, std::fabs(left));
        rightPeak = std::max(rightPeak, std::fabs(right));
        leftSum += double(left * left);
        rightSum += double(right * right);
    }
    rms = float(std::sqrt((leftSum + rightSum) * 0.5 / double(std::max(frames, 1))));
    peak = std::max(leftPeak, rightPeak);
}

} // namespace

void PlayerAudioTap::Exchange::publish()
{
    // `middle_` holds a slot index from 0 to 2, plus 4 when fresh. At first the writer has 0 and
    // the middle is 2: the exchange stores 4 and the writer goes on with slot 2. If the reader
    // took nothing since, the writer gets its older block back and overwrites it.
    back_ = middle_.exchange(back_ | freshBit) & ~freshBit;
}

const PlayerAudioTap::Slot* PlayerAudioTap::Exchange::front()
{
    // Only the reader clears the bit, so it is still set at the exchange; a block published in
    // between is simply the one taken.
    if (middle_.load() & freshBit) {
        front_ = middle_.exchange(front_) & ~freshBit;
        hasFront_ = true;
    }
    return hasFront_ ? &slots_[front_] : nullptr;
}

void PlayerAudioTap::State::write(const platform::AudioTapBlock& block)
{
    if (block.samples == nullptr || block.frameCount <= 0 || block.channelCount < 1)
        return;
    Slot& slot = exchange.back();
    analyse(block, slot.samples, slot.rms, slot.peak);
    slot.frameCount = block.frameCount;
    slot.sourceChannels = block.channelCount;
    slot.sampleRate = block.sampleRate;
    // The fifo is fed before publishing, because afterwards the slot may belong to the reader.
    sound->write(slot.samples);
    exchange.publish();
}

PlayerAudioTap::PlayerAudioTap()
    : state_(std::make_shared<State>())
{
    state_->sound = std::make_shared<platform::AudioFrameFifo>(
        tapSoundCapacityFrames, tapSoundSlackFrames, tapSoundCushionFrames);
}

PlayerAudioTap::PlayerAudioTap(const std::shared_ptr<platform::MediaPlayer>& player)
    : PlayerAudioTap()
{
    player_ = player;
    // The hook keeps only the hand-off state alive, never this tap or the player.
    if (player)
        player->setAudioTap([state = state_](const platform::AudioTapBlock& block) { state->write(block); });
}

PlayerAudioTap::~PlayerAudioTap()
{
    if (auto player = player_.lock())
        player->setAudioTap({});
}

void PlayerAudioTap::process(const platform::AudioTapBlock& block)
{
    state_->write(block);
}

// `read` runs while the flag is held and has to return a copy: the slot may be swapped away as
// soon as the next reader gets in.
template<class F>
auto PlayerAudioTap::readNewest(F read) -> decltype(read(static_cast<const Slot*>(nullptr)))
{
    // Readers on several threads take turns; the audio thread never takes part in this.
    while (state_->readerBusy.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    auto result = read(state_->exchange.front());
    state_->readerBusy.clear(std::memory_order_release);
    return result;
}

std::optional<PlayerAudioTap::InterleavedBuffer> PlayerAudioTap::fetchLatestInterleavedBuffer()
{
    return readNewest([](const Slot* slot) -> std::optional<InterleavedBuffer> {
        if (!slot)
            return std::nullopt;
        return InterleavedBuffer {slot->samples, slot->frameCount, 2, slot->sampleRate};
    });
}

float PlayerAudioTap::rms()
{
    return readNewest([](const Slot* slot) { return slot ? slot->rms : 0.0f; });
}

float PlayerAudioTap::peak()
{
    return readNewest([](const Slot* slot) { return slot ? slot->peak : 0.0f; });
}

double PlayerAudioTap::sampleRate()
{
    // Before the first block there is no rate to report, so 44100 is returned; `channels` answers
    // 2 and the levels answer 0.
    return readNewest([](const Slot* slot) { return slot ? slot->sampleRate : 44100.0; });
}

int PlayerAudioTap::channels()
{
    return readNewest([](const Slot* slot) { return slot ? slot->sourceChannels : 2; });
}

} // namespace tessaroy::video
