// A fragmented movie cut off inside a packet, as a kill leaves it, rewritten at the next start.
#include "Recording/FragmentedMovieRewriter.h"
#include "Recording/RecordingFixture.h"

#include "Support/ChildProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace tessaroy;

TEST(FragmentedMovieRewriter, AFileCutInsideAPacketKeepsOnlyWholePackets)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cut.mov"));
    // With a fragment cut about every 500000 microseconds, three seconds of movie make roughly six
    // fragments, so even the cut at half the bytes leaves whole fragments behind the header.
    const auto made = test::runChildProcess(QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30", "-f", "lavfi", "-i",
            "sine=frequency=440", "-t", "3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
            "-movflags", "frag_keyframe+empty_moov", "-frag_duration", "500000", path});
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
    // Cut at several places: some land inside a packet of the last fragment.
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    for (const double share : {0.5, 0.61, 0.73, 0.87, 0.95}) {
        SCOPED_TRACE(share);
        const QString cut = folder.filePath(QStringLiteral("cut-%1.mov").arg(share));
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each cut is taken from the complete bytes and written to a path of its own, since the
        // rewrite puts its result at the path it was given.
        file.write(bytes.left(qsizetype(double(bytes.size()) * share)));
        file.close();
        std::atomic<double> progress = 0;
        ASSERT_TRUE(recording::FragmentedMovieRewriter::rewrite(cut, recording::RecordingContainer::mov,
            progress, recording::FragmentedMovieRewriter::Ending::interrupted));
        const test::MovieFacts movie = test::readMovie(cut);
        ASSERT_TRUE(movie.opened);
        // The cut file was still fragmented, so this shows that the path now holds the rewritten
        // movie. Zero decode errors below then shows that no half packet was carried over into it.
        EXPECT_FALSE(movie.fragmented);
        EXPECT_GT(movie.videoFrames, 0);
        EXPECT_EQ(movie.decodeErrors, 0);
    }
}
