/*
 * Plays small generated media files through the decoder and the texture playback, and checks which
 * pictures, errors and finish calls come out. The handlers only record what they are given; the
 * test body spins an event loop until a flag changes, then takes the mutex and compares the
 * record. Decoder cases share one recorder, while playback cases set up their own handlers. The
 * error texts and the audio window are also checked directly, without media.
 */
#include "Video/VideoDecoder.h"
#include "Video/DecoderTexturePlayback.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Media/MediaFixture.h"

#include "Support/EventLoop.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/error.h>
}

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <vector>

using namespace tessaroy;
using namespace tessaroy::video;
using test::MediaFixture;
using test::spinUntil;

namespace {

// Collects what a decoder reports. The mutex guards the two vectors, while the counters are atomic
// so that a waiting loop can poll them without taking the lock.
struct Recorder {
    std::mutex mutex;
    std::vector<double> times;
    std::atomic<int> finished {0};
    // The number of pictures recorded when the finish call came, or -1 before that. If it equals
    // the final size of times, no picture arrived after the finish.
    std::atomic<int> framesAtFinish {-1};
    std::vector<VideoDecoderError> errors;
    std::atomic<bool> failed {false};

    // The handlers keep a pointer to this recorder, so it must stay in place for as long as the
    // decoder can call them. A null buffer is not counted as a picture.
    void attach(VideoDecoder& decoder)
    {
        decoder.onFrame = [this](const platform::SharedPixelBuffer& buffer, platform::MediaTime time) {
            std::lock_guard lock(mutex);
            if (buffer)
                times.push_back(time.seconds());
        };
        decoder.onFinished = [this] {
            std::lock_guard lock(mutex);
            // Stored before finished goes up, so a loop that sees the new count can rely on this
            // value too.
            framesAtFinish.store(int(times.size()));
            finished.fetch_add(1);
        };
        decoder.onError = [this](const VideoDecoderError& e) {
            std::lock_guard lock(mutex);
            errors.push_back(e);
            // Set after the error is stored, so whoever sees the flag and takes the lock finds the
            // entry.
            failed.store(true);
        };
    }
};

} // namespace

TEST(VideoDecoder, DecodesEveryPictureInOrderThenFinishesOnce)
{
    auto decoder = VideoDecoder::make(MediaFixture::h264Aac().toStdString());
    Recorder recorder;
    recorder.attach(*decoder);
    decoder->start();
    decoder->start(); // already running: no second pass
    ASSERT_TRUE(spinUntil([&] { return recorder.finished.load() > 0; }));
    // Leaves time for a surplus picture or a second finish call to turn up; without this wait the
    // counts below could pass too early.
    test::spinFor(std::chrono::milliseconds(50));
    std::lock_guard lock(recorder.mutex);
    EXPECT_EQ(recorder.finished.load(), 1);
    EXPECT_EQ(recorder.times.size(), 60u);
    EXPECT_EQ(recorder.framesAtFinish.load(), 60);
    EXPECT_TRUE(std::is_sorted(recorder.times.begin(), recorder.times.end()));
    EXPECT_FALSE(decoder->isRunning());
}

TEST(VideoDecoder, AStartFromTheFinishHandlerBeginsANewPass)
{
    auto decoder = VideoDecoder::make(MediaFixture::h264Aac().toStdString());
    Recorder recorder;
    recorder.attach(*decoder);
    // The capture copies the recorder's handler before the assignment replaces it, so both run.
    // The decoder is held weakly because a strong pointer inside its own handler would keep it
    // alive for ever.
    decoder->onFinished = [&recorder, record = decoder->onFinished, weak = std::weak_ptr(decoder)] {
        record();
        // record() has already raised the count, so it is 1 after the first pass and 2 after the
        // second. Hence there is one restart, and 2 x 60 = 120 pictures in all.
        if (recorder.finished.load() == 1)
            if (auto again = weak.lock())
                again->start();
    };
    decoder->start();
    ASSERT_TRUE(spinUntil([&] { return recorder.finished.load() == 2; }));
    std::lock_guard lock(recorder.mutex);
    EXPECT_EQ(recorder.times.size(), 120u);
}

TEST(VideoDecoder, SeekDecodesFromThereInFileTime)
{
    auto decoder = VideoDecoder::make(MediaFixture::h264Aac().toStdString());
    Recorder recorder;
    recorder.attach(*decoder);
    // 900/600 is 1.5 s, and the seek sets decoding going without a call to start. At 30 pictures a
    // second 45 of the 60 lie before that point, which leaves 15, and their times still count from
    // the start of the file.
    decoder->seek(platform::MediaTime(900, 600));
    ASSERT_TRUE(spinUntil([&] { return recorder.finished.load() > 0; }));
    std::lock_guard lock(recorder.mutex);
    ASSERT_FALSE(recorder.times.empty());
    EXPECT_NEAR(recorder.times.front(), 1.5, 1.0 / 30);
    EXPECT_EQ(recorder.times.size(), 15u);
}

TEST(VideoDecoder, FilesItCannotDecodeEndWithAClearError)
{
    // A file that opens but has no picture track fails in the decoder's own domain with -1, while
    // one that cannot be opened keeps the media layer's code and text.
    const struct {
        QString path;
        VideoDecoderError::Domain domain;
        int code;
        std::string description;
    } cases[] = {
        {MediaFixture::audioOnly(), VideoDecoderError::Domain::videoDecoder, -1,
            "Failed to load video track"},
        {MediaFixture::garbage(), VideoDecoderError::Domain::media, int(platform::MediaError::openFailed),
            std::string(platform::mediaErrorText(platform::MediaError::openFailed))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto decoder = VideoDecoder::make(c.path.toStdString());
        Recorder recorder;
        recorder.attach(*decoder);
        decoder->start();
        ASSERT_TRUE(spinUntil([&] { return recorder.failed.load(); }));
        std::lock_guard lock(recorder.mutex);
        ASSERT_EQ(recorder.errors.size(), 1u);
        EXPECT_EQ(recorder.errors.front().domain(), c.domain);
        EXPECT_EQ(recorder.errors.front().code(), c.code);
        EXPECT_EQ(recorder.errors.front().description(), c.description);
        // Failure replaces the finish call: there is one error, no picture and no finish.
        EXPECT_TRUE(recorder.times.empty());
        EXPECT_EQ(recorder.finished.load(), 0);
    }
}

TEST(VideoDecoder, ADamagedSampleIsToldWithItsStatusAndDecodingGoesOn)
{
    const QString path = MediaFixture::damagedPicture();
    ASSERT_FALSE(path.isEmpty());
    auto decoder = VideoDecoder::make(path.toStdString());
    Recorder recorder;
    recorder.attach(*decoder);
    decoder->start();
    ASSERT_TRUE(spinUntil([&] { return recorder.finished.load() > 0; }));
    std::lock_guard lock(recorder.mutex);
    // The damaged sample costs one picture and one error. A last time beyond 0.9 s shows that
    // decoding carried on after it instead of stopping there.
    EXPECT_EQ(recorder.times.size(), 29u);
    ASSERT_FALSE(recorder.times.empty());
    EXPECT_GT(recorder.times.back(), 0.9);
    ASSERT_EQ(recorder.errors.size(), 1u);
    const VideoDecoderError& error = recorder.errors.front();
    // The status domain carries FFmpeg's own error number unchanged, both as the code and inside
    // the text.
    EXPECT_EQ(error.domain(), VideoDecoderError::Domain::status);
    EXPECT_EQ(error.code(), AVERROR_INVALIDDATA);
    EXPECT_EQ(error.description(), fmt::format("DecodeFrame failed: {}", AVERROR_INVALIDDATA));
}

TEST(VideoDecoderError, SaysWhatFailed)
{
    // A missing track reads the same whether the decoder or the media layer noticed it: both give
    // -1 and one text. For a failed frame the code is the status passed in, so -22 stays -22.
    const struct {
        VideoDecoderError error;
        int code;
        std::string description;
    } cases[] = {
        {VideoDecoderError::of(VideoDecoderError::Code::failedToLoadVideoTrack), -1,
            "Failed to load video track"},
        {VideoDecoderError::of(platform::MediaError::noVideoTrack), -1, "Failed to load video track"},
        {VideoDecoderError::of(VideoDecoderError::Code::failedToStartReading), -3, "Failed to start reading"},
        {VideoDecoderError::of(VideoDecoderError::Code::missingFormatDescription), -4,
            "Missing format description"},
        {VideoDecoderError::decodeFrameFailed(-22), -22, "DecodeFrame failed: -22"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.code(), c.code) << c.description;
        EXPECT_EQ(c.error.description(), c.description);
    }
}

TEST(DecoderTexturePlayback, AudioClockWindow)
{
    // With the clock at 10.0 a picture may be up to 0.05 s early or 0.03 s late, bounds included:
    // 9.95 and 10.03 pass, 9.94 and 10.04 do not. A NaN on either side lets the picture through,
    // so an unknown time never holds back playback.
    const struct {
        double picture;
        bool passes;
    } cases[] = {{9.96, true}, {10.0, true}, {10.02, true}, {9.95, true}, {10.03, true}, {9.94, false},
        {10.04, false}, {std::nan(""), true}};
    for (const auto& c : cases)
        EXPECT_EQ(DecoderTexturePlayback::isWithinAudioWindow(c.picture, 10.0), c.passes) << c.picture;
    EXPECT_TRUE(DecoderTexturePlayback::isWithinAudioWindow(3.0, std::nan("")));
}

TEST(DecoderTexturePlayback, DeliversConvertedPicturesWithTheStreamsRange)
{
    // Video-range black must come out black, not the grey that full-range parameters would give.
    auto playback = DecoderTexturePlayback::make(
        MediaFixture::solidColour(QStringLiteral("black"), false, QStringLiteral("bt709")).toStdString(),
        platform::Device::systemDefault());
    ASSERT_TRUE(playback);
    std::mutex mutex;
    std::vector<std::array<int, 3>> pixels;
    std::vector<const platform::Texture*> textures;
    std::atomic<bool> finished {false};
    playback->onFrame = [&](const platform::SharedTexture& texture, platform::MediaTime) {
        // The middle pixel, at four bytes a pixel. The first three bytes are kept and the fourth
        // is left out of the comparison.
        const std::uint8_t* pixel
            = texture->row(texture->height() / 2) + std::size_t(texture->width() / 2) * 4;
        std::lock_guard lock(mutex);
        pixels.push_back({pixel[0], pixel[1], pixel[2]});
        textures.push_back(texture.get());
    };
    playback->onFinished = [&] { finished.store(true); };
    // Pictures far from the clock are dropped before any conversion.
    std::atomic<int> clockReads {0};
    // Having no clock time lets each picture pass, so all 30 are delivered; the counter shows that
    // the clock is asked once per picture.
    playback->audioClockProvider = [&]() -> std::optional<platform::MediaTime> {
        clockReads.fetch_add(1);
        return std::nullopt;
    };
    // Unlike the decoder's seek, this one neither starts playback nor leaves a position behind:
    // the start that follows still delivers the whole file.
    playback->seek(0.5); // stopped: nothing
    playback->start();
    ASSERT_TRUE(spinUntil([&] { return finished.load(); }));
    test::spinFor(std::chrono::milliseconds(50));
    std::lock_guard lock(mutex);
    EXPECT_EQ(pixels.size(), 30u);
    EXPECT_EQ(clockReads.load(), 30);
    // Video-range black has luma 16, which would show as about 16 if taken as full range. The
    // limit of 2 allows for rounding but not for that.
    for (const auto& pixel : pixels)
        for (int channel : pixel)
            EXPECT_LE(channel, 2);
    // The first picture after the ring is made lands in slot 1, and the ring is reused.
    std::set<const platform::Texture*> distinct(textures.begin(), textures.end());
    EXPECT_LE(distinct.size(), std::size_t(DecoderTexturePlayback::maximumRingSize));
}

TEST(DecoderTexturePlayback, DropsPicturesOutsideTheAudioWindow)
{
    auto playback = DecoderTexturePlayback::make(
        MediaFixture::h264Aac().toStdString(), platform::Device::systemDefault());
    ASSERT_TRUE(playback);
    std::mutex mutex;
    std::vector<double> times;
    std::atomic<bool> finished {false};
    playback->onFrame = [&](const platform::SharedTexture&, platform::MediaTime time) {
        std::lock_guard lock(mutex);
        times.push_back(time.seconds());
    };
    playback->onFinished = [&] { finished.store(true); };
    // The clock stands still at 1 s while the whole two-second file is decoded, so nearly all of
    // its pictures fall outside the window. Finishing must still be reported.
    playback->audioClockProvider = [] { return std::optional(platform::MediaTime(1, 1)); };
    playback->start();
    ASSERT_TRUE(spinUntil([&] { return finished.load(); }));
    test::spinFor(std::chrono::milliseconds(50));
    std::lock_guard lock(mutex);
    // 0.95 s to 1.03 s at 30 fps: the pictures at 0.9667, 1.0 and 1.0333 (just past the bound) - two or
    // three.
    ASSERT_GE(times.size(), 2u);
    ASSERT_LE(times.size(), 3u);
    for (double time : times)
        EXPECT_TRUE(DecoderTexturePlayback::isWithinAudioWindow(time, 1.0)) << time;
}
