// The bytes of a local media file for the demuxer. Only a regular file is taken, and the check is
// made on the descriptor that is then read, so the file checked is the file read: a named pipe
// would hold the reading thread until something wrote to it, and a device may never end. Owned by
// the MediaContainer that reads it; one thread at a time.
#pragma once

#include "Platform/Media/MediaError.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

extern "C" {
struct AVIOContext;
}

namespace tessaroy::platform {

class MediaFileInput {
public:
    // openFailed when there is nothing to open at the path, notARegularFile for a pipe, a device,
    // a socket or a folder.
    static std::expected<std::unique_ptr<MediaFileInput>, MediaError> open(const std::string& path);
    // The same check for a reader of its own: a descriptor of the regular file, opened for reading,
    // which the caller closes.
    static std::expected<int, MediaError> openRegularFile(const std::string& path);
    ~MediaFileInput();
    MediaFileInput(const MediaFileInput&) = delete;
    MediaFileInput& operator=(const MediaFileInput&) = delete;

    // For AVFormatContext::pb; lives as long as this input.
    AVIOContext* context() const { return context_; }

private:
    explicit MediaFileInput(int descriptor);

    static int read(void* input, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* input, std::int64_t offset, int whence);

    int descriptor_;
    AVIOContext* context_ = nullptr;
};

} // namespace tessaroy::platform
