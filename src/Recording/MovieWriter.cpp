/*
 * Encodes pictures and sound and interleaves their packets into one growing file. create() hands
 * out a writer only when open() has made both encoders and written the file header. Each picture
 * goes through its encoder to writePackets() and then pulls the silence along behind it, so the
 * picture times drive both tracks. finish() drains both encoders before the trailer is written,
 * and close() may run twice, because the destructor calls it after finish() too.
 */
#include "Recording/MovieWriter.h"

#include "Platform/Log/Console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace tessaroy::recording {

namespace {

// Logs the encoder's own reason here, since the caller gets just one general code back.
RecordingError encoderFailed(const char* what, platform::EncoderError error)
{
    platform::console(
        QStringLiteral("🎬 MovieWriter: %1 encoder: %2")
            .arg(QString::fromLatin1(what), QString::fromUtf8(platform::encoderErrorText(error).data())));
    return RecordingError::encoderFailed;
}

// `code` is a negative libav error, as AVERROR() makes it from errno. A used-up quota counts as a
// full disk.
RecordingError writeError(int code)
{
    return code == AVERROR(ENOSPC) || code == AVERROR(EDQUOT) ? RecordingError::diskFull
                                                              : RecordingError::writeFailed;
}

// The stream may encode the same program beside the recording.
constexpr int encodersSideBySide = 2;

// At least one keyframe, and so one fragment, every two seconds of pictures.
int keyframeInterval(double fps)
{
    // Rounding down keeps the gap within two seconds at ordinary rates: 29.97 fps gives 59 frames.
    // A rate of 0 is raised to 0.5 and gives 1, a keyframe for each picture.
    return std::max(1, int(std::floor(std::max(fps, 0.5) * 2.0)));
}

} // namespace

std::expected<std::unique_ptr<MovieWriter>, RecordingError> MovieWriter::create(const Settings& settings)
{
    // If open() fails half way, the unique_ptr destroys the writer, and its destructor closes
    // whatever was opened.
    std::unique_ptr<MovieWriter> writer(new MovieWriter(settings));
    if (auto opened = writer->open(); !opened)
        return std::unexpected(opened.error());
    return writer;
}

MovieWriter::MovieWriter(const Settings& settings)
    : settings_(settings)
{
    // x264 takes even sizes only; the odd line or column is lost to the fit.
    settings_.width = std::max(2, settings.width & ~1);
    // Clearing the lowest bit rounds 1081 down to 1080; a size of 1 would become 0 and is raised
    // to 2.
    settings_.height = std::max(2, settings.height & ~1);
}

MovieWriter::~MovieWriter()
{
    close();
}

std::expected<void, RecordingError> MovieWriter::open()
{
    platform::H264EncoderOptions pictureOptions;
    pictureOptions.width = settings_.width;
    pictureOptions.height = settings_.height;
    pictureOptions.framesPerSecond = settings_.video.fps;
    pictureOptions.bitrate = settings_.video.bitrate;
    pictureOptions.keyframeIntervalFrames = keyframeInterval(settings_.video.fps);
    pictureOptions.maxBFrames = settings_.video.allowFrameReordering ? 2 : 0;
    // The load is given in pixels per second, 103,680,000 for 1920x1080 at 50 fps. The cast makes
    // the whole product a double, so it cannot overflow an int.
    pictureOptions.threads = platform::H264EncoderOptions::frameThreadsFor(
        double(settings_.width) * settings_.height * settings_.video.fps, encodersSideBySide);
    auto video = platform::H264Encoder::make(pictureOptions);
    auto sound = platform::AacEncoder::make(
        {int(settings_.audio.sampleRate), int(settings_.audio.channels), settings_.audio.bitrate, true});
    // Both encoders exist before the file is touched, so a failure here leaves nothing on disk.
    if (!video || !sound)
        return std::unexpected(RecordingError::encoderFailed);
    video_ = std::move(*video);
    sound_ = std::move(*sound);

    const QByteArray path = settings_.path.toUtf8();
    const char* muxer = settings_.container == RecordingContainer::mp4 ? "mp4" : "mov";
    // The container is named outright, so the path's extension does not decide it. This makes the
    // context in memory; avio_open() below creates the file.
    if (avformat_alloc_output_context2(&format_, nullptr, muxer, path.constData()) < 0 || !format_)
        return std::unexpected(RecordingError::cannotCreateFile);
    videoStream_ = avformat_new_stream(format_, nullptr);
    soundStream_ = avformat_new_stream(format_, nullptr);
    if (!videoStream_
        || avcodec_parameters_from_context(videoStream_->codecpar, &video_->codecContext()) < 0) {
        platform::console("🎬 ProgramRecorder: cannot add video input to writer");
        return std::unexpected(RecordingError::encoderFailed);
    }
    if (!soundStream_ || avcodec_parameters_from_context(soundStream_->codecpar, &sound_->codecContext()) < 0)
        return std::unexpected(RecordingError::encoderFailed);
    // The sound's packets already begin after the encoder's priming delay.
    soundStream_->codecpar->initial_padding = 0;
    // These time bases are requests. The muxer may choose others while it writes the header, which
    // is why writePackets() converts to the stream's value.
    videoStream_->time_base = video_->timeBase();
    videoStream_->avg_frame_rate = video_->codecContext().framerate;
    soundStream_->time_base = sound_->timeBase();
    if (const int opened = avio_open(&format_->pb, path.constData(), AVIO_FLAG_WRITE); opened < 0)
        return std::unexpected(
            opened == AVERROR(ENOSPC) ? RecordingError::diskFull : RecordingError::cannotCreateFile);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
    // Every packet reaches the file at once, so a killed process loses at most the open fragment.
    av_dict_set(&options, "flush_packets", "1", 0);
    // Without sound the pictures still go out within a second.
    av_dict_set(&options, "max_interleave_delta", "1000000", 0);
    const int header = avformat_write_header(format_, &options);
    // avformat_write_header() leaves the options it did not use in the dictionary, so it is freed
    // before the result is looked at, on both paths.
    av_dict_free(&options);
    if (header < 0)
        return std::unexpected(writeError(header));
    return {};
}

std::expected<bool, RecordingError> MovieWriter::writePicture(
    const platform::Texture& picture, std::int64_t nanoseconds)
{
    platform::EncodedPackets packets;
    auto encoded = video_->encode(picture, nanoseconds, packets);
    return writeEncodedPicture(encoded, packets, nanoseconds);
}

std::expected<bool, RecordingError> MovieWriter::repeatPicture(std::int64_t nanoseconds)
{
    platform::EncodedPackets packets;
    auto encoded = video_->repeat(nanoseconds, packets);
    return writeEncodedPicture(encoded, packets, nanoseconds);
}

std::expected<bool, RecordingError> MovieWriter::writeEncodedPicture(
    const std::expected<void, platform::EncoderError>& encoded, platform::EncodedPackets& packets,
    std::int64_t nanoseconds)
{
    // A time that does not increase is an answer and not a failure: false lets the caller drop the
    // picture and go on.
    if (!encoded)
        return encoded.error() == platform::EncoderError::timeNotIncreasing
            ? std::expected<bool, RecordingError>(false)
            : std::unexpected(encoderFailed("picture", encoded.error()));
    if (auto written = writePackets(packets, videoStream_, video_->timeBase()); !written)
        return std::unexpected(written.error());
    // One picture length past its start, 40,000,000 ns at 25 fps; finish() fills the sound up to
    // this point.
    picturesEnd_ = nanoseconds + std::int64_t(1e9 / std::max(settings_.video.fps, 1.0));
    // A picture at 2.0 s asks for silence up to 1.5 s, which leaves late sound half a second to
    // arrive before its place is taken.
    if (auto filled = fillSilenceUntil(nanoseconds - soundLagAllowanceNanoseconds); !filled)
        return std::unexpected(filled.error());
    return true;
}

std::expected<void, RecordingError> MovieWriter::fillSilenceUntil(std::int64_t nanoseconds)
{
    platform::EncodedPackets packets;
    if (auto encoded = sound_->encodeSilenceUntil(nanoseconds, packets); !encoded)
        return std::unexpected(encoderFailed("sound", encoded.error()));
    return writePackets(packets, soundStream_, sound_->timeBase());
}

std::expected<void, RecordingError> MovieWriter::writeSound(
    std::span<const float> interleaved, double sampleRate, int channels, std::int64_t nanoseconds)
{
    platform::EncodedPackets packets;
    if (auto encoded = sound_->encode(interleaved, sampleRate, channels, nanoseconds, packets); !encoded)
        return std::unexpected(encoderFailed("sound", encoded.error()));
    return writePackets(packets, soundStream_, sound_->timeBase());
}

std::expected<void, RecordingError> MovieWriter::writePackets(
    platform::EncodedPackets& packets, AVStream* stream, AVRational encoderTimeBase)
{
    for (platform::EncodedPacket& packet : packets) {
        // Taken before the rescale, so the time is not rounded to the stream's time base, and
        // before the write, which takes over the packet's data and leaves it blank.
        const std::int64_t nanoseconds = av_rescale_q(packet->pts, encoderTimeBase, {1, 1'000'000'000});
        av_packet_rescale_ts(packet.get(), encoderTimeBase, stream->time_base);
        packet->stream_index = stream->index;
        if (const int written = av_interleaved_write_frame(format_, packet.get()); written < 0)
            return std::unexpected(writeError(written));
        if (stream != videoStream_)
            continue;
        // With frame reordering, packets come in decoding order, so the newest packet need not
        // hold the latest picture; minimum and maximum find the true ends. The first picture sets
        // both, since their initial zero is no real time.
        firstPictureInFile_ = picturesInFile_ == 0 ? nanoseconds : std::min(firstPictureInFile_, nanoseconds);
        lastPictureInFile_ = picturesInFile_ == 0 ? nanoseconds : std::max(lastPictureInFile_, nanoseconds);
        ++picturesInFile_;
    }
    return {};
}

std::expected<void, RecordingError> MovieWriter::flushFragment()
{
    // The order matters: packets held for interleaving go to the muxer first, then the muxer ends
    // its open fragment, then the buffered bytes leave for the file.
    if (const int interleaved = av_interleaved_write_frame(format_, nullptr); interleaved < 0)
        return std::unexpected(writeError(interleaved));
    if (const int fragment = av_write_frame(format_, nullptr); fragment < 0)
        return std::unexpected(writeError(fragment));
    avio_flush(format_->pb);
    return {};
}

std::expected<void, RecordingError> MovieWriter::finish()
{
    // No lag allowance here: the sound is brought up to the end of the last picture, and this must
    // happen before the sound encoder is finished.
    if (auto filled = fillSilenceUntil(picturesEnd_); !filled)
        return filled;
    platform::EncodedPackets pictures;
    platform::EncodedPackets sound;
    if (!video_->finish(pictures) || !sound_->finish(sound))
        return std::unexpected(RecordingError::encoderFailed);
    if (auto written = writePackets(pictures, videoStream_, video_->timeBase()); !written)
        return written;
    if (auto written = writePackets(sound, soundStream_, sound_->timeBase()); !written)
        return written;
    const int trailer = av_write_trailer(format_);
    // Read before close(), which frees `pb`; otherwise a write error kept there would be lost when
    // the trailer reports success.
    const int flushed = format_->pb ? format_->pb->error : 0;
    close();
    if (trailer < 0 || flushed < 0)
        return std::unexpected(writeError(trailer < 0 ? trailer : flushed));
    return {};
}

std::int64_t MovieWriter::bytesWritten() const
{
    return format_ && format_->pb ? avio_tell(format_->pb) : 0;
}

std::uint64_t MovieWriter::ticksWithoutPicture(std::optional<std::int64_t> throughNanoseconds) const
{
    // Uses the encoder's rate and the counters, not the file, so it can still be asked after
    // finish().
    const AVRational rate = video_->codecContext().framerate;
    if (picturesInFile_ == 0 || rate.num <= 0 || rate.den <= 0)
        return 0;
    const double tickNanoseconds = 1e9 * double(rate.den) / double(rate.num);
    const std::int64_t end = std::max(lastPictureInFile_, throughNanoseconds.value_or(lastPictureInFile_));
    // Both ends count, hence the one added. At 25 fps, pictures from 0 to 400 ms span 11 ticks, so
    // 9 pictures leave 2 missing; with `throughNanoseconds` at 480 ms it is 13 ticks and 4
    // missing.
    const auto ticks = std::uint64_t(std::llround(double(end - firstPictureInFile_) / tickNanoseconds)) + 1;
    return ticks > picturesInFile_ ? ticks - picturesInFile_ : 0;
}

void MovieWriter::close()
{
    if (!format_)
        return;
    // Freeing the context does not close the file, so the file goes first.
    if (format_->pb)
        avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
}

} // namespace tessaroy::recording
