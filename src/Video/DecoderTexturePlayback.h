// Plays the video of one media file into BGRA textures without a player: its decoder delivers pictures,
// each is converted with the stream's own range and matrix into a texture of a small ring (a texture
// still held by a consumer is skipped, never rewritten) and handed to `onFrame` with its time. An
// optional audio clock drops pictures outside the window from 50 ms early to 30 ms late before any
// conversion work. At most three conversions are in flight; a fourth picture waits, which slows the
// decoder to the converter's pace.
//
// Owned by one bus of the switcher. `start`, `stop` and `seek` from the owner's thread; callbacks set
// before `start`. `onFrame` runs on a command queue's thread, `onFinished` and `onError` on the
// decoder's queue.
// On Linux: decoded by libavcodec (VideoDecoder) and converted by a CPU kernel; no hardware decoder session.
#pragma once

#include "Video/VideoDecoder.h"

#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/NV12ToBGRAConverter.h"
#include "Platform/Time/MediaTime.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessaroy::video {

class DecoderTexturePlayback : public std::enable_shared_from_this<DecoderTexturePlayback> {
public:
    static constexpr int ringSize = 3;
    static constexpr int maximumRingSize = 6;
    static constexpr int inFlightLimit = 3;
    static constexpr double earlyToleranceSeconds = 0.05;
    static constexpr double lateToleranceSeconds = 0.03;

    // None when the device gives no command queue.
    static std::shared_ptr<DecoderTexturePlayback> make(
        std::string path, std::shared_ptr<platform::Device> device);
    ~DecoderTexturePlayback();

    const std::string& path() const { return path_; }

    std::function<void(const platform::SharedTexture&, platform::MediaTime)> onFrame;
    std::function<void()> onFinished;
    std::function<void(const VideoDecoderError&)> onError;
    std::function<std::optional<platform::MediaTime>()> audioClockProvider;

    // Always from the start of the file: every start makes a new decoder.
    void start();
    void stop();
    // Nothing while stopped.
    void seek(double seconds);
    bool isPlaying() const;

    // Whether a picture at `pictureTime` passes the audio clock's window (bounds included; a time or a
    // clock that is not a number passes).
    static bool isWithinAudioWindow(double pictureSeconds, double audioSeconds);

private:
    DecoderTexturePlayback(std::string path, std::shared_ptr<platform::Device> device,
        std::shared_ptr<platform::CommandQueue> commandQueue);
    void handlePicture(const platform::SharedPixelBuffer& buffer, platform::MediaTime time);
    platform::SharedTexture takeRingTexture(int width, int height);

    const std::string path_;
    const std::shared_ptr<platform::Device> device_;
    const std::shared_ptr<platform::CommandQueue> commandQueue_;
    std::optional<platform::NV12ToBGRAConverter> converter_;

    mutable std::mutex decoderMutex_;
    std::shared_ptr<VideoDecoder> decoder_;

    // Decoder thread only.
    std::vector<platform::SharedTexture> outputRing_;
    std::size_t ringIndex_ = 0;
    int currentWidth_ = 0;
    int currentHeight_ = 0;

    std::mutex inFlightMutex_;
    std::condition_variable inFlightFreed_;
    int inFlight_ = 0;
};

} // namespace tessaroy::video
