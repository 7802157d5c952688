// An open media file: the demuxer and the chosen video and audio streams. Owned by one reading thread
// (a player's demux thread or a decoder's pass); not thread-safe. Only local regular files are opened
// (MediaFileInput): a pipe or a device is refused with notARegularFile, and the protocol list is
// limited to "file", so a crafted file cannot make the demuxer open other resources.
#pragma once

#include "Platform/Media/MediaError.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

extern "C" {
struct AVFormatContext;
struct AVPacket;
struct AVStream;
}

namespace tessaroy::platform {

class MediaFileInput;

class MediaContainer {
public:
    static std::expected<std::unique_ptr<MediaContainer>, MediaError> open(const std::string& path);
    ~MediaContainer();
    MediaContainer(const MediaContainer&) = delete;
    MediaContainer& operator=(const MediaContainer&) = delete;

    const std::string& path() const { return path_; }
    // -1 when the file has no such stream.
    int videoStreamIndex() const { return videoStream_; }
    int audioStreamIndex() const { return audioStream_; }
    const AVStream* stream(int index) const;

    // Frames per second of the video stream; 0 when unknown.
    double nominalFrameRate() const;
    // -1 when unknown.
    std::int64_t durationNanoseconds() const;
    // Presentation time of the first sample; 0 when unknown.
    std::int64_t startNanoseconds() const;
    // Clockwise turn that shows the video upright (the display matrix phones write): 0, 90, 180 or 270.
    int rotationDegrees() const;
    // Width over height of one sample of the video; 1 when unknown.
    double sampleAspectRatio() const;

    // The next packet; false at the end of the file.
    std::expected<bool, MediaError> readPacket(AVPacket* packet);
    // To the key frame at or before the time; decoders must be flushed afterwards.
    bool seek(std::int64_t nanoseconds);

    static std::int64_t toNanoseconds(std::int64_t timestamp, const AVStream* stream);

private:
    MediaContainer() = default;

    std::string path_;
    // Outlives the demuxer, which the destructor closes first.
    std::unique_ptr<MediaFileInput> input_;
    AVFormatContext* format_ = nullptr;
    int videoStream_ = -1;
    int audioStream_ = -1;
};

} // namespace tessaroy::platform
