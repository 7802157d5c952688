// Plays a player's audio: a QAudioSink on the default output device pulls from the renderer on an
// audio thread of its own, each pull timed for when the sink will play it out. Without a usable device a
// paced thread pulls instead, so the clock, the tap and the meters behave the same on a machine without
// sound. Given a destination, the paced thread always pulls and hands what it pulls to the destination,
// and no device is opened: the sound is heard only where the destination's reader mixes it. Owned by
// the player; start and stop on the owner's thread.
#pragma once

#include "Platform/Media/AudioFrameFifo.h"
#include "Platform/Media/PlayerAudioRenderer.h"
#include "Platform/Runtime/SerialExecutor.h"
#include "Platform/Time/HostClock.h"

#include <atomic>
#include <memory>
#include <thread>

class QAudioSink;
class QIODevice;

namespace tessaroy::platform {

class PlayerAudioOutput {
public:
    PlayerAudioOutput(const HostClock& hostClock, std::shared_ptr<PlayerAudioRenderer> renderer,
        std::shared_ptr<AudioFrameFifo> destination = nullptr);
    ~PlayerAudioOutput();
    PlayerAudioOutput(const PlayerAudioOutput&) = delete;
    PlayerAudioOutput& operator=(const PlayerAudioOutput&) = delete;

    void start();
    void stop();
    bool usesDevice() const { return usesDevice_.load(); }

private:
    void startPacedThread();

    const HostClock& hostClock_;
    std::shared_ptr<PlayerAudioRenderer> renderer_;
    std::shared_ptr<AudioFrameFifo> destination_;
    std::unique_ptr<SerialExecutor> executor_;
    // Live on the executor thread.
    QAudioSink* sink_ = nullptr;
    QIODevice* device_ = nullptr;
    std::atomic<bool> usesDevice_ {false};
    std::atomic<bool> pacing_ {false};
    std::thread pacedThread_;
};

} // namespace tessaroy::platform
