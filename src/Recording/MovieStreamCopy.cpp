/*
 * Holds the steps shared by the rewriter and the segment exporter: opening a source, setting up a
 * movie with matching streams, and replacing a target only with a finished file. The contexts are
 * owned by smart pointers whose deleters close the files, so early returns release them. A writing
 * step must have closed its output when it returns, because writeThroughTemporary() then flushes
 * the file and renames it.
 */
#include "Recording/MovieStreamCopy.h"

#include "Recording/FragmentedMovieRewriter.h"

#include "Platform/Files/AtomicFileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tessaroy::recording::movie_copy {

void InputClose::operator()(AVFormatContext* context) const
{
    avformat_close_input(&context);
}

void OutputFree::operator()(AVFormatContext* context) const
{
    // avformat_free_context does not close the file. `pb` is still null when openOutput() gives up
    // before avio_open.
    if (context->pb)
        avio_closep(&context->pb);
    avformat_free_context(context);
}

std::expected<Input, RecordingError> openInput(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    AVFormatContext* raw = nullptr;
    // On failure libavformat frees the context itself, so `raw` needs an owner only from here on.
    if (avformat_open_input(&raw, bytes.constData(), nullptr, nullptr) < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    Input input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    return input;
}

std::expected<Output, RecordingError> openOutput(
    AVFormatContext& input, const QString& target, RecordingContainer container, bool picturesAndSoundOnly)
{
    const QByteArray targetPath = target.toUtf8();
    AVFormatContext* raw = nullptr;
    const char* muxer = container == RecordingContainer::mp4 ? "mp4" : "mov";
    if (avformat_alloc_output_context2(&raw, nullptr, muxer, targetPath.constData()) < 0 || !raw)
        return std::unexpected(RecordingError::finalizeFailed);
    // Maps input to output streams, -1 for one left out: data, video, audio becomes -1, 0, 1 when
    // only pictures and sound are wanted.
    Output output {std::unique_ptr<AVFormatContext, OutputFree>(raw), std::vector<int>(input.nb_streams, -1)};
    for (unsigned index = 0; index < input.nb_streams; ++index) {
        const AVCodecParameters* parameters = input.streams[index]->codecpar;
        if (picturesAndSoundOnly && parameters->codec_type != AVMEDIA_TYPE_VIDEO
            && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* stream = avformat_new_stream(output.context.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, parameters) < 0)
            return std::unexpected(RecordingError::finalizeFailed);
        // A tag from the source container may not be valid in the new one; 0 lets the muxer
        // choose.
        stream->codecpar->codec_tag = 0;
        // Only a hint: writing the header may change it, so callers rescale to the output stream's
        // time base afterwards.
        stream->time_base = input.streams[index]->time_base;
        output.streamIndex[index] = stream->index;
    }
    if (output.context->nb_streams == 0)
        return std::unexpected(RecordingError::finalizeFailed);
    if (const int opened = avio_open(&output.context->pb, targetPath.constData(), AVIO_FLAG_WRITE);
        opened < 0)
        return std::unexpected(
            opened == AVERROR(ENOSPC) ? RecordingError::diskFull : RecordingError::cannotCreateFile);
    AVDictionary* options = nullptr;
    // Moves the index to the front in a second pass when the trailer is written; a mov keeps it at
    // the end.
    if (container == RecordingContainer::mp4)
        av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(output.context.get(), &options);
    // The header call leaves the options it did not use in the dictionary, which has to be freed
    // on success and failure alike.
    av_dict_free(&options);
    if (header < 0)
        return std::unexpected(RecordingError::finalizeFailed);
    return output;
}

std::expected<void, RecordingError> writeThroughTemporary(
    const QString& target, const std::function<std::expected<void, RecordingError>(const QString&)>& write)
{
    const QString temporary = FragmentedMovieRewriter::temporaryPath(target);
    const QByteArray temporaryBytes = temporary.toUtf8();
    if (auto written = write(temporary); !written) {
        // The step may have failed before creating the file; removing nothing does no harm.
        std::remove(temporaryBytes.constData());
        return written;
    }
    // On the disk before it takes the target's name, so a crash leaves the old file or the whole new one.
    const int fd = ::open(temporaryBytes.constData(), O_RDONLY | O_CLOEXEC);
    // fsync works on the file, not on the descriptor that wrote it, so a new read-only one is
    // enough.
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced) {
        std::remove(temporaryBytes.constData());
        return std::unexpected(RecordingError::finalizeFailed);
    }
    if (!platform::replaceWithTemporaryFile(temporary, target))
        return std::unexpected(RecordingError::finalizeFailed);
    return {};
}

} // namespace tessaroy::recording::movie_copy
