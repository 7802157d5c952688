#include "Platform/Media/H264Encoder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <memory>

using namespace tessaroy::platform;

namespace {

std::shared_ptr<Texture> solidPicture(int width, int height, std::uint32_t bgra)
{
    auto texture = Texture::make({width, height, PixelFormat::bgra8Unorm, TextureUsage::shaderRead, "test"});
    EXPECT_TRUE(texture);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>((*texture)->mutableRow(y));
        std::fill(row, row + width, bgra);
    }
    return *texture;
}

H264EncoderOptions optionsOfSize(int width, int height)
{
    H264EncoderOptions options;
    options.width = width;
    options.height = height;
    return options;
}

struct DecodedPictures {
    int count = 0;
    int width = 0;
    int height = 0;
    int centreLuma = 0;
    int cornerLuma = 0;
};

DecodedPictures decodeAll(const H264Encoder& encoder, const EncodedPackets& packets)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    const AVCodecContext& source = encoder.codecContext();
    context->extradata = static_cast<std::uint8_t*>(av_mallocz(std::size_t(source.extradata_size) + AV_INPUT_BUFFER_PADDING_SIZE));
    std::copy_n(source.extradata, source.extradata_size, context->extradata);
    context->extradata_size = source.extradata_size;
    EXPECT_EQ(avcodec_open2(context, codec, nullptr), 0);
    DecodedPictures decoded;
    AVFrame* frame = av_frame_alloc();
    auto receive = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            ++decoded.count;
            decoded.width = frame->width;
            decoded.height = frame->height;
            decoded.centreLuma = frame->data[0][(frame->height / 2) * frame->linesize[0] + frame->width / 2];
            decoded.cornerLuma = frame->data[0][0];
        }
    };
    for (const EncodedPacket& packet : packets) {
        EXPECT_EQ(avcodec_send_packet(context, packet.get()), 0);
        receive();
    }
    avcodec_send_packet(context, nullptr);
    receive();
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return decoded;
}

} // namespace

TEST(H264Encoder, EncodesEveryPictureAsHighProfileWithKeyframesOnTheInterval)
{
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        H264EncoderOptions options = optionsOfSize(320, 180);
        options.keyframeIntervalFrames = 10;
        options.threads = threads;
        auto encoder = H264Encoder::make(options);
        ASSERT_TRUE(encoder);
        EXPECT_EQ((*encoder)->codecContext().profile, FF_PROFILE_H264_HIGH);
        EXPECT_GT((*encoder)->codecContext().extradata_size, 0);

        const auto picture = solidPicture(320, 180, 0xff2040c0u);
        EncodedPackets packets;
        for (int index = 0; index < 30; ++index)
            ASSERT_TRUE((*encoder)->encode(*picture, std::int64_t(index) * 33'333'333, packets));
        ASSERT_TRUE((*encoder)->finish(packets));

        ASSERT_EQ(packets.size(), 30u);
        int keyframes = 0;
        for (std::size_t index = 0; index < packets.size(); ++index) {
            // Without B-frames the packets come out in presentation order.
            EXPECT_EQ(packets[index]->pts, packets[index]->dts);
            EXPECT_EQ(packets[index]->duration, 3000);
            if (packets[index]->flags & AV_PKT_FLAG_KEY)
                ++keyframes;
        }
        EXPECT_TRUE(packets.front()->flags & AV_PKT_FLAG_KEY);
        EXPECT_EQ(keyframes, 3);
        EXPECT_EQ(packets.back()->pts, 29 * 3000); // 90 kHz
        EXPECT_EQ(decodeAll(**encoder, packets).count, 30);
    }
}

TEST(H264Encoder, FitsPicturesOfAnotherSizeIntoItsOwnOnBlack)
{
    auto encoder = H264Encoder::make(optionsOfSize(320, 180));
    ASSERT_TRUE(encoder);
    EncodedPackets packets;
    // A square white picture: white in the middle, black bars left and right.
    ASSERT_TRUE((*encoder)->encode(*solidPicture(100, 100, 0xffffffffu), 0, packets));
    ASSERT_TRUE((*encoder)->finish(packets));
    const DecodedPictures decoded = decodeAll(**encoder, packets);
    EXPECT_EQ(decoded.count, 1);
    EXPECT_EQ(decoded.width, 320);
    EXPECT_EQ(decoded.height, 180);
    EXPECT_GT(decoded.centreLuma, 220);
    EXPECT_LT(decoded.cornerLuma, 30);
}

TEST(H264Encoder, RepeatsItsLastPictureAfterTheSourceIsGone)
{
    auto encoder = H264Encoder::make(optionsOfSize(320, 180));
    ASSERT_TRUE(encoder);
    EncodedPackets packets;
    EXPECT_EQ((*encoder)->repeat(0, packets).error(), EncoderError::unusableInput);
    {
        const auto white = solidPicture(320, 180, 0xffffffffu);
        ASSERT_TRUE((*encoder)->encode(*white, 0, packets));
    }
    ASSERT_TRUE((*encoder)->repeat(33'333'333, packets));
    EXPECT_EQ((*encoder)->repeat(33'333'333, packets).error(), EncoderError::timeNotIncreasing);
    ASSERT_TRUE((*encoder)->repeat(66'666'667, packets));
    ASSERT_TRUE((*encoder)->finish(packets));
    const DecodedPictures decoded = decodeAll(**encoder, packets);
    EXPECT_EQ(decoded.count, 3);
    EXPECT_GT(decoded.centreLuma, 220);
}

TEST(H264Encoder, RefusesATimeNotLaterThanTheLastAndUnusableSettings)
{
    const H264EncoderOptions options = optionsOfSize(64, 36);
    auto encoder = H264Encoder::make(options);
    ASSERT_TRUE(encoder);
    const auto picture = solidPicture(64, 36, 0xff000000u);
    EncodedPackets packets;
    ASSERT_TRUE((*encoder)->encode(*picture, 1'000'000, packets));
    EXPECT_EQ((*encoder)->encode(*picture, 1'000'000, packets).error(), EncoderError::timeNotIncreasing);

    for (const auto& [width, height, fps, threads] :
        {std::tuple {0, 36, 30.0, 1}, {63, 36, 30.0, 1}, {64, 36, 0.0, 1}, {64, 36, 30.0, 0}}) {
        H264EncoderOptions wrong = options;
        wrong.width = width;
        wrong.height = height;
        wrong.framesPerSecond = fps;
        wrong.threads = threads;
        EXPECT_EQ(H264Encoder::make(wrong).error(), EncoderError::openFailed)
            << width << "x" << height << " at " << fps << " fps on " << threads << " threads";
    }
}

TEST(H264EncoderOptions, EncodersSideBySideShareHalfTheCoresTwoThreadsAtLeast)
{
    struct Machine {
        int cores;
        int encodersSideBySide;
        int threads;
    };
    for (const Machine machine :
        {Machine {15, 2, 3}, {16, 2, 4}, {64, 2, 16}, {16, 1, 8}, {4, 2, 2}, {1, 2, 2}})
        EXPECT_EQ(H264EncoderOptions::threadShare(machine.encodersSideBySide, machine.cores), machine.threads)
            << machine.encodersSideBySide << " encoders on " << machine.cores << " cores";
}

TEST(H264EncoderOptions, FrameThreadsFollowThePixelsWithinTheShare)
{
    struct Work {
        int width;
        int height;
        double framesPerSecond;
        int cores;
        int threads;
    };
    for (const Work work : {Work {1920, 1080, 30.0, 15, 2}, {1920, 1080, 1e9 / 33'333'333, 15, 2},
             {1280, 720, 30.0, 15, 2}, {1920, 1080, 60.0, 16, 3}, {3840, 2160, 30.0, 15, 3},
             {3840, 2160, 30.0, 64, 5}, {1920, 1080, 30.0, 1, 2}})
        EXPECT_EQ(H264EncoderOptions::frameThreadsFor(
                      double(work.width) * work.height * work.framesPerSecond, 2, work.cores),
            work.threads)
            << work.width << "x" << work.height << " at " << work.framesPerSecond << " on " << work.cores
            << " cores";
}
