/*
 * Checks that raw camera frames become BGRA pixels with the right picture, and that frames whose
 * bytes do not fit their format are refused. The decode helper wraps bytes in a raw frame, runs a
 * new decoder on it and returns both the result and the pixels. Pictures come from the fake
 * camera's pattern, from libyuv for the chroma order, or from plain filler bytes where acceptance
 * is the sole question.
 */
#include "Platform/Capture/CameraFrameDecoder.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Capture/fake/FakeCameraPattern.h"

#include <gtest/gtest.h>
#include <libyuv.h>

using namespace tessaroy::platform;

namespace {

struct Decoded {
    std::expected<void, CaptureError> result;
    std::vector<uint8_t> pixels;
};

// The frame borrows the bytes, so the caller's buffer must live through the call. A bytesPerRow of
// 0 stands for rows packed without padding. The output has four bytes per pixel and starts zeroed,
// so pixels that were not written also lack the alpha of 255.
Decoded decode(uint32_t code, int w, int h, std::span<const uint8_t> bytes, int32_t bytesPerRow = 0)
{
    CameraFrameDecoder decoder;
    RawCameraFrame frame;
    frame.pixelFormatCode = code;
    frame.width = w;
    frame.height = h;
    frame.bytesPerRow = bytesPerRow;
    frame.bytes = bytes;
    Decoded decoded;
    decoded.pixels.assign(size_t(w) * h * 4, 0);
    decoded.result = decoder.decode(frame, decoded.pixels.data(), w * 4);
    return decoded;
}

} // namespace

TEST(CameraFrameDecoder, EveryCameraFormatKeepsThePictureAndItsCounter)
{
    const uint32_t codes[] = {CameraPixelFormat::yuyv, CameraPixelFormat::uyvy,
        CameraPixelFormat::nv12VideoRange, CameraPixelFormat::nv21, CameraPixelFormat::i420,
        CameraPixelFormat::motionJpeg, CameraPixelFormat::bgra};
    const int w = 320, h = 240;
    // The number uses the top bit of its 32 and mixes set and clear bits, so a counter cut short
    // or misread would not match.
    const uint64_t frameNumber = 0xA5C3'0F17;
    const auto reference = FakeCameraPattern::bgra(w, h, frameNumber);
    for (uint32_t code : codes) {
        SCOPED_TRACE(CameraPixelFormat::name(code));
        const auto bytes = FakeCameraPattern::encoded(code, w, h, frameNumber);
        ASSERT_FALSE(bytes.empty());
        const auto decoded = decode(code, w, h, bytes);
        ASSERT_TRUE(decoded.result);
        EXPECT_EQ(FakeCameraPattern::frameNumber(decoded.pixels.data(), w * 4, w, h), frameNumber);
        // Colour survives the round trip within what chroma subsampling and JPEG lose.
        const size_t probe = (size_t(h / 2) * w + w / 3) * 4;
        // Colours are compared within 12 steps of 255, whereas the frame number above must survive
        // exactly, JPEG included.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(decoded.pixels[probe + channel], reference[probe + channel], 12);
        EXPECT_EQ(decoded.pixels[probe + 3], 255);
    }
}

TEST(CameraFrameDecoder, PlanarFormatsKeepTheirChromaOrder)
{
    // A coloured picture: the grey pattern would not tell Cb from Cr.
    const int w = 64, h = 32;
    std::vector<uint8_t> orange(size_t(w) * h * 4);
    for (size_t i = 0; i < orange.size(); i += 4) {
        orange[i] = 20;
        orange[i + 1] = 120;
        orange[i + 2] = 230;
        orange[i + 3] = 255;
    }
    const int cw = w / 2, ch = h / 2;
    // Both layouts take 3072 bytes for 64 x 32: 2048 of luma and 1024 of chroma. NV12 and NV21
    // interleave the chroma in opposite orders, while I420 has two planes of 512 bytes, the second
    // starting at offset 2560.
    std::vector<uint8_t> nv12(size_t(w) * h + size_t(w) * ch), nv21(nv12.size()),
        i420(size_t(w) * h + 2 * size_t(cw) * ch);
    libyuv::ARGBToNV12(orange.data(), w * 4, nv12.data(), w, nv12.data() + w * h, w, w, h);
    libyuv::ARGBToNV21(orange.data(), w * 4, nv21.data(), w, nv21.data() + w * h, w, w, h);
    uint8_t* cb = i420.data() + w * h;
    libyuv::ARGBToI420(orange.data(), w * 4, i420.data(), w, cb, cw, cb + cw * ch, cw, w, h);
    const std::pair<uint32_t, const std::vector<uint8_t>*> cases[]
        = {{CameraPixelFormat::nv12VideoRange, &nv12}, {CameraPixelFormat::nv21, &nv21},
            {CameraPixelFormat::i420, &i420}};
    for (const auto& [code, bytes] : cases) {
        SCOPED_TRACE(CameraPixelFormat::name(code));
        const auto decoded = decode(code, w, h, *bytes);
        ASSERT_TRUE(decoded.result);
        const size_t centre = (size_t(h / 2) * w + w / 2) * 4;
        // Swapped chroma would roughly trade blue for red, 20 against 230, far beyond the
        // tolerance of 6. The picture has one colour, so its first pixel serves as the reference
        // for the centre.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(decoded.pixels[centre + channel], orange[channel], 6) << channel;
    }
    // A three-plane frame one chroma plane short is refused.
    EXPECT_EQ(
        decode(CameraPixelFormat::i420, w, h, std::span(i420).first(i420.size() - cw * ch)).result.error(),
        CaptureError::corruptFrame);
}

TEST(CameraFrameDecoder, RefusesFramesThatDoNotMatchTheirFormat)
{
    const int w = 320, h = 240;
    const auto yuyv = FakeCameraPattern::encoded(CameraPixelFormat::yuyv, w, h, 1);
    const auto jpeg = FakeCameraPattern::encoded(CameraPixelFormat::motionJpeg, w, h, 1);
    // It opens with the JPEG start marker, so looking at the first two bytes is not enough to
    // refuse it.
    const std::vector<uint8_t> garbage = {0xff, 0xd8, 0x01, 0x02};
    struct Case {
        const char* name;
        uint32_t code;
        int width;
        std::span<const uint8_t> bytes;
        CaptureError error;
    };
    // The truncated NV12 row holds 320 x 240 bytes, enough for the luma plane and none of the
    // chroma. The JPEG row declares a width of 640 for a picture 320 wide. The last row expects a
    // different error, because an unknown code says nothing about damage.
    const Case cases[] = {
        {"truncated yuyv", CameraPixelFormat::yuyv, w, std::span(yuyv).first(yuyv.size() / 2),
            CaptureError::corruptFrame},
        {"truncated nv12", CameraPixelFormat::nv12VideoRange, w, std::span(yuyv).first(size_t(w) * h),
            CaptureError::corruptFrame},
        {"jpeg of another size", CameraPixelFormat::motionJpeg, w * 2, jpeg, CaptureError::corruptFrame},
        {"not a jpeg", CameraPixelFormat::motionJpeg, w, garbage, CaptureError::corruptFrame},
        {"unknown format", fourCharCode("H264"), w, yuyv, CaptureError::unsupportedFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode(c.code, c.width, h, c.bytes);
        ASSERT_FALSE(decoded.result);
        EXPECT_EQ(decoded.result.error(), c.error);
    }
}

// The bytes must cover what the converter reads: whole pixel pairs of subsampled formats (so an
// odd-width row reads one pixel more), and rows no shorter than their pixels whatever the driver
// says its stride is. A padded stride needs no padding after the last row.
TEST(CameraFrameDecoder, NeedsEveryByteTheConversionReads)
{
    const int w = 5, h = 3;
    struct Case {
        const char* name;
        uint32_t code;
        int32_t bytesPerRow;
        size_t size;
        bool accepted;
    };
    // Three rows of luma and two of chroma, the odd row count being rounded up: 3 + 4 / 2 = 5.
    const size_t nv12Rows = h + (h + 1) / 2;
    // A YUYV row of 5 pixels is read as 3 pairs, 12 bytes. The last row starts at 20, so 32 bytes
    // are needed and the packed 30 fall short. For NV12 the last chroma row starts at 20 and needs
    // 6, so 26. With a stride of 64, BGRA needs 2 * 64 + 20 = 148, and 147 is refused. The
    // 4096-byte rows have bytes to spare, so their stride alone decides.
    const Case cases[] = {
        {"odd yuyv, packed rows only", CameraPixelFormat::yuyv, 0, size_t(w) * 2 * h, false},
        {"odd yuyv, last pixel pair whole", CameraPixelFormat::yuyv, 0, size_t(w) * 2 * h + 2, true},
        {"odd uyvy, packed rows only", CameraPixelFormat::uyvy, 0, size_t(w) * 2 * h, false},
        {"odd nv12, packed rows only", CameraPixelFormat::nv12VideoRange, 0, size_t(w) * nv12Rows, false},
        {"odd nv12, last chroma pair whole", CameraPixelFormat::nv12VideoRange, 0, size_t(w) * nv12Rows + 1,
            true},
        {"yuyv stride below its row", CameraPixelFormat::yuyv, w, 4096, false},
        {"nv12 stride below its row", CameraPixelFormat::nv12VideoRange, w - 1, 4096, false},
        {"rgb24 stride below its row", CameraPixelFormat::rgb24, w * 3 - 1, 4096, false},
        {"bgra stride below its row", CameraPixelFormat::bgra, w * 4 - 4, 4096, false},
        {"bgra padded stride, short last row", CameraPixelFormat::bgra, 64, 64 * (h - 1) + w * 4, true},
        {"bgra padded stride, last row cut", CameraPixelFormat::bgra, 64, 64 * (h - 1) + w * 4 - 1, false},
        {"negative stride", CameraPixelFormat::bgra, -w * 4, 4096, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Allocated at exactly the size under test, so a conversion reading further would leave
        // the buffer. The grey filler is valid in these formats, which leaves size and stride as
        // the grounds for refusal.
        const std::vector<uint8_t> bytes(c.size, 0x80);
        const auto decoded = decode(c.code, w, h, bytes, c.bytesPerRow);
        EXPECT_EQ(bool(decoded.result), c.accepted);
    }
}
