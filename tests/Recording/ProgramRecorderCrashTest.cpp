// A recorder killed at any moment leaves a file that plays to its last fragment. The child is this test
// program itself, run with the file to record named in its environment.
#include "Recording/ProgramRecorder.h"
#include "Recording/RecordingFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

using namespace tessaroy;

namespace {

constexpr const char* childFileVariable = "TESSAROY_RECORDING_CHILD_FILE";

pid_t spawnRecordingChild(const QString& path)
{
    const QByteArray variable = QByteArray(childFileVariable) + "=" + path.toUtf8();
    std::vector<char*> environment {const_cast<char*>(variable.constData())};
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

} // namespace

// Runs only as the child of the test below.
TEST(RecordingChild, RecordsUntilKilled)
{
    const char* path = std::getenv(childFileVariable);
    if (!path)
        GTEST_SKIP() << "only run as the child of the crash test";
    recording::ProgramRecorder recorder;
    ASSERT_TRUE(recorder.start(QString::fromUtf8(path), recording::RecordingContainer::mov,
        recording::VideoConfig::defaults(320, 180, 30.0)));
    // Faster than real time, so fragments (one per 60 pictures) come often.
    for (std::int64_t index = 0;; ++index) {
        const std::int64_t at = index * 1'000'000'000 / 30;
        recorder.appendAudioSampleBuffer(test::toneBlock(at, index * 1600));
        recorder.appendVideoPixelBuffer(test::programPicture(320, 180, std::uint8_t(index)), at);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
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
        // Until the file exists (a failure bound, not a timing), then a moment of recording.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (QFileInfo(path).size() == 0 && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
    // Most kills come after the first fragment.
    EXPECT_GT(withPictures, trials / 2);
}
