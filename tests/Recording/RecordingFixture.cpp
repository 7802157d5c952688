/*
 * Makes the input for recorder tests and reads the result back. Pictures and tone blocks are
 * computed from their arguments, and `feedProgram` interleaves them on one host timeline, holding
 * back whenever the recorder's video queue grows. `stopAndWait` turns the asynchronous stop into a
 * plain call, after which `readMovie` can open the finished file, decode it and fill a
 * `MovieFacts`. The waits spin the event loop, so code driven by that loop goes on running during
 * them.
 */
#include "Recording/RecordingFixture.h"

#include <QFile>

#include <qcoro/qcorotask.h>

#include "Support/EventLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tessaroy::test {

// The shade is repeated in all three colour bytes, so 0x20 gives the opaque grey 0xff202020, while
// the other three quarters keep one fixed colour. Rows are fetched one by one, which keeps the
// loop independent of how far apart they lie in memory.
platform::SharedTexture programPicture(int width, int height, std::uint8_t shade)
{
    auto texture = platform::Texture::make(
        {width, height, platform::PixelFormat::bgra8Unorm, platform::TextureUsage::shaderRead, "program"});
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>((*texture)->mutableRow(y));
        for (int x = 0; x < width; ++x)
            row[x] = x < width / 2 && y < height / 2 ? 0xff000000u | (shade * 0x010101u) : 0xff204080u;
    }
    return *texture;
}

// The phase comes from the absolute frame number, so blocks whose `firstFrame` values are 1024
// apart join without a jump in the wave. Samples peak at 0.3, and each is stored twice, for left
// and right, giving 2048 floats a block.
audio::AudioSampleBuffer toneBlock(std::int64_t hostTimeNanoseconds, std::int64_t firstFrame)
{
    std::vector<float> samples;
    for (std::int64_t frame = firstFrame; frame < firstFrame + 1024; ++frame) {
        const auto value = float(0.3 * std::sin(2 * M_PI * 440.0 * double(frame) / 48000.0));
        samples.push_back(value);
        samples.push_back(value);
    }
    return *audio::AudioSampleBuffer::fromInterleavedFloats(
        samples, 48000.0, 2, {hostTimeNanoseconds, 1'000'000'000});
}

void feedProgram(recording::ProgramRecorder& recorder, int frames, std::int64_t startNanoseconds,
    std::int64_t soundOffsetNanoseconds, int width, int height, std::optional<std::pair<int, int>> laterSize)
{
    // Whole nanoseconds only: 33'333'333, so 30 pictures span 999'999'990 and not a full second.
    constexpr std::int64_t frameNanoseconds = 1'000'000'000 / 30;
    const std::int64_t end = startNanoseconds + frames * frameNanoseconds;
    std::int64_t soundFrame = 0;
    for (int index = 0; index < frames; ++index) {
        const std::int64_t at = startNanoseconds + index * frameNanoseconds;
        // The sound up to this picture first, as the engine delivers it alongside.
        for (;;) {
            // The time is worked out from the total frame count, not by adding up rounded block
            // lengths, so errors do not pile up. Block one falls at 21'333'333 and block three at
            // exactly 64'000'000 after the sound's start.
            const std::int64_t soundAt
                = startNanoseconds + soundOffsetNanoseconds + soundFrame * 1'000'000'000 / 48000;
            if (soundAt > at || soundAt >= end)
                break;
            recorder.appendAudioSampleBuffer(toneBlock(soundAt, soundFrame));
            soundFrame += 1024;
        }
        // With 30 pictures the new size starts at index 15; an odd count such as 5 switches at
        // index 2.
        const bool later = laterSize && index >= frames / 2;
        recorder.appendVideoPixelBuffer(programPicture(later ? laterSize->first : width,
                                            later ? laterSize->second : height, std::uint8_t(index * 4)),
            at);
        // The queues are bounded: a test that feeds faster than real time waits for the writer.
        spinUntil([&] { return recorder.progressSnapshot().remainingVideo < 10; }, std::chrono::seconds(30));
    }
    // The writer has taken every picture, so its file is there for what the test does next.
    spinUntil([&] { return recorder.progressSnapshot().remainingVideo == 0; }, std::chrono::seconds(30));
}

recording::ProgramRecorder::Outcome stopAndWait(recording::ProgramRecorder& recorder)
{
    std::optional<recording::ProgramRecorder::Outcome> outcome;
    // The lambda is kept in a named variable because the coroutine reaches its captures through
    // the closure object, which has to be alive whenever the coroutine resumes.
    auto stop = [&]() -> QCoro::Task<void> { outcome = co_await recorder.stopAndFinalize(); };
    stop();
    spinUntil([&] { return outcome.has_value(); }, std::chrono::seconds(60));
    // When the wait runs out there is no outcome, and the caller gets `finalizeFailed` in its
    // place.
    return outcome.value_or(std::unexpected(recording::RecordingError::finalizeFailed));
}

MovieFacts readMovie(const QString& path)
{
    MovieFacts facts;
    AVFormatContext* format = nullptr;
    const QByteArray bytes = path.toUtf8();
    // A failed open frees the context itself, so only the later exits have to close it.
    if (avformat_open_input(&format, bytes.constData(), nullptr, nullptr) < 0)
        return facts;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return facts;
    }
    // Set only once the stream information has been read. While it is false, the other facts still
    // hold their defaults.
    facts.opened = true;
    const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* decoder = nullptr;
    if (videoIndex >= 0) {
        const AVStream* stream = format->streams[videoIndex];
        facts.videoCodec = avcodec_get_name(stream->codecpar->codec_id);
        facts.videoProfile = stream->codecpar->profile;
        facts.width = stream->codecpar->width;
        facts.height = stream->codecpar->height;
        // An unset start is a marker value, not a time, so it must not be scaled. It becomes 0.0,
        // the same as a stream that starts at zero.
        facts.videoStart = stream->start_time == AV_NOPTS_VALUE
            ? 0.0
            : double(stream->start_time) * av_q2d(stream->time_base);
        facts.videoDuration
            = stream->duration == AV_NOPTS_VALUE ? 0.0 : double(stream->duration) * av_q2d(stream->time_base);
        facts.videoRate = av_q2d(stream->r_frame_rate);
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, stream->codecpar);
        avcodec_open2(decoder, codec, nullptr);
    }
    AVCodecContext* soundDecoder = nullptr;
    if (audioIndex >= 0) {
        const AVStream* stream = format->streams[audioIndex];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        soundDecoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(soundDecoder, stream->codecpar);
        avcodec_open2(soundDecoder, codec, nullptr);
        facts.audioCodec = avcodec_get_name(stream->codecpar->codec_id);
        facts.sampleRate = stream->codecpar->sample_rate;
        facts.channels = stream->codecpar->ch_layout.nb_channels;
        facts.audioStart = stream->start_time == AV_NOPTS_VALUE
            ? 0.0
            : double(stream->start_time) * av_q2d(stream->time_base);
        facts.audioDuration
            = stream->duration == AV_NOPTS_VALUE ? 0.0 : double(stream->duration) * av_q2d(stream->time_base);
    }
    // A byte search for the box type of a movie fragment, over the whole file and without parsing
    // its boxes.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        facts.fragmented = file.readAll().contains("moof");
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet can release no picture or several, so the decoder is read until it reports that
    // it has no more for now.
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0)
            ++facts.videoFrames;
    };
    // The AAC decoder gives planar floats.
    const auto receiveSound = [&] {
        while (avcodec_receive_frame(soundDecoder, frame) == 0)
            if (frame->format == AV_SAMPLE_FMT_FLTP)
                for (int channel = 0; channel < frame->ch_layout.nb_channels; ++channel)
                    for (int index = 0; index < frame->nb_samples; ++index)
                        facts.audioPeak = std::max(facts.audioPeak,
                            std::fabs(reinterpret_cast<const float*>(frame->extended_data[channel])[index]));
    };
    while (av_read_frame(format, packet) >= 0) {
        // A torn packet is counted here and kept from the decoders, so it adds nothing to
        // `decodeErrors`.
        if (packet->flags & AV_PKT_FLAG_CORRUPT) {
            ++facts.tornPackets;
        } else if (packet->stream_index == videoIndex && decoder) {
            if (avcodec_send_packet(decoder, packet) < 0)
                ++facts.decodeErrors;
            receive();
        } else if (packet->stream_index == audioIndex && soundDecoder) {
            if (avcodec_send_packet(soundDecoder, packet) < 0)
                ++facts.decodeErrors;
            receiveSound();
        }
        av_packet_unref(packet);
    }
    if (decoder) {
        // A null packet tells the decoder that the input has ended, and it then releases the
        // pictures it held back for reordering. Without this `videoFrames` could come out short.
        avcodec_send_packet(decoder, nullptr);
        receive();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avcodec_free_context(&soundDecoder);
    avformat_close_input(&format);
    return facts;
}

} // namespace tessaroy::test
