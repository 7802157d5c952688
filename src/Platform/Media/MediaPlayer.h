// Plays one media file: a demux thread reads it, a decode thread decodes its video (libavcodec, frame
// threads) a few pictures ahead into the video output, and its audio goes through the renderer to the
// sound device, or to a destination that another part mixes, paced by the player's clock. Rate, exact seek,
// looping at the end, volume and mute. Opening happens on the demux thread, so nothing here blocks the
// caller; the status turns ready or failed. A damaged file ends this player with an error; it never ends the
// program.
//
// Owned by one object on the main thread, which calls every operation there; `statusChanged` and
// `playedToEnd` are emitted there, in later turns of the event loop. `status`, `error`, `itemInfo`,
// `currentTime`, `rate` and the video output may be read from any thread.
#pragma once

#include "Platform/Media/AudioFrameFifo.h"
#include "Platform/Media/AudioTapBlock.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPlayerStatus.h"
#include "Platform/Media/MediaPlayerVideoOutput.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Runtime/RuntimeCensus.h"
#include "Platform/Time/HostClock.h"
#include "Platform/Time/MediaTime.h"
#include "Platform/Time/SystemHostClock.h"

#include <QObject>

#include <cstdint>
#include <functional>

#include <memory>
#include <optional>
#include <string>

namespace tessaroy::platform {

class MediaPlayer {
public:
    // Audio only: a video track is left unread, so the player makes no pictures (audio files with art).
    enum class Tracks { all, audioOnly };

    explicit MediaPlayer(std::string path, const HostClock& hostClock = SystemHostClock::shared());
    MediaPlayer(std::string path, Tracks tracks, const HostClock& hostClock = SystemHostClock::shared());
    // Its sound goes into `soundDestination` instead of to a device; volume and mute still apply.
    MediaPlayer(std::string path, std::shared_ptr<AudioFrameFifo> soundDestination,
        const HostClock& hostClock = SystemHostClock::shared());
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    const std::string& path() const { return path_; }
    MediaPlayerStatus status() const;
    std::optional<MediaError> error() const;
    MediaItemInfo itemInfo() const;

    void play() { setRate(1.0); }
    void pause() { setRate(0.0); }
    void setRate(double rate);
    // The requested rate; the clock stands still meanwhile while a seek waits for its picture.
    double rate() const;
    MediaTime currentTime() const;
    // Exact: the next picture shown is the one on screen at `time`, audio resumes from there.
    void seek(MediaTime time);
    // The same, then `completion` on the main thread in a later turn, once the request is handed to the
    // player: `finished` is false when a later seek replaced this one meanwhile.
    void seek(MediaTime time, std::function<void(bool finished)> completion);
    // At the end: loop back to the start, or stop the clock there.
    void setLoops(bool loops);
    bool loops() const;

    void setVolume(float volume);
    float volume() const;
    void setMuted(bool muted);
    bool isMuted() const;
    // Sees every block that goes out, on the audio thread; an empty hook removes the tap.
    void setAudioTap(AudioTapHook hook);
    // Whether sound goes to a device (false on machines without one and for a player with a sound
    // destination; the clock runs all the same).
    bool hasAudioDevice() const;

    const std::shared_ptr<MediaPlayerVideoOutput>& videoOutput() const { return videoOutput_; }
    const HostClock& hostClock() const { return hostClock_; }

    Signal<MediaPlayerStatus> statusChanged;
    Signal<> playedToEnd;

private:
    class Engine;
    MediaPlayer(std::string path, Tracks tracks, std::shared_ptr<AudioFrameFifo> soundDestination,
        const HostClock& hostClock);

    // First, so it goes last: counted until the destructor has ended the player's threads.
    const RuntimeCensus::Member census_ {RuntimeCensus::Kind::mediaPlayer};
    std::string path_;
    const HostClock& hostClock_;
    QObject context_;
    std::shared_ptr<Engine> engine_;
    std::shared_ptr<MediaPlayerVideoOutput> videoOutput_;
    std::uint64_t seekCount_ = 0;
};

} // namespace tessaroy::platform
