/*
 * Cuts a time range out of a media file by copying its packets and shifting their times so that
 * the range starts at zero. exportSegment() checks the range and runs copyRange() on a temporary
 * file through movie_copy::writeThroughTemporary. copyRange() seeks back to a keyframe, then
 * filters, shifts and rescales each packet before it is written.
 */
#include "Recording/MediaSegmentExporter.h"

#include "Recording/MovieStreamCopy.h"

#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace tessaroy::recording {

namespace {

std::expected<void, RecordingError> copyRange(AVFormatContext& input, double startSeconds, double endSeconds,
    const QString& target, RecordingContainer container)
{
    auto opened = movie_copy::openOutput(input, target, container, true);
    if (!opened)
        return std::unexpected(opened.error());
    auto& output = opened->context;
    const std::vector<int>& outputIndex = opened->streamIndex;
    const std::int64_t start = std::int64_t(startSeconds * AV_TIME_BASE);
    // Stream -1 means that `start` is in AV_TIME_BASE units, microseconds. The backward flag lands
    // at or before the start; a later landing would lose pictures of the range.
    if (av_seek_frame(&input, -1, start, AVSEEK_FLAG_BACKWARD) < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    AVPacket* packet = av_packet_alloc();
    int written = 0;
    while (packet && av_read_frame(&input, packet) >= 0) {
        // A stream that appeared after the header was read has no output stream.
        const bool known = packet->stream_index >= 0 && std::size_t(packet->stream_index) < outputIndex.size()
            && unsigned(packet->stream_index) < input.nb_streams;
        // -1 also marks streams that openOutput() left out because they are neither pictures nor
        // sound.
        const int to = known ? outputIndex[std::size_t(packet->stream_index)] : -1;
        if (to < 0) {
            av_packet_unref(packet);
            continue;
        }
        const AVStream* from = input.streams[packet->stream_index];
        // The start in this stream's own units, so it must be subtracted before the times are
        // rescaled. For a start of 10 s and a time base of 1/600 it is 6000; a keyframe at 9.5 s
        // moves from 5700 to -300, ahead of zero.
        const std::int64_t offset = av_rescale_q(start, AV_TIME_BASE_Q, from->time_base);
        const bool sound = from->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        const std::int64_t time = packet->pts == AV_NOPTS_VALUE ? packet->dts : packet->pts;
        const double seconds = double(time) * av_q2d(from->time_base);
        // Sound before the start is simply left out; pictures from the keyframe on are needed to decode.
        if (time == AV_NOPTS_VALUE || seconds > endSeconds || (sound && seconds < startSeconds)) {
            av_packet_unref(packet);
            continue;
        }
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts -= offset;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts -= offset;
        packet->stream_index = to;
        packet->pos = -1;
        av_packet_rescale_ts(packet, from->time_base, output->streams[to]->time_base);
        // Takes over the packet's data and leaves the packet blank, so the same one can be used
        // for the next read.
        written = av_interleaved_write_frame(output.get(), packet);
        if (written < 0)
            break;
    }
    av_packet_free(&packet);
    if (written < 0 || av_write_trailer(output.get()) < 0 || output->pb->error < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    return {};
}

} // namespace

std::expected<void, RecordingError> MediaSegmentExporter::exportSegment(const QString& source,
    double startSeconds, double endSeconds, const QString& target, RecordingContainer container)
{
    // Written as a negation so that a NaN in either time is refused as well, as is an empty range
    // such as 5 to 5.
    if (!(endSeconds > startSeconds) || startSeconds < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    return movie_copy::writeThroughTemporary(target, [&](const QString& temporary) {
        auto input = movie_copy::openInput(source);
        if (!input)
            return std::expected<void, RecordingError>(std::unexpected(input.error()));
        return copyRange(**input, startSeconds, endSeconds, temporary, container);
    });
}

} // namespace tessaroy::recording
