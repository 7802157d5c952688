/*
 * Opens a local file for FFmpeg's demuxer and answers questions about its streams. open builds the
 * object step by step: the byte source first, then the demuxer reading through it, then the choice
 * of at most one video and one audio stream, with the others discarded. Packets then come from
 * readPacket in file order, and seek moves that shared position. The getters read what the demuxer
 * found while opening and convert its time units to nanoseconds.
 */
#include "Platform/Media/MediaContainer.h"

#include "Platform/Media/MediaFileInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
}

#include <cmath>

namespace tessaroy::platform {

namespace {

constexpr AVRational nanosecondBase {1, 1'000'000'000};

} // namespace

std::expected<std::unique_ptr<MediaContainer>, MediaError> MediaContainer::open(const std::string& path)
{
    // Anything that looks like a URL is refused before a file is opened, including a local name
    // that happens to contain "://".
    if (path.empty() || path.find("://") != std::string::npos)
        return std::unexpected(MediaError::notALocalFile);
    auto input = MediaFileInput::open(path);
    if (!input)
        return std::unexpected(input.error());
    std::unique_ptr<MediaContainer> container(new MediaContainer);
    container->path_ = path;
    container->input_ = std::move(*input);
    container->format_ = avformat_alloc_context();
    if (!container->format_)
        return std::unexpected(MediaError::openFailed);
    // Set before avformat_open_input, which then reads through these callbacks instead of opening
    // the path itself. Closing the demuxer does not free a context supplied this way; input_ does.
    container->format_->pb = container->input_->context();

    // The path still names the file, for the demuxers that go by its extension.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&container->format_, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        // On failure avformat_open_input has already freed the context, so the destructor must not
        // close it again.
        container->format_ = nullptr;
        return std::unexpected(MediaError::openFailed);
    }
    if (avformat_find_stream_info(container->format_, nullptr) < 0)
        return std::unexpected(MediaError::openFailed);

    // Without a matching stream this returns a negative error code, which is turned into -1 below.
    container->videoStream_ = av_find_best_stream(container->format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    container->audioStream_ = av_find_best_stream(container->format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // An attached picture is cover art, so a song with a cover counts as having no video. Deciding
    // this before the discard loop drops the cover's packets too.
    if (container->videoStream_ >= 0
        && (container->format_->streams[container->videoStream_]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        container->videoStream_ = -1;
    if (container->videoStream_ < 0)
        container->videoStream_ = -1;
    if (container->audioStream_ < 0)
        container->audioStream_ = -1;
    if (container->videoStream_ < 0 && container->audioStream_ < 0)
        return std::unexpected(MediaError::openFailed);
    for (unsigned i = 0; i < container->format_->nb_streams; ++i) {
        const int index = int(i);
        if (index != container->videoStream_ && index != container->audioStream_)
            container->format_->streams[i]->discard = AVDISCARD_ALL;
    }
    return container;
}

MediaContainer::~MediaContainer()
{
    if (format_)
        avformat_close_input(&format_);
}

const AVStream* MediaContainer::stream(int index) const
{
    // Also catches the -1 of a missing stream, which the video getters below rely on to return
    // their defaults.
    if (index < 0 || unsigned(index) >= format_->nb_streams)
        return nullptr;
    return format_->streams[index];
}

double MediaContainer::nominalFrameRate() const
{
    const AVStream* video = stream(videoStream_);
    if (!video)
        return 0;
    // The measured average comes first; r_frame_rate is the demuxer's guess and serves only when
    // there is no average.
    AVRational rate = video->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = video->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    return av_q2d(rate);
}

std::int64_t MediaContainer::durationNanoseconds() const
{
    if (format_->duration == AV_NOPTS_VALUE || format_->duration < 0)
        return -1;
    // The demuxer counts in microseconds here: 1,500,000 becomes 1,500,000,000 ns.
    return av_rescale_q(format_->duration, AV_TIME_BASE_Q, nanosecondBase);
}

std::int64_t MediaContainer::startNanoseconds() const
{
    if (format_->start_time == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(format_->start_time, AV_TIME_BASE_Q, nanosecondBase);
}

int MediaContainer::rotationDegrees() const
{
    const AVStream* video = stream(videoStream_);
    if (!video)
        return 0;
    const auto* matrix = reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix)
        return 0;
    // The matrix turns counter-clockwise; showing upright needs the opposite turn, to the nearest quarter.
    const double counterClockwise = av_display_rotation_get(matrix);
    // A degenerate matrix gives NaN, which lround cannot turn into a meaningful number.
    if (!std::isfinite(counterClockwise))
        return 0;
    const long quarters = std::lround(-counterClockwise / 90.0);
    // The remainder of a negative number is negative in C++, hence the added 4. A matrix angle of
    // 90 gives quarters = -1, then 3, so 270; an angle of -90 gives 90.
    return int(((quarters % 4) + 4) % 4) * 90;
}

double MediaContainer::sampleAspectRatio() const
{
    const AVStream* video = stream(videoStream_);
    if (!video)
        return 1;
    const AVRational ratio = av_guess_sample_aspect_ratio(format_, const_cast<AVStream*>(video), nullptr);
    return ratio.num > 0 && ratio.den > 0 ? av_q2d(ratio) : 1.0;
}

std::expected<bool, MediaError> MediaContainer::readPacket(AVPacket* packet)
{
    const int result = av_read_frame(format_, packet);
    if (result == AVERROR_EOF)
        return false;
    if (result < 0) {
        // A damaged tail reads as an I/O error at the very end; treat a read error there as the end.
        if (format_->pb && avio_feof(format_->pb))
            return false;
        return std::unexpected(MediaError::readFailed);
    }
    return true;
}

bool MediaContainer::seek(std::int64_t nanoseconds)
{
    // Stream index -1 below makes both seek calls expect AV_TIME_BASE units, not a stream's own
    // time base.
    const std::int64_t target = av_rescale_q(nanoseconds, nanosecondBase, AV_TIME_BASE_Q);
    // Passing the target as the upper limit too keeps the seek from landing after it. The older
    // call is tried only when the first one fails.
    return avformat_seek_file(format_, -1, INT64_MIN, target, target, AVSEEK_FLAG_BACKWARD) >= 0
        || av_seek_frame(format_, -1, target, AVSEEK_FLAG_BACKWARD) >= 0;
}

std::int64_t MediaContainer::toNanoseconds(std::int64_t timestamp, const AVStream* stream)
{
    return av_rescale_q(timestamp, stream->time_base, nanosecondBase);
}

} // namespace tessaroy::platform
