// Listens to the audio a media player plays, without changing it, so the meters can show what a file
// sounds like and the program mix can carry it: every block the player sends out is reduced to two
// interleaved float channels, its RMS and peak are computed, the newest block is kept, and the frames go
// on into a bounded fifo that a mixer may read (unread, it drops its oldest). The audio thread hands each
// block over through a triple buffer and never waits: the meter side reads the last complete block.
//
// Owned by the switcher or a layer; the player holds only the hand-off state, not the tap, so dropping
// the tap (on the owner's thread) removes the hook and frees both. Fetch and the readings from any
// thread; `process` runs on the audio thread.
#pragma once

#include "Platform/Media/AudioFrameFifo.h"
#include "Platform/Media/AudioTapBlock.h"
#include "Platform/Media/MediaPlayer.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace tessaroy::video {

class PlayerAudioTap {
public:
    struct InterleavedBuffer {
        std::vector<float> samples; // 2 x frameCount, left and right
        int frameCount = 0;
        int channelCount = 2;
        double sampleRate = 0;
    };

    // Installs itself on the player; replaces any tap the player had.
    explicit PlayerAudioTap(const std::shared_ptr<platform::MediaPlayer>& player);
    // Without a player, for blocks handed to `process` directly.
    PlayerAudioTap();
    ~PlayerAudioTap();
    PlayerAudioTap(const PlayerAudioTap&) = delete;
    PlayerAudioTap& operator=(const PlayerAudioTap&) = delete;

    // None before the first block. A copy; fetching does not consume the block.
    std::optional<InterleavedBuffer> fetchLatestInterleavedBuffer();
    float rms();
    float peak();
    double sampleRate();
    // Channels of the source as the player delivers them.
    int channels();

    // What the player sounds like, before its volume and mute, at the player's rate, stereo.
    const std::shared_ptr<platform::AudioFrameFifo>& sound() const { return state_->sound; }

    // One block from the audio thread.
    void process(const platform::AudioTapBlock& block);

private:
    struct Slot {
        std::vector<float> samples;
        int frameCount = 0;
        int sourceChannels = 2;
        double sampleRate = 0;
        float rms = 0;
        float peak = 0;
    };
    // Three slots: the writer fills its own, then swaps it with the middle one and marks it fresh; the
    // reader swaps the middle one with its own when fresh. Neither ever waits.
    class Exchange {
    public:
        Slot& back() { return slots_[back_]; }
        void publish();
        // The reader's newest slot; null before the first block.
        const Slot* front();

    private:
        static constexpr int freshBit = 4;
        std::array<Slot, 3> slots_ {};
        int back_ = 0;
        int front_ = 1;
        std::atomic<int> middle_ {2};
        bool hasFront_ = false;
    };
    struct State {
        Exchange exchange;
        std::shared_ptr<platform::AudioFrameFifo> sound;
        std::atomic_flag readerBusy = ATOMIC_FLAG_INIT;
        // Audio thread.
        void write(const platform::AudioTapBlock& block);
    };

    template<class F>
    auto readNewest(F read) -> decltype(read(static_cast<const Slot*>(nullptr)));

    std::shared_ptr<State> state_;
    std::weak_ptr<platform::MediaPlayer> player_;
};

} // namespace tessaroy::video
