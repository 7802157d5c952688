// Camera frames as the capture hub decodes them: a header of format, width, height and bytes
// per row, then the frame's bytes. The destination is exactly one picture, so the address
// sanitizer sees any byte read or written outside the frame or the picture.
#include "Platform/Capture/CameraFrameDecoder.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Targets/FuzzCheck.h"

#include <array>
#include <cstdint>

namespace tessaroy::fuzz {

namespace {

using platform::CameraPixelFormat;

constexpr std::array formats {CameraPixelFormat::motionJpeg, CameraPixelFormat::jpeg, CameraPixelFormat::yuyv,
    CameraPixelFormat::uyvy, CameraPixelFormat::nv12VideoRange, CameraPixelFormat::rgb24,
    CameraPixelFormat::bgra, platform::fourCharCode("H264")};
constexpr std::size_t headerSize = 7;
constexpr int largestSide = 512; // keeps one run's picture small

int twoBytes(Bytes input, std::size_t at)
{
    return input[at] | (input[at + 1] << 8);
}

} // namespace

void fuzzCameraFrame(Bytes input)
{
    if (input.size() < headerSize)
        return;
    platform::RawCameraFrame frame;
    frame.pixelFormatCode = formats[input[0] % formats.size()];
    frame.width = twoBytes(input, 1) % (largestSide + 1);
    frame.height = twoBytes(input, 3) % (largestSide + 1);
    frame.bytesPerRow = std::int16_t(twoBytes(input, 5));
    frame.bytes = input.subspan(headerSize);
    std::vector<std::uint8_t> picture(std::size_t(frame.width) * frame.height * 4);
    platform::CameraFrameDecoder decoder;
    const auto decoded = decoder.decode(frame, picture.data(), frame.width * 4);
    fuzzCheck(
        decoded || decoded.error() != platform::CaptureError::ioFailed, "the decoder reads every frame");
    fuzzCheck(!decoded || (frame.width > 0 && frame.height > 0), "only a frame with pixels decodes");
}

} // namespace tessaroy::fuzz
