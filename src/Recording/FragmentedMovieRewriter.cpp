/*
 * Reads the fragmented file packet by packet with libavformat and writes the same packets, not
 * encoded again, into a new movie. rewrite() leaves the temporary file and the final swap to
 * movie_copy::writeThroughTemporary and passes it copyInto() as the step that fills the file.
 * copyInto() stays one packet behind the reader in each stream, so that a missing length can be
 * worked out from the packet that follows. The shared progress reaches 1 only after the swap.
 */
#include "Recording/FragmentedMovieRewriter.h"

#include "Recording/MovieStreamCopy.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tessaroy::recording {

namespace {

std::expected<void, RecordingError> copyInto(AVFormatContext& input, const QString& target,
    RecordingContainer container, std::atomic<double>& progress, FragmentedMovieRewriter::Ending ending)
{
    // With false no stream is left out, so the output's stream numbers equal the input's and
    // release() can use one index for both.
    auto opened = movie_copy::openOutput(input, target, container, false);
    if (!opened)
        return std::unexpected(opened.error());
    auto& output = opened->context;
    // avio_size returns a negative code when the size is unknown; at least 1 keeps the division
    // for the progress valid.
    const std::int64_t size = std::max<std::int64_t>(1, avio_size(input.pb));
    // Fragments may store no sample lengths; without them the rewritten edit list would end each
    // track a frame early. Each packet is held until the next of its stream gives its length.
    struct Held {
        AVPacket* packet = nullptr;
        std::int64_t lastDuration = 0;
    };
    std::vector<Held> held(input.nb_streams);
    const auto release = [&](Held& slot) {
        if (!slot.packet)
            return 0;
        // Matters only for a stream's last packet, which has no successor: with decode times 0, 20
        // and 40 the first two get 20 by subtraction and the third borrows that 20.
        if (slot.packet->duration <= 0)
            slot.packet->duration = slot.lastDuration;
        AVStream* from = input.streams[slot.packet->stream_index];
        AVStream* to = output->streams[slot.packet->stream_index];
        av_packet_rescale_ts(slot.packet, from->time_base, to->time_base);
        slot.packet->pos = -1;
        const int written = av_interleaved_write_frame(output.get(), slot.packet);
        av_packet_free(&slot.packet);
        return written;
    };
    int read = 0;
    int written = 0;
    std::int64_t packets = 0;
    for (;;) {
        AVPacket* packet = av_packet_alloc();
        // A failed allocation leaves `read` at its earlier value, which is not negative, so the
        // check after the loop sees a failure and not the end of the file.
        if (!packet || (read = av_read_frame(&input, packet)) < 0) {
            av_packet_free(&packet);
            break;
        }
        // A stream that appeared after the header was read has no output stream; a packet cut short
        // by the end of a torn file would not decode.
        if (packet->stream_index < 0 || std::size_t(packet->stream_index) >= held.size()
            || (packet->flags & AV_PKT_FLAG_CORRUPT) != 0) {
            av_packet_free(&packet);
            continue;
        }
        Held& slot = held[std::size_t(packet->stream_index)];
        if (slot.packet && slot.packet->duration <= 0 && packet->dts != AV_NOPTS_VALUE
            && slot.packet->dts != AV_NOPTS_VALUE)
            slot.packet->duration = packet->dts - slot.packet->dts;
        if (slot.packet)
            slot.lastDuration = slot.packet->duration;
        if ((written = release(slot)) < 0) {
            av_packet_free(&packet);
            break;
        }
        slot.packet = packet;
        ++packets;
        progress = std::min(0.99, double(avio_tell(input.pb)) / double(size));
    }
    // Runs after a failed write too, because release() also frees the held packets; the first
    // error is the one kept.
    for (Held& slot : held) {
        const int last = release(slot);
        written = written < 0 ? written : last;
    }
    // In an interrupted file a read error of any kind counts as the end. A copy without a single
    // packet still fails, so an empty movie never replaces the original.
    const bool tornTail = ending == FragmentedMovieRewriter::Ending::interrupted && read < 0;
    if (written < 0 || (read != AVERROR_EOF && !tornTail) || packets == 0)
        return std::unexpected(
            written == AVERROR(ENOSPC) ? RecordingError::diskFull : RecordingError::finalizeFailed);
    if (av_write_trailer(output.get()) < 0 || output->pb->error < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    return {};
}

} // namespace

QString FragmentedMovieRewriter::temporaryPath(const QString& path)
{
    const QFileInfo file(path);
    // "/a/take.1.mov" gives "/a/.take.1.finishing.mov". The name is fixed for each path, so two
    // rewrites of one file must not run at once.
    return file.dir().filePath(
        QStringLiteral(".") + file.completeBaseName() + QStringLiteral(".finishing.") + file.suffix());
}

std::expected<void, RecordingError> FragmentedMovieRewriter::rewrite(
    const QString& path, RecordingContainer container, std::atomic<double>& progress, Ending ending)
{
    progress = 0.0;
    auto copied = movie_copy::writeThroughTemporary(path, [&](const QString& temporary) {
        // Opened inside the step, the input is closed again before the original is replaced.
        auto input = movie_copy::openInput(path);
        if (!input)
            return std::expected<void, RecordingError>(std::unexpected(input.error()));
        return copyInto(**input, temporary, container, progress, ending);
    });
    if (!copied)
        return copied;
    progress = 1.0;
    return {};
}

} // namespace tessaroy::recording
