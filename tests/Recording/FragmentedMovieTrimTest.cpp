// A fragmented movie cut off mid-write: a torn fragment index is cut away so the file opens and plays
// to its last whole fragment; a torn media box, or a file that ends on a box, is left as it is.
#include "Recording/FragmentedMovieTrim.h"

#include "Platform/Media/MediaFixture.h"
#include "RecordingFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

QString fragmentedMovie()
{
    return test::MediaFixture::make(QStringLiteral("fragmented.mov"),
        QString(
            "-f lavfi -i testsrc2=size=320x180:rate=30 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 4 "
            "-c:v libx264 -preset ultrafast -g 15 -pix_fmt yuv420p -c:a aac -shortest "
            "-movflags +frag_keyframe+empty_moov+default_base_moof")
            .split(' '));
}

// Where the `nth` box of `type` starts (its size field), found by its name.
qint64 boxStart(const QByteArray& bytes, const char* type, int nth)
{
    qint64 at = -1;
    for (int found = 0; found < nth; ++found)
        at = bytes.indexOf(type, at + 1);
    return at < 0 ? -1 : at - 4;
}

struct Cut {
    const char* name;
    const char* box;
    int nth;
    qint64 into; // bytes into that box where the file ends
    bool trimmedToTheBox;
};

} // namespace

TEST(FragmentedMovieTrim, CutsATornIndexAwayAndLeavesWhatPlays)
{
    const QString source = fragmentedMovie();
    ASSERT_FALSE(source.isEmpty());
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly));
    const QByteArray whole = sourceFile.readAll();

    const Cut cuts[] = {
        {"inside the third fragment's index", "moof", 3, 150, true},
        {"inside the second fragment's media", "mdat", 2, 100, false},
        {"where the third fragment begins", "moof", 3, 0, false},
    };
    QTemporaryDir folder;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const qint64 box = boxStart(whole, cut.box, cut.nth);
        ASSERT_GT(box, 0);
        const QString path = folder.filePath(QString::fromLatin1(cut.name) + QStringLiteral(".mov"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(box + cut.into));
        file.close();

        const auto trimmed = recording::FragmentedMovieTrim::trimTornIndex(path);
        ASSERT_TRUE(trimmed) << trimmed.error().toStdString();
        EXPECT_EQ(*trimmed, cut.trimmedToTheBox ? box : box + cut.into);
        EXPECT_EQ(QFile(path).size(), *trimmed);
        const test::MovieFacts movie = test::readMovie(path);
        ASSERT_TRUE(movie.opened);
        EXPECT_GT(movie.videoFrames, 0);
        EXPECT_EQ(movie.decodeErrors, 0);
    }
}

TEST(FragmentedMovieTrim, AFileItCannotOpenIsNamed)
{
    EXPECT_FALSE(recording::FragmentedMovieTrim::trimTornIndex(QStringLiteral("/nonexistent/folder/a.mov")));
}
