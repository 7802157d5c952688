// A recorder killed at any moment, or one whose disk fills up, leaves a file that plays to its last
// fragment. The child is this test program itself, run with the file to record named in its environment
// (and, for the full disk, a limit on the size of the files it may write).
#include "Recording/FragmentedMovieRewriter.h"
#include "Recording/ProgramRecorder.h"
#include "Recording/RecordingFixture.h"
#include "Recording/RecordingService.h"

#include "Platform/Launch/TerminationSignals.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <QFile>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using namespace tessaroy;

namespace {

constexpr const char* childFileVariable = "TESSAROY_RECORDING_CHILD_FILE";
constexpr const char* childLimitVariable = "TESSAROY_RECORDING_CHILD_FILE_LIMIT";
// Set: the child takes termination signals as the program does, its main thread never free to close down.
constexpr const char* childSignalsVariable = "TESSAROY_RECORDING_CHILD_TAKES_SIGNALS";
// The child's exit code when its recorder reported a failure: this plus the error's value.
constexpr int failureExitBase = 40;

pid_t spawnRecordingChild(
    const QString& path, std::optional<long> fileSizeLimit = std::nullopt, bool takesSignals = false)
{
    const QByteArray variable = QByteArray(childFileVariable) + "=" + path.toUtf8();
    const QByteArray limit
        = QByteArray(childLimitVariable) + "=" + QByteArray::number(qlonglong(fileSizeLimit.value_or(0)));
    QByteArray signalsSetting = QByteArray(childSignalsVariable) + "=1";
    std::vector<char*> environment {const_cast<char*>(variable.constData())};
    if (fileSizeLimit)
        environment.push_back(const_cast<char*>(limit.constData()));
    if (takesSignals)
        environment.push_back(signalsSetting.data());
    for (char** entry = environ; *entry; ++entry)
        environment.push_back(*entry);
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=RecordingChild.RecordsUntilKilled";
    char* arguments[] = {program, filter, nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environment.data()) != 0)
        return -1;
    return child;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Until the child's file exists, and with `pastHeader` until it holds its first fragment (a failure
// bound, not a timing). The header itself may land in more than one write, so a file that has grown
// once may still be inside it.
void waitForRecording(const QString& path, bool pastHeader)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (QFileInfo(path).size() == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (pastHeader && !contentsOf(path).contains("moof") && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The child's wait status; one still running at `bound` is killed, which reads as not exited.
int waitForChildEnd(pid_t child, std::chrono::seconds bound)
{
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + bound;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

} // namespace

// Runs only as the child of the test below.
TEST(RecordingChild, RecordsUntilKilled)
{
    const char* path = std::getenv(childFileVariable);
    if (!path)
        GTEST_SKIP() << "only run as the child of the crash test";
    if (const char* limit = std::getenv(childLimitVariable)) {
        // A disk that is full at this size: writes beyond it fail instead of raising a signal.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size {rlim_t(std::atol(limit)), rlim_t(std::atol(limit))};
        setrlimit(RLIMIT_FSIZE, &size);
    }
    std::optional<platform::TerminationSignals> terminationSignals;
    if (std::getenv(childSignalsVariable))
        terminationSignals.emplace();
    recording::ProgramRecorder recorder;
    recorder.setFailureHandler(
        [](recording::RecordingError error) { std::_Exit(failureExitBase + int(error)); });
    ASSERT_TRUE(recorder.start(QString::fromUtf8(path), recording::RecordingContainer::mov,
        recording::VideoConfig::defaults(320, 180, 30.0)));
    // As fast as the writer takes it, so fragments (one per 60 pictures) come often. Fed faster, a
    // loaded machine's writer spends itself on the sound, sheds every picture and cuts no fragment.
    const auto backlog = [&] {
        const recording::ProgramRecorder::Statistics counts = recorder.statistics();
        return counts.totalAudioFramesReceived - counts.totalAudioFramesWritten - counts.droppedAudioFrames;
    };
    for (std::int64_t index = 0;; ++index) {
        const std::int64_t at = index * 1'000'000'000 / 30;
        recorder.appendAudioSampleBuffer(test::toneBlock(at, index * 1600));
        recorder.appendVideoPixelBuffer(test::programPicture(320, 180, std::uint8_t(index)), at);
        do
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        while (backlog() > 4);
    }
}

TEST(ProgramRecorderCrash, EveryFileLeftByAKilledRecorderPlaysToItsLastFragment)
{
    QTemporaryDir folder;
    std::mt19937 random(30);
    std::uniform_int_distribution<int> extraMilliseconds(0, 1500);
    int withPictures = 0;
    constexpr int trials = 30;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        const QString path = folder.filePath(QStringLiteral("killed-%1.mov").arg(trial));
        const pid_t child = spawnRecordingChild(path);
        ASSERT_GT(child, 0);
        // Every other trial waits for the file to grow past its header, so the kill comes after a
        // fragment however fast the child runs; the rest may come before the first one.
        waitForRecording(path, trial % 2 == 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(extraMilliseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const test::MovieFacts movie = test::readMovie(path);
        ASSERT_TRUE(movie.opened) << path.toStdString();
        EXPECT_EQ(movie.decodeErrors, 0);
        if (movie.videoFrames > 0) {
            ++withPictures;
            EXPECT_EQ(movie.videoCodec, "h264");
            EXPECT_EQ(movie.width, 320);
        }
    }
    // At least the kills after a fragment left pictures.
    EXPECT_GE(withPictures, trials / 2);
}

TEST(ProgramRecorderCrash, ATerminationSignalUnheededByABusyMainThreadEndsTheProcessWithAPlayableFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("terminated.mov"));
    const pid_t child = spawnRecordingChild(path, std::nullopt, true);
    ASSERT_GT(child, 0);
    waitForRecording(path, true);
    kill(child, SIGTERM);
    // A failure bound: the grace time is far shorter.
    const int status = waitForChildEnd(child, std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not end on SIGTERM";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const test::MovieFacts movie = test::readMovie(path);
    ASSERT_TRUE(movie.opened);
    EXPECT_GT(movie.videoFrames, 0);
    EXPECT_EQ(movie.decodeErrors, 0);
    EXPECT_EQ(movie.tornPackets, 0);
}

TEST(ProgramRecorderCrash, AFullDiskEndsTheRecordingWithAWriteFailureAndKeepsWhatWasWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("full.mov"));
    const pid_t child = spawnRecordingChild(path, 400'000);
    ASSERT_GT(child, 0);
    // A child that never fails is killed at the bound and fails the check below.
    const int status = waitForChildEnd(child, std::chrono::seconds(120));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), failureExitBase + int(recording::RecordingError::writeFailed));
    const test::MovieFacts movie = test::readMovie(path);
    ASSERT_TRUE(movie.opened);
    EXPECT_GT(movie.videoFrames, 0);
    EXPECT_EQ(movie.decodeErrors, 0);
    // The disk filled inside the last fragment: at most its last packet of each kind is cut short.
    EXPECT_LE(movie.tornPackets, 2);
}

TEST(
    ProgramRecorderCrash, TheNextStartRewritesAnInterruptedRecordingAndKeepsTheOriginalUntilTheRewriteIsWhole)
{
    QTemporaryDir folder;
    // Any name the file system allows, a line break included, is journaled whole.
    const QString killed = folder.filePath(QStringLiteral("killed\nshow.mov"));
    const pid_t child = spawnRecordingChild(killed);
    ASSERT_GT(child, 0);
    waitForRecording(killed, true);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(test::readMovie(killed).fragmented);

    // A recording no rewrite can read (its header, then nothing but noise), one that is gone, and
    // an ordinary movie the journal should never have named.
    const QString torn = folder.filePath(QStringLiteral("torn.mov"));
    const QString unrelated = folder.filePath(QStringLiteral("unrelated.mov"));
    QByteArray tornBytes;
    {
        QFile recorded(killed);
        ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
        const QByteArray bytes = recorded.readAll();
        tornBytes = bytes.left(bytes.indexOf("moof") - 4) + QByteArray(4096, 'x');
        QFile file(torn);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tornBytes);
    }
    ASSERT_TRUE(QFile::copy(test::MediaFixture::h264Aac(), unrelated));
    const QByteArray unrelatedBytes = contentsOf(unrelated);
    const QString journal = folder.filePath(QStringLiteral("state/recordings-under-way"));
    for (const QString& path : {killed, torn, folder.filePath(QStringLiteral("gone.mov")), unrelated})
        recording::InterruptedRecordingJournal(journal).add(path);

    platform::ManualClock clock {0};
    const auto recover = [&] {
        auto service
            = std::make_unique<recording::RecordingService>(recording::RecordingService::Dependencies {
                clock, clock, clock, nullptr, folder.path(), nullptr, journal});
        service->recoverInterruptedRecordings();
        return service;
    };
    using State = production::InterruptedRecording::State;
    const std::unique_ptr<recording::RecordingService> service = recover();
    ASSERT_EQ(service->interruptedRecordings.get().size(), 2u);
    ASSERT_TRUE(test::spinUntil(
        [&] {
            return std::ranges::none_of(service->interruptedRecordings.get(),
                [](const auto& recording) { return recording.state == State::rewriting; });
        },
        std::chrono::seconds(60)));
    for (const production::InterruptedRecording& recording : service->interruptedRecordings.get())
        EXPECT_EQ(recording.state, recording.path == killed ? State::rewritten : State::keptAsRecorded)
            << recording.path.toStdString();

    const test::MovieFacts movie = test::readMovie(killed);
    EXPECT_FALSE(movie.fragmented);
    EXPECT_GT(movie.videoFrames, 0);
    EXPECT_EQ(movie.decodeErrors, 0);
    EXPECT_FALSE(QFileInfo::exists(recording::FragmentedMovieRewriter::temporaryPath(killed)));
    EXPECT_EQ(contentsOf(torn), tornBytes);
    EXPECT_FALSE(QFileInfo::exists(recording::FragmentedMovieRewriter::temporaryPath(torn)));
    EXPECT_EQ(contentsOf(unrelated), unrelatedBytes);
    EXPECT_FALSE(QFileInfo::exists(recording::FragmentedMovieRewriter::temporaryPath(unrelated)));

    // Each is found once: the journal has let them go.
    service->dismissInterruptedRecording(killed);
    EXPECT_EQ(service->interruptedRecordings.get().size(), 1u);
    EXPECT_TRUE(recover()->interruptedRecordings.get().empty());
}
