// What the recording tests share: synthetic program pictures and sound, a recorder driven to a file,
// and the facts of a movie file as libavformat reads them back.
#pragma once

#include "Recording/ProgramRecorder.h"

#include "Audio/AudioSampleBuffer.h"
#include "Platform/Gfx/Texture.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tessaroy::test {

// A BGRA picture whose top-left quarter carries `shade`, so pictures can be told apart.
platform::SharedTexture programPicture(int width, int height, std::uint8_t shade);
// 1024 frames of a 440 Hz stereo tone at 48 kHz, its first frame at `hostTimeNanoseconds`.
audio::AudioSampleBuffer toneBlock(std::int64_t hostTimeNanoseconds, std::int64_t firstFrame);

// Feeds `frames` pictures at 30 fps from `startNanoseconds` and the sound that goes with them,
// beginning `soundOffsetNanoseconds` later (negative: before the first picture). The picture size
// changes to `laterSize` halfway through when one is given. Returns once the writer has taken them all.
void feedProgram(recording::ProgramRecorder& recorder, int frames, std::int64_t startNanoseconds,
    std::int64_t soundOffsetNanoseconds, int width = 320, int height = 180,
    std::optional<std::pair<int, int>> laterSize = std::nullopt);

// Waits (spinning the main loop) for the stop's outcome.
recording::ProgramRecorder::Outcome stopAndWait(recording::ProgramRecorder& recorder);

struct MovieFacts {
    bool opened = false;
    std::string videoCodec;
    int videoProfile = -1;
    int width = 0;
    int height = 0;
    std::int64_t videoFrames = 0; // decoded
    double videoStart = 0.0; // seconds
    double videoDuration = 0.0;
    double videoRate = 0.0; // pictures a second, as the stream's timing gives it
    std::string audioCodec;
    int sampleRate = 0;
    int channels = 0;
    double audioStart = 0.0;
    double audioDuration = 0.0;
    float audioPeak = 0.0f; // the loudest decoded sample, 0 to 1
    bool fragmented = false;
    int decodeErrors = 0;
    // Packets the demuxer read short: the end of a file cut off mid-write (a full disk).
    int tornPackets = 0;
};
MovieFacts readMovie(const QString& path);

} // namespace tessaroy::test
