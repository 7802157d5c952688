/*
 * Feeds a regular file's bytes to FFmpeg through an AVIOContext with custom callbacks. open checks
 * the file and hands its descriptor to the object, whose address goes to the context, and read and
 * seek get back to the descriptor through that address.
 */
#include "Platform/Media/MediaFileInput.h"

#include "Platform/Files/RegularFile.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstdint>

#include <sys/stat.h>
#include <unistd.h>

namespace tessaroy::platform {

namespace {

constexpr int inputBufferBytes = 64 * 1024;

} // namespace

std::expected<int, MediaError> MediaFileInput::openRegularFile(const std::string& path)
{
    auto file = RegularFile::open(QString::fromStdString(path), LastLink::followed);
    if (!file) {
        return std::unexpected(file.error().kind == FileError::Kind::notARegularFile
                ? MediaError::notARegularFile
                : MediaError::openFailed);
    }
    return std::move(*file).releaseDescriptor();
}

std::expected<std::unique_ptr<MediaFileInput>, MediaError> MediaFileInput::open(const std::string& path)
{
    const auto descriptor = openRegularFile(path);
    if (!descriptor)
        return std::unexpected(descriptor.error());
    // From here the object owns the descriptor, so the early returns below close it through the
    // destructor.
    std::unique_ptr<MediaFileInput> input(new MediaFileInput(*descriptor));
    auto* buffer = static_cast<unsigned char*>(av_malloc(inputBufferBytes));
    if (!buffer)
        return std::unexpected(MediaError::openFailed);
    input->context_ = avio_alloc_context(buffer, inputBufferBytes, 0, input.get(), &read, nullptr, &seek);
    if (!input->context_) {
        // The context takes over the buffer only when it is created; until then it must be freed
        // here.
        av_free(buffer);
        return std::unexpected(MediaError::openFailed);
    }
    return input;
}

MediaFileInput::MediaFileInput(int descriptor)
    : descriptor_(descriptor)
{
}

MediaFileInput::~MediaFileInput()
{
    if (context_) {
        // The demuxer may have replaced the buffer it was given.
        av_freep(&context_->buffer);
        // Frees only the context itself, which is why its buffer has to go first.
        avio_context_free(&context_);
    }
    ::close(descriptor_);
}

int MediaFileInput::read(void* input, std::uint8_t* buffer, int size)
{
    const int descriptor = static_cast<MediaFileInput*>(input)->descriptor_;
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, std::size_t(size));
        if (got > 0)
            return int(got);
        // FFmpeg expects the end of the file as AVERROR_EOF, not as a count of zero.
        if (got == 0)
            return AVERROR_EOF;
        // A signal that interrupts the read is no error, so the loop tries again.
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

std::int64_t MediaFileInput::seek(void* input, std::int64_t offset, int whence)
{
    const int descriptor = static_cast<MediaFileInput*>(input)->descriptor_;
    // This request asks for the file's size and must leave the read position where it is.
    if (whence & AVSEEK_SIZE) {
        struct stat info { };
        return ::fstat(descriptor, &info) == 0 ? std::int64_t(info.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag and would make the whence value invalid for lseek.
    const off_t at = ::lseek(descriptor, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : std::int64_t(at);
}

} // namespace tessaroy::platform
