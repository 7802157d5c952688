// One movie file being written: H.264 pictures and AAC sound in a mov or mp4 file, kept in fragmented
// form while it grows (an empty header, then one fragment per keyframe, flushed as it is written), so
// a process that dies leaves a file that plays to its last fragment. `finish()` ends the encoders and
// closes the file; the fragmented file is turned into the ordinary form afterwards
// (`FragmentedMovieRewriter`). Where sound lags the pictures by more than `soundLagAllowance`
// (no microphone, a source that stalled) the gap is filled with silence. Owned and used by the
// recorder's writer thread only.
#pragma once

#include "Recording/RecorderConfiguration.h"
#include "Recording/RecordingError.h"

#include "Platform/Gfx/Texture.h"
#include "Platform/Media/AacEncoder.h"
#include "Platform/Media/H264Encoder.h"

#include <QString>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>

extern "C" {
struct AVFormatContext;
struct AVStream;
}

namespace tessaroy::recording {

class MovieWriter {
public:
    static constexpr std::int64_t soundLagAllowanceNanoseconds = 500'000'000;

    struct Settings {
        QString path;
        RecordingContainer container = RecordingContainer::mov;
        // The picture size of the whole file (the first picture's); other sizes are fitted into it.
        int width = 0;
        int height = 0;
        VideoConfig video;
        AudioConfig audio;
    };

    static std::expected<std::unique_ptr<MovieWriter>, RecordingError> create(const Settings& settings);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Times are nanoseconds from the file's start (the first picture). False, and nothing written, for a
    // picture too close to the one before to have a later time in the file.
    std::expected<bool, RecordingError> writePicture(
        const platform::Texture& picture, std::int64_t nanoseconds);
    // The last picture written again, from the encoder's own copy.
    std::expected<bool, RecordingError> repeatPicture(std::int64_t nanoseconds);
    std::expected<void, RecordingError> writeSound(
        std::span<const float> interleaved, double sampleRate, int channels, std::int64_t nanoseconds);
    // Writes out the packets waiting to be interleaved and the open fragment, so the file on disk plays
    // to the newest packet the encoders gave; writing goes on afterwards.
    std::expected<void, RecordingError> flushFragment();
    // The packets the encoders still hold, then the file's end; nothing may be written afterwards.
    std::expected<void, RecordingError> finish();

    std::int64_t bytesWritten() const;
    // Ticks at the file's own rate from its first picture written into it to its last, and on to
    // `throughNanoseconds` when that is later, that have no picture in the file: what a reader of the
    // file finds missing. Pictures still inside the encoder are not counted either way.
    std::uint64_t ticksWithoutPicture(std::optional<std::int64_t> throughNanoseconds = std::nullopt) const;
    int width() const { return settings_.width; }
    int height() const { return settings_.height; }

private:
    explicit MovieWriter(const Settings& settings);
    std::expected<void, RecordingError> open();
    std::expected<bool, RecordingError> writeEncodedPicture(
        const std::expected<void, platform::EncoderError>& encoded, platform::EncodedPackets& packets,
        std::int64_t nanoseconds);
    // Silence up to `nanoseconds` where no sound came, so the sound track runs with the pictures
    // even without a microphone.
    std::expected<void, RecordingError> fillSilenceUntil(std::int64_t nanoseconds);
    std::expected<void, RecordingError> writePackets(
        platform::EncodedPackets& packets, AVStream* stream, AVRational encoderTimeBase);
    void close();

    Settings settings_;
    std::unique_ptr<platform::H264Encoder> video_;
    std::unique_ptr<platform::AacEncoder> sound_;
    AVFormatContext* format_ = nullptr;
    AVStream* videoStream_ = nullptr;
    AVStream* soundStream_ = nullptr;
    std::int64_t picturesEnd_ = 0; // nanoseconds
    // The pictures written into the file, and the first and last of their times (nanoseconds).
    std::uint64_t picturesInFile_ = 0;
    std::int64_t firstPictureInFile_ = 0;
    std::int64_t lastPictureInFile_ = 0;
};

} // namespace tessaroy::recording
