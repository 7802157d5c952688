/*
 * Feeds a recorder generated pictures and sound stamped with host times in nanoseconds, then
 * checks its counters and, after the stop, the movie it left. The file is read back through libav,
 * either by the shared movie reader or by the two helpers further down, so a counter that
 * disagrees with the file shows up. The order is start, append, wait for the stop, then read: the
 * file has its final form only once the stop has reported its outcome.
 */
#include "Recording/ProgramRecorder.h"
#include "Recording/RecordingFixture.h"

#include "Platform/Runtime/RealTimeThreadPriority.h"
#include "Support/EventLoop.h"
#include "Support/ProcessThreads.h"

#include "Platform/Log/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace tessaroy;
using namespace tessaroy::recording;

namespace {

// One picture at 30 per second, about 33.3 ms, which also serves as the tolerance where sound and
// pictures need only agree to within a picture.
constexpr double frameSeconds = 1.0 / 30.0;
// A start well away from zero shows whether the file's times are taken relative to the first
// picture. In log lines it appears as second 5.
constexpr std::int64_t hostStart = 5'000'000'000;

// The sound from the start up to `at`, as the engine delivers it beside the pictures.
void feedSoundUntil(ProgramRecorder& recorder, std::int64_t& soundFrame, std::int64_t at)
{
    // Block times are computed from the running frame count, so rounding does not add up, and the
    // caller's soundFrame carries on where the last call ended. For a picture 33,333,333 ns after
    // the start, the blocks at 0 and 21,333,333 ns go out; the next, at 42,666,666 ns, waits for a
    // later call.
    for (; hostStart + soundFrame * 1'000'000'000 / 48000 <= at; soundFrame += 1024)
        recorder.appendAudioSampleBuffer(
            test::toneBlock(hostStart + soundFrame * 1'000'000'000 / 48000, soundFrame));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty; both box searches then give -1 and the check
    // that the index comes first fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ProgramRecorder, RecordsTheProgramPictureAndSoundToAnOrdinaryMovie)
{
    struct Case {
        RecordingContainer container;
        const char* name;
    };
    for (const Case& testCase :
        {Case {RecordingContainer::mov, "take.mov"}, Case {RecordingContainer::mp4, "take.mp4"}}) {
        SCOPED_TRACE(testCase.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(testCase.name));
        ProgramRecorder recorder;
        ASSERT_TRUE(recorder.start(path, testCase.container));
        // 90 pictures at 30 per second give the 3.0 seconds expected below.
        test::feedProgram(recorder, 90, hostStart, 0);
        const ProgramRecorder::Outcome outcome = test::stopAndWait(recorder);
        ASSERT_TRUE(outcome) << recordingErrorText(outcome.error());
        EXPECT_EQ(outcome->path, path);
        EXPECT_TRUE(outcome->rewritten);

        const test::MovieFacts movie = test::readMovie(path);
        ASSERT_TRUE(movie.opened);
        EXPECT_EQ(movie.videoCodec, "h264");
        EXPECT_EQ(movie.videoProfile, FF_PROFILE_H264_HIGH);
        EXPECT_EQ(movie.width, 320);
        EXPECT_EQ(movie.height, 180);
        EXPECT_EQ(movie.videoFrames, 90);
        EXPECT_EQ(movie.decodeErrors, 0);
        EXPECT_EQ(movie.tornPackets, 0);
        EXPECT_NEAR(movie.videoDuration, 3.0, frameSeconds);
        EXPECT_EQ(movie.audioCodec, "aac");
        EXPECT_EQ(movie.sampleRate, 48000);
        EXPECT_EQ(movie.channels, 2);
        EXPECT_NEAR(movie.audioStart, movie.videoStart, frameSeconds);
        // Rewritten from the fragments into one index; an mp4 has it in front of the media.
        EXPECT_FALSE(movie.fragmented);
        const QByteArray bytes = contents(path);
        if (testCase.container == RecordingContainer::mp4) {
            EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat"));
        }
        EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral(".take.finishing.mov"))));

        // The snapshot keeps its final values after the stop, so a progress display that polls
        // late still sees a finished state with fraction 1.0.
        const FinalizeSnapshot snapshot = recorder.progressSnapshot();
        EXPECT_FALSE(snapshot.isFinalizing);
        EXPECT_EQ(snapshot.fraction, 1.0);
        EXPECT_EQ(snapshot.totalWrittenVideo, 90);
        EXPECT_EQ(recorder.statistics().droppedVideoFrames, 0u);
        EXPECT_EQ(recorder.statistics().ticksWithoutPicture, 0u);
    }
}

TEST(ProgramRecorder, DropsAPictureWithoutAnImageOrNoLaterThanTheLastAndSaysWhy)
{
    struct Offer {
        bool image;
        std::int64_t at;
    };
    struct Case {
        const char* name;
        std::vector<Offer> offers;
        QString line;
    };
    // Every case offers two good pictures, at 5.0 and 5.5 seconds, and then one that must be
    // refused. The log line prints the nanosecond times as seconds, so 5'250'000'000 reads 5.25.
    const Case cases[] = {
        {"no image", {{true, hostStart}, {true, hostStart + 500'000'000}, {false, hostStart + 750'000'000}},
            QStringLiteral("🎬 ProgramRecorder: DROP video - no image buffer")},
        {"the same time again",
            {{true, hostStart}, {true, hostStart + 500'000'000}, {true, hostStart + 500'000'000}},
            QStringLiteral("🎬 ProgramRecorder: DROP video - nonmonotonic PTS (last: 5.5, new: 5.5)")},
        {"an earlier time",
            {{true, hostStart}, {true, hostStart + 500'000'000}, {true, hostStart + 250'000'000}},
            QStringLiteral("🎬 ProgramRecorder: DROP video - nonmonotonic PTS (last: 5.5, new: 5.25)")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("drops.mov"));
        ProgramRecorder recorder;
        // The capture exists before the recorder starts, so it is listening when the drop is
        // logged.
        platform::LogCapture capture;
        ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
        for (const Offer& offer : each.offers)
            recorder.appendVideoPixelBuffer(
                offer.image ? test::programPicture(320, 180, 0) : platform::SharedTexture(), offer.at);
        ASSERT_TRUE(test::stopAndWait(recorder));
        const ProgramRecorder::Statistics statistics = recorder.statistics();
        // A refused picture still counts as received: three received, one dropped, two written. No
        // tick length is given with these pictures, and the half second between the two good ones
        // is not filled with repeats.
        EXPECT_EQ(statistics.totalVideoFramesReceived, each.offers.size());
        EXPECT_EQ(statistics.droppedVideoFrames, 1u);
        EXPECT_EQ(statistics.totalVideoFramesWritten, each.offers.size() - 1);
        EXPECT_EQ(test::readMovie(path).videoFrames, std::int64_t(each.offers.size() - 1));
        EXPECT_TRUE(capture.contains(each.line)) << each.line.toStdString();
    }
}

TEST(ProgramRecorder, CutsSoundFromBeforeTheFirstPicture)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("early.mov"));
    ProgramRecorder recorder;
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // The sound starts 500 ms ahead of the first picture. Had that lead been kept, the two tracks
    // would start half a second apart, far outside the tolerance of one picture.
    test::feedProgram(recorder, 30, hostStart, -500'000'000);
    ASSERT_TRUE(test::stopAndWait(recorder));
    const test::MovieFacts movie = test::readMovie(path);
    EXPECT_NEAR(movie.audioStart, movie.videoStart, frameSeconds);
    EXPECT_NEAR(movie.videoDuration, 1.0, frameSeconds);
}

TEST(ProgramRecorder, AProgramWithoutSoundGetsASilentSoundTrackAsLongAsItsPictures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mute.mov"));
    ProgramRecorder recorder;
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // The sound would begin long after the last picture: none arrives.
    test::feedProgram(recorder, 60, hostStart, 1'000'000'000'000);
    ASSERT_TRUE(test::stopAndWait(recorder));
    const test::MovieFacts movie = test::readMovie(path);
    EXPECT_EQ(movie.audioCodec, "aac");
    // The silence may miss the end of the pictures by one AAC packet of 1024 samples, about 21.3
    // ms, plus one picture, together about 55 ms.
    EXPECT_NEAR(movie.audioDuration, movie.videoDuration, 1024.0 / 48000.0 + frameSeconds);
    EXPECT_EQ(movie.videoFrames, 60);
}

TEST(ProgramRecorder, ScalesAPictureSizeChangeIntoTheRunningStream)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("resized.mov"));
    ProgramRecorder recorder;
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // The other size is square while the stream is 16:9, so the change is one of shape as well as
    // scale. The stream keeps the size of its first picture.
    test::feedProgram(recorder, 60, hostStart, 0, 320, 180, std::pair {160, 160});
    ASSERT_TRUE(test::stopAndWait(recorder));
    const test::MovieFacts movie = test::readMovie(path);
    EXPECT_EQ(movie.width, 320);
    EXPECT_EQ(movie.height, 180);
    EXPECT_EQ(movie.videoFrames, 60);
    EXPECT_EQ(movie.decodeErrors, 0);
    EXPECT_EQ(movie.tornPackets, 0);
}

TEST(ProgramRecorder, StopOutcomes)
{
    // One recorder goes through all the steps below, so each start also shows that the outcome
    // before it left nothing behind.
    QTemporaryDir folder;
    ProgramRecorder recorder;
    // Nothing armed.
    EXPECT_EQ(test::stopAndWait(recorder).error(), RecordingError::notRecording);

    // Armed, but no picture came: a failure, not a file.
    const QString silent = folder.filePath(QStringLiteral("silent.mov"));
    ASSERT_TRUE(recorder.start(silent, RecordingContainer::mov));
    // Sound alone does not make a recording: the stop below reports noFramesReceived, leaves no
    // file and keeps the progress at 0.
    recorder.appendAudioSampleBuffer(test::toneBlock(hostStart, 0));
    EXPECT_EQ(test::stopAndWait(recorder).error(), RecordingError::noFramesReceived);
    EXPECT_FALSE(QFile::exists(silent));
    EXPECT_EQ(recorder.progressSnapshot().fraction, 0.0);

    // The next start is clean; a second start while armed changes nothing.
    const QString path = folder.filePath(QStringLiteral("deeper/than/before/take.mov"));
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // The second start reports success although it is ignored, so a caller cannot tell from the
    // result which path is being recorded; outputPath tells it.
    ASSERT_TRUE(recorder.start(folder.filePath(QStringLiteral("other.mov")), RecordingContainer::mp4));
    EXPECT_EQ(recorder.outputPath(), path);
    test::feedProgram(recorder, 10, hostStart, 0);
    EXPECT_EQ(recorder.statistics().totalVideoFramesReceived, 10u);
    ASSERT_TRUE(test::stopAndWait(recorder));
    EXPECT_EQ(test::readMovie(path).videoFrames, 10);
    // Appends after the stop are refused.
    recorder.appendVideoPixelBuffer(test::programPicture(320, 180, 0), hostStart);
    EXPECT_EQ(recorder.statistics().totalVideoFramesReceived, 10u);

    // A file already there is replaced; a folder that cannot be made refuses the start.
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // Five pictures instead of ten, so the count read back tells the new file from the one it
    // replaced.
    test::feedProgram(recorder, 5, hostStart, 0);
    ASSERT_TRUE(test::stopAndWait(recorder));
    EXPECT_EQ(test::readMovie(path).videoFrames, 5);
    // By now path is a regular file, so it cannot serve as the folder of inside.mov.
    EXPECT_EQ(recorder.start(path + QStringLiteral("/inside.mov"), RecordingContainer::mov).error(),
        RecordingError::cannotCreateFolder);
}

TEST(ProgramRecorder, AFolderThatDisappearsEndsTheRecordingWithAClearError)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gone/take.mov"));
    ProgramRecorder recorder;
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    test::feedProgram(recorder, 10, hostStart, 0);
    // The folder goes while the recorder still has its file open. Linux lets writes to a removed
    // but open file succeed, so the loss is reported at the stop, as fileMissing.
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("gone"))).removeRecursively());
    EXPECT_EQ(test::stopAndWait(recorder).error(), RecordingError::fileMissing);
    // Clean for the next one.
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // The start just before this had to make the removed folder again.
    test::feedProgram(recorder, 5, hostStart, 0);
    ASSERT_TRUE(test::stopAndWait(recorder));
}

TEST(ProgramRecorder, ARecorderBehindRealTimeShedsWholePicturesAndKeepsAllTheSoundAndTheEnd)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("behind.mov"));
    ProgramRecorder recorder;
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // Ten seconds of 1080p pictures offered as fast as they can be made, the sound beside them held
    // to what the writer takes, as a live source would be: the pictures outrun the encoder.
    constexpr int pictures = 300;
    std::int64_t soundFrame = 0;
    for (int index = 0; index < pictures; ++index) {
        const std::int64_t at = hostStart + std::int64_t(index) * 1'000'000'000 / 30;
        feedSoundUntil(recorder, soundFrame, at);
        recorder.appendVideoPixelBuffer(test::programPicture(1920, 1080, std::uint8_t(index)), at);
        test::spinUntil(
            [&] {
                const auto statistics = recorder.statistics();
                // Only the sound is held back here. Without this limit the test would flood the
                // sound queue as well, and the check that no sound was dropped would say nothing
                // about a live source.
                return statistics.totalAudioFramesReceived - statistics.totalAudioFramesWritten < 200;
            },
            std::chrono::seconds(30));
    }
    ASSERT_TRUE(test::stopAndWait(recorder));
    const ProgramRecorder::Statistics statistics = recorder.statistics();
    // This balances only after the stop, since pictures still queued would be counted as received
    // but neither written nor dropped.
    EXPECT_EQ(statistics.totalVideoFramesWritten + statistics.droppedVideoFrames,
        statistics.totalVideoFramesReceived);
    EXPECT_EQ(statistics.droppedAudioFrames, 0u);
    EXPECT_EQ(statistics.totalAudioFramesWritten, statistics.totalAudioFramesReceived);
    const test::MovieFacts movie = test::readMovie(path);
    EXPECT_EQ(movie.videoFrames, std::int64_t(statistics.totalVideoFramesWritten));
    EXPECT_EQ(movie.decodeErrors, 0);
    EXPECT_EQ(movie.tornPackets, 0);
    // Everything queued at the stop was written: the file runs to the end of what was offered.
    EXPECT_NEAR(movie.audioStart + movie.audioDuration, double(pictures) * frameSeconds, 0.2);
    // Pictures near the end may have been shed, so the picture track gets a one-sided bound: it
    // must reach past 8.5 of the 10 seconds, while the sound must end within 0.2 seconds of them.
    EXPECT_GT(movie.videoStart + movie.videoDuration, double(pictures) * frameSeconds - 1.5);
}

namespace {

// The presentation times of the file's pictures, in its video stream's time base, in order, and the
// rate a reader of the file takes for its pictures.
std::vector<std::int64_t> picturePresentationTimes(
    const QString& path, AVRational& timeBase, AVRational* readersRate = nullptr)
{
    std::vector<std::int64_t> times;
    AVFormatContext* format = nullptr;
    // An unreadable file gives an empty list and leaves timeBase and readersRate as the caller set
    // them, so callers check the size first.
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return times;
    const int video = avformat_find_stream_info(format, nullptr) >= 0
        ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
        : -1;
    if (video >= 0) {
        timeBase = format->streams[video]->time_base;
        // The rate libav derives from the timestamps themselves, which makes it independent of
        // what the recorder counted.
        if (readersRate)
            *readersRate = format->streams[video]->r_frame_rate;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video)
                times.push_back(packet->pts);
            // Packets of other streams are released here too, as av_read_frame hands over a new
            // reference each time.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    // Packets are stored in decoding order, which differs from presentation order once there are
    // B-frames: times 0, 2, 1 become 0, 1, 2.
    std::ranges::sort(times);
    return times;
}

// The luma at one point of each picture of the file, in presentation order.
std::vector<int> lumaAt(const QString& path, int x, int y)
{
    std::vector<int> levels;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return levels;
    const AVCodec* decoder = nullptr;
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    AVCodecContext* codec = video >= 0 ? avcodec_alloc_context3(decoder) : nullptr;
    if (codec && avcodec_parameters_to_context(codec, format->streams[video]->codecpar) >= 0
        && avcodec_open2(codec, decoder, nullptr) >= 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // One packet may yield no picture or several, so the decoder is emptied after every
        // packet, which also leaves it ready to accept the next. Rows can be padded, so a point is
        // found through linesize and not through the width.
        const auto take = [&] {
            while (avcodec_receive_frame(codec, frame) >= 0)
                levels.push_back(frame->data[0][y * frame->linesize[0] + x]);
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video && avcodec_send_packet(codec, packet) >= 0)
                take();
            av_packet_unref(packet);
        }
        // A null packet makes the decoder give up the pictures it still holds back; without it the
        // last ones would be missing and the list shorter than the file.
        avcodec_send_packet(codec, nullptr);
        take();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    // Reached on every path after a successful open; with no video stream codec is null, which
    // avcodec_free_context accepts.
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return levels;
}

} // namespace

TEST(ProgramRecorder, TicksLostOnTheWayLeaveTheirStepsToThePictureBeforeSoTheRateStaysConstant)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("steady.mov"));
    ProgramRecorder recorder;
    ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
    // One tick at 60 per second, cut to 16'666'666 ns. The times below are computed from the index
    // instead of by adding this up, so the lost fraction does not grow.
    constexpr std::int64_t tick = 1'000'000'000 / 60;
    constexpr int ticks = 120;
    std::int64_t soundFrame = 0;
    for (int index = 0; index < ticks; ++index) {
        const std::int64_t at = hostStart + std::int64_t(index) * 1'000'000'000 / 60;
        // Comes before the skip, so the sound runs on through the gap and only pictures are lost.
        feedSoundUntil(recorder, soundFrame, at);
        // 300 ms of ticks never reach the recorder, and one tick is the program's own repeat.
        if (index >= 40 && index < 58)
            continue;
        recorder.appendVideoPixelBuffer(
            test::programPicture(320, 180, std::uint8_t(index)), at, {tick, index == 90});
        // Keeps the queue short so that the recorder sheds nothing; the only missing ticks are
        // then the ones skipped above.
        test::spinUntil([&] { return recorder.progressSnapshot().remainingVideo < 10; });
    }
    ASSERT_TRUE(test::stopAndWait(recorder));

    AVRational timeBase {1, 1};
    const std::vector<std::int64_t> times = picturePresentationTimes(path, timeBase);
    ASSERT_EQ(times.size(), std::size_t(ticks));
    // One step of 1/60 second is 1000 units of 1/60000, whatever time base the container chose.
    for (std::size_t n = 1; n < times.size(); ++n)
        EXPECT_EQ(av_rescale_q(times[n] - times[n - 1], timeBase, {1, 60000}), 1000) << n;
    // The 18 ticks from 40 to 57, filled in by the recorder, plus tick 90, which was offered as a
    // repeat.
    EXPECT_EQ(recorder.statistics().repeatedVideoFrames, 19u);
    EXPECT_EQ(recorder.statistics().droppedVideoFrames, 0u);
    EXPECT_EQ(recorder.statistics().ticksWithoutPicture, 0u);

    // Each lost tick shows the picture before the gap, though the recorder no longer holds it.
    const std::vector<int> levels = lumaAt(path, 40, 20);
    ASSERT_EQ(levels.size(), std::size_t(ticks));
    for (std::size_t n = 40; n < 58; ++n)
        EXPECT_NEAR(levels[n], levels[39], 2) << n;
    // Picture 58 must differ clearly from picture 39, or the comparison above would pass for any
    // picture shown in the gap. The tolerance of 2 there leaves room for lossy coding.
    EXPECT_GT(levels[58] - levels[39], 10);
}

TEST(ProgramRecorder, TheWriterAndItsEncoderRunAheadOfDefaultPriorityWork)
{
    if (!test::mayRaiseThreadPriority())
        GTEST_SKIP() << "this process may not raise a thread's priority";
    // Else the threads would have the raised priority from the test's own thread.
    ASSERT_GT(test::callingThreadNiceValue(), platform::realTimeThreadNiceValue);
    QTemporaryDir folder;
    ProgramRecorder recorder;
    // Taken before the start, so that the difference later holds just the threads begun since.
    const std::set<int> before = test::processThreadIds();
    ASSERT_TRUE(recorder.start(folder.filePath(QStringLiteral("priority.mov")), RecordingContainer::mov));
    test::feedProgram(recorder, 30, hostStart, 0, 1920, 1080);
    // Once a picture has been written the encoder is running, and the threads are listed before
    // the stop ends them.
    ASSERT_TRUE(test::spinUntil(
        [&] { return recorder.statistics().totalVideoFramesWritten > 0; }, std::chrono::seconds(30)));
    const std::vector<test::ProcessThread> started = test::threadsStartedSince(before);
    // The writer and the encoder's own threads.
    EXPECT_GE(started.size(), 2u);
    // A lower nice value means a higher priority, hence at most the real-time value.
    for (const test::ProcessThread& thread : started)
        EXPECT_LE(thread.niceValue, platform::realTimeThreadNiceValue) << thread.name << " " << thread.id;
    EXPECT_TRUE(test::stopAndWait(recorder));
}

TEST(ProgramRecorder, TheTicksTheFileLacksAreWhatAReaderOfTheFileFindsMissing)
{
    // The first pace waits until fewer than ten pictures are queued. The second offers them
    // without waiting, except for the last, so the writer falls behind.
    enum class Pace { withTheWriter, starvingTheWriter };
    struct Case {
        const char* name;
        Pace pace;
        // The program clock's rate from this tick on halves; none: it stays.
        std::optional<int> slowsAt;
        // Ticks never offered (the program stood), too many to be filled with repeats.
        std::pair<int, int> hole;
        bool lacksPictures;
    };
    const Case cases[] = {
        {"a long hole", Pace::withTheWriter, std::nullopt, {100, 300}, true},
        // The file keeps its rate: every second picture is a repeat.
        {"the program clock slowing to half the file's rate", Pace::withTheWriter, 120, {0, 0}, false},
        {"a writer starved of time, and a long hole", Pace::starvingTheWriter, std::nullopt, {200, 400},
            true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lacking.mov"));
        ProgramRecorder recorder;
        ASSERT_TRUE(recorder.start(path, RecordingContainer::mov));
        // Larger pictures cost the encoder more time, which helps the starved case to fall behind.
        const QSize size = each.pace == Pace::starvingTheWriter ? QSize(1280, 720) : QSize(320, 180);
        std::vector<platform::SharedTexture> pictures;
        // Made ahead and reused in turn, so drawing them does not slow the offering down. The
        // shades run from 0 to 210 and fit into a byte.
        for (int shade = 0; shade < 8; ++shade)
            pictures.push_back(test::programPicture(size.width(), size.height(), std::uint8_t(shade * 30)));
        constexpr std::int64_t tick = 1'000'000'000 / 60;
        constexpr int offered = 480;
        std::int64_t next = hostStart;
        for (int index = 0; index < offered; ++index) {
            const std::int64_t step = (each.slowsAt && index >= *each.slowsAt ? 2 : 1) * tick;
            // The clock moves on before the hole is tested, so skipped ticks leave a gap in time
            // instead of closing up.
            const std::int64_t at = std::exchange(next, next + step);
            if (index >= each.hole.first && index < each.hole.second)
                continue;
            // The last picture reaches the file, so the reader sees where the ticks end.
            if (each.pace == Pace::withTheWriter || index == offered - 1)
                test::spinUntil([&] { return recorder.progressSnapshot().remainingVideo < 10; });
            recorder.appendVideoPixelBuffer(
                pictures[std::size_t(index) % pictures.size()], at, {step, false});
        }
        ASSERT_TRUE(test::stopAndWait(recorder));

        AVRational timeBase {1, 1};
        AVRational rate {0, 1};
        const std::vector<std::int64_t> times = picturePresentationTimes(path, timeBase, &rate);
        ASSERT_GT(times.size(), 10u);
        ASSERT_GT(rate.num, 0);
        // The span between the first and last picture counts steps, so one is added to get ticks.
        // In the long hole case 479 steps make 480 ticks; with 280 pictures in the file, 200 are
        // lacking.
        const auto ticks = std::int64_t(std::llround(
                               double(times.back() - times.front()) * av_q2d(timeBase) * av_q2d(rate)))
            + 1;
        const std::int64_t lacking = ticks - std::int64_t(times.size());
        const auto counted = std::int64_t(recorder.statistics().ticksWithoutPicture);
        // Allows one tick or one percent, whichever is more: 4.8 for 480 ticks.
        EXPECT_NEAR(double(counted), double(lacking), std::max(1.0, 0.01 * double(ticks)))
            << ticks << " ticks, " << times.size() << " pictures";
        if (each.lacksPictures) {
            EXPECT_GT(lacking, 100);
        } else {
            EXPECT_EQ(lacking, 0);
            // From tick 120 on, 360 pictures stand two ticks apart, which leaves 359 gaps of one
            // tick to fill. With the 480 offered that makes 839 pictures for 839 ticks, so none is
            // lacking.
            EXPECT_EQ(recorder.statistics().repeatedVideoFrames, 359u);
        }
    }
}
