#include "RtmpReadBack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace tessaroy::test {

// From the stripes of the middle row: a bright stripe is a one.
int RtmpReadBack::counterOf(const AVFrame& frame)
{
    const int y = frame.height / 2;
    int value = 0;
    for (int bit = 0; bit < RtmpReadBack::counterBits; ++bit) {
        const int x = (2 * bit + 1) * frame.width / (2 * RtmpReadBack::counterBits);
        value = value * 2 + (frame.data[0][y * frame.linesize[0] + x] > 128 ? 1 : 0);
    }
    return value;
}

RtmpReadBack::RtmpReadBack(QString url, std::chrono::seconds limit)
    : url_(std::move(url))
    , deadline_(std::chrono::steady_clock::now() + limit)
    , thread_([this] { read(); })
{
}

RtmpReadBack::~RtmpReadBack()
{
    stop();
    if (thread_.joinable())
        thread_.join();
}

void RtmpReadBack::stop()
{
    stopping_ = true;
}

RtmpReadBack::Result RtmpReadBack::finish()
{
    if (thread_.joinable())
        thread_.join();
    return result_;
}

int RtmpReadBack::interrupted(void* opaque)
{
    const auto* reader = static_cast<const RtmpReadBack*>(opaque);
    return reader->stopping_ || std::chrono::steady_clock::now() > reader->deadline_ ? 1 : 0;
}

void RtmpReadBack::takePictures(AVCodecContext& decoder, AVFrame& frame, AVRational timeBase)
{
    while (avcodec_receive_frame(&decoder, &frame) >= 0) {
        result_.counters.push_back(counterOf(frame));
        result_.videoMilliseconds.push_back(
            av_rescale_q(frame.best_effort_timestamp, timeBase, AVRational {1, 1000}));
        result_.arrivals.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
                                       .count());
        ++pictures_;
    }
}

void RtmpReadBack::read()
{
    AVFormatContext* input = avformat_alloc_context();
    input->interrupt_callback = AVIOInterruptCB {&RtmpReadBack::interrupted, this};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtmp_live", "live", 0);
    av_dict_set(&options, "protocol_whitelist", "rtmp,tcp,file", 0);
    if (avformat_open_input(&input, url_.toUtf8().constData(), nullptr, &options) < 0) {
        av_dict_free(&options);
        result_.failure = QStringLiteral("could not open the stream");
        return;
    }
    av_dict_free(&options);
    if (avformat_find_stream_info(input, nullptr) < 0)
        result_.failure = QStringLiteral("no stream information");
    const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* decoder = nullptr;
    if (video >= 0) {
        const AVCodecParameters* parameters = input->streams[video]->codecpar;
        result_.videoCodec = QString::fromLatin1(avcodec_get_name(parameters->codec_id));
        decoder = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
        avcodec_parameters_to_context(decoder, parameters);
        avcodec_open2(decoder, nullptr, nullptr);
    }
    if (audio >= 0)
        result_.audioCodec = QString::fromLatin1(avcodec_get_name(input->streams[audio]->codecpar->codec_id));
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == audio && packet->pts != AV_NOPTS_VALUE) {
            result_.audioSeconds.push_back(static_cast<double>(packet->pts) * av_q2d(input->streams[audio]->time_base));
        } else if (packet->stream_index == video && decoder && avcodec_send_packet(decoder, packet) >= 0) {
            takePictures(*decoder, *frame, input->streams[video]->time_base);
        }
        av_packet_unref(packet);
    }
    // The pictures the decoder still holds at the end.
    if (decoder && avcodec_send_packet(decoder, nullptr) >= 0)
        takePictures(*decoder, *frame, input->streams[video]->time_base);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
}

} // namespace tessaroy::test
