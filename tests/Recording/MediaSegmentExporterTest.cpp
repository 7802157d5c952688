#include "Recording/MediaSegmentExporter.h"
#include "Recording/RecordingFixture.h"

#include "Platform/Media/MediaFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy;
using namespace tessaroy::recording;

TEST(MediaSegmentExporter, CopiesThePlayedRangeWithoutReencoding)
{
    // Two seconds, a keyframe every ten pictures.
    const QString source = test::MediaFixture::colourSequence(
        {QStringLiteral("red"), QStringLiteral("blue")}, QStringLiteral("1"), QStringLiteral("320x180"));
    ASSERT_FALSE(source.isEmpty());
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("segment.mov"));
    ASSERT_TRUE(MediaSegmentExporter::exportSegment(source, 0.5, 1.5, target, RecordingContainer::mov));
    const test::MovieFacts movie = test::readMovie(target);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.videoCodec, "h264");
    EXPECT_EQ(movie.width, 320);
    EXPECT_EQ(movie.decodeErrors, 0);
    EXPECT_NEAR(movie.videoDuration, 1.0, 0.1);

    // A range that ends before it starts, or a file that is no media, leaves the target alone.
    EXPECT_FALSE(MediaSegmentExporter::exportSegment(source, 1.5, 0.5, target, RecordingContainer::mov));
    EXPECT_FALSE(MediaSegmentExporter::exportSegment(
        target + QStringLiteral(".none"), 0, 1, target, RecordingContainer::mov));
    EXPECT_TRUE(QFile::exists(target));
}
