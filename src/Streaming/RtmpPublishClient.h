// What the streaming engine needs of an RTMP client: publish a key as a live stream on a server,
// take pictures and sound without ever blocking the caller, say when the connection has dropped,
// and close. The FFmpeg client is the real one; tests give a fake. The stream key is a secret: an
// implementation never logs it, shows it or passes it in a process argument.
// Publish and close on the engine's thread; the media and the figures from any thread (the program
// feed's). A client does its network work on threads of its own.
#pragma once

#include "Audio/AudioSampleBuffer.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Runtime/Task.h"

#include <QString>

#include <cstdint>
#include <expected>
#include <optional>

namespace tessaroy::streaming {

struct StreamConfiguration;

class RtmpPublishClient {
public:
    // How far the sender has got: packets the connection has taken, and whether one is being
    // written now. A write that stays under way without the count moving is a stalled connection.
    struct WriteProgress {
        std::uint64_t packetsWritten = 0;
        bool writing = false;
    };

    virtual ~RtmpPublishClient() = default;

    // Connects to `configuration.rtmpURL` and publishes `configuration.streamKey` as a live stream;
    // the failure's description otherwise. A close() meanwhile ends it with a failure.
    virtual QCoro::Task<std::expected<void, QString>> publish(const StreamConfiguration& configuration) = 0;
    // Ends the publish and the connection, also one still being made; fails only when the end of a
    // published stream could not be written (the connection is closed either way).
    virtual QCoro::Task<std::expected<void, QString>> close() = 0;

    // A program picture stamped on the host clock, for the encoder; dropped when not publishing.
    virtual void appendVideo(platform::SharedTexture picture, std::int64_t hostTimeNanoseconds) = 0;
    // A block of program sound with its own host-clock timing; dropped when not publishing.
    virtual void appendAudio(const audio::AudioSampleBuffer& buffer) = 0;

    // Why the published connection failed (a write the server no longer takes), once it has.
    virtual std::optional<QString> connectionFailure() const = 0;
    // Video frames the sender let go to keep up with the network, over the client's life.
    virtual std::int64_t droppedVideoFrames() const = 0;
    virtual WriteProgress writeProgress() const = 0;
};

} // namespace tessaroy::streaming
