// The audio path of a player between its demux thread and the output: decoded blocks wait here until
// the clock reaches them; the output pulls frames in time with the clock at the moment they will be
// heard (early audio waits, late audio is skipped), hands each block to the tap and then applies volume
// and mute. The audio thread never waits on a lock: when the demuxer holds it, that pull plays silence.
// Demux thread: `push`, `bufferedNanoseconds`, `clear`. Audio thread: `render`. Any thread: the rest.
#pragma once

#include "Platform/Media/AudioStreamDecoder.h"
#include "Platform/Media/AudioTapBlock.h"
#include "Platform/Media/PlaybackClock.h"
#include "Platform/Time/HostClock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace tessaroy::platform {

class PlayerAudioRenderer {
public:
    static constexpr int sampleRate = AudioStreamDecoder::sampleRate;
    static constexpr int channelCount = AudioStreamDecoder::channelCount;

    PlayerAudioRenderer(const HostClock& hostClock, const PlaybackClock& clock);

    void push(DecodedAudio audio);
    std::int64_t bufferedNanoseconds() const;
    void clear();

    // Fills `frameCount` interleaved stereo frames that will be heard `outputLatencyNanoseconds` from
    // now (the output's buffer and the sound server's delay), so they are taken from that point of the
    // clock and sound with the picture shown then.
    void render(float* out, int frameCount, std::int64_t outputLatencyNanoseconds);

    void setVolume(float volume) { volume_.store(volume); }
    float volume() const { return volume_.load(); }
    void setMuted(bool muted) { muted_.store(muted); }
    bool isMuted() const { return muted_.load(); }
    void setTap(AudioTapHook hook);

private:
    const HostClock& hostClock_;
    const PlaybackClock& clock_;
    mutable std::mutex mutex_;
    std::deque<DecodedAudio> blocks_;
    std::size_t headOffsetFrames_ = 0;
    std::int64_t bufferedFrames_ = 0;
    // Whether the last pull played audio to its end, so this one goes on from there.
    std::atomic<bool> playing_ {false};
    std::atomic<float> volume_ {1.0f};
    std::atomic<bool> muted_ {false};
    std::atomic<SharedAudioTapHook> tap_;
};

} // namespace tessaroy::platform
