#include "Recording/FragmentedMovieRewriter.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tessaroy::recording {

namespace {

struct InputClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

struct OutputFree {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

std::expected<void, RecordingError> copyInto(
    AVFormatContext& input, const QString& target, RecordingContainer container, std::atomic<double>& progress)
{
    const QByteArray targetPath = target.toUtf8();
    AVFormatContext* rawOutput = nullptr;
    const char* muxer = container == RecordingContainer::mp4 ? "mp4" : "mov";
    if (avformat_alloc_output_context2(&rawOutput, nullptr, muxer, targetPath.constData()) < 0 || !rawOutput)
        return std::unexpected(RecordingError::finalizeFailed);
    std::unique_ptr<AVFormatContext, OutputFree> output(rawOutput);
    for (unsigned index = 0; index < input.nb_streams; ++index) {
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, input.streams[index]->codecpar) < 0)
            return std::unexpected(RecordingError::finalizeFailed);
        stream->codecpar->codec_tag = 0;
        stream->time_base = input.streams[index]->time_base;
    }
    if (const int opened = avio_open(&output->pb, targetPath.constData(), AVIO_FLAG_WRITE); opened < 0)
        return std::unexpected(opened == AVERROR(ENOSPC) ? RecordingError::diskFull : RecordingError::finalizeFailed);
    AVDictionary* options = nullptr;
    if (container == RecordingContainer::mp4)
        av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(output.get(), &options);
    av_dict_free(&options);
    if (header < 0)
        return std::unexpected(RecordingError::finalizeFailed);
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
    for (;;) {
        AVPacket* packet = av_packet_alloc();
        if (!packet || (read = av_read_frame(&input, packet)) < 0) {
            av_packet_free(&packet);
            break;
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
        progress = std::min(0.99, double(avio_tell(input.pb)) / double(size));
    }
    for (Held& slot : held) {
        const int last = release(slot);
        written = written < 0 ? written : last;
    }
    if (written < 0 || read != AVERROR_EOF)
        return std::unexpected(written == AVERROR(ENOSPC) ? RecordingError::diskFull : RecordingError::finalizeFailed);
    if (av_write_trailer(output.get()) < 0 || output->pb->error < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    return {};
}

} // namespace

QString FragmentedMovieRewriter::temporaryPath(const QString& path)
{
    const QFileInfo file(path);
    return file.dir().filePath(QStringLiteral(".") + file.completeBaseName() + QStringLiteral(".finishing.")
        + file.suffix());
}

std::expected<void, RecordingError> FragmentedMovieRewriter::rewrite(
    const QString& path, RecordingContainer container, std::atomic<double>& progress)
{
    progress = 0.0;
    const QByteArray sourcePath = path.toUtf8();
    AVFormatContext* rawInput = nullptr;
    if (avformat_open_input(&rawInput, sourcePath.constData(), nullptr, nullptr) < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    std::unique_ptr<AVFormatContext, InputClose> input(rawInput);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    const QString temporary = temporaryPath(path);
    auto copied = copyInto(*input, temporary, container, progress);
    input.reset();
    const QByteArray temporaryBytes = temporary.toUtf8();
    if (!copied) {
        std::remove(temporaryBytes.constData());
        return copied;
    }
    // rename() replaces the original in one step: a reader sees the old file or the new one.
    if (std::rename(temporaryBytes.constData(), sourcePath.constData()) != 0) {
        std::remove(temporaryBytes.constData());
        return std::unexpected(RecordingError::finalizeFailed);
    }
    progress = 1.0;
    return {};
}

} // namespace tessaroy::recording
