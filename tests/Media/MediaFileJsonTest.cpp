// The media file record and its JSON form, which is also what a dragged media tile carries: outside
// input, so only local files are accepted.
#include "Media/MediaFile.h"
#include "Media/MediaFileJson.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using media::MediaFile;
using media::MediaFileType;
using Kind = platform::JsonDecodeError::Kind;

namespace {

// Leaves the id as MediaFile makes it, so a test that compares whole encoded text has to set its
// own.
MediaFile file(QString name, MediaFileType type, std::optional<double> duration)
{
    MediaFile made;
    made.name = std::move(name);
    made.url = QUrl::fromLocalFile(QStringLiteral("/clips/") + made.name);
    made.fileType = type;
    made.durationSeconds = duration;
    return made;
}

} // namespace

TEST(MediaFileRecord, EncodedAndDecodedAgainItIsTheSameFile)
{
    const MediaFile original = file(QStringLiteral("take one.mov"), MediaFileType::video, 12.5);
    const auto decoded = media::decodeMediaFile(media::encodeMediaFile(original));
    // Stops the test here on failure, because the lines below dereference the result.
    ASSERT_TRUE(decoded) << decoded.error().description().toStdString();
    // Equality looks at identity alone, so this shows only that the id survived; the fields are
    // compared one by one below.
    EXPECT_EQ(*decoded, original);
    EXPECT_EQ(decoded->name, original.name);
    EXPECT_EQ(decoded->url, original.url);
    EXPECT_EQ(decoded->durationSeconds, 12.5);
    EXPECT_EQ(decoded->fileType, MediaFileType::video);
}

TEST(MediaFileRecord, KeysAreWrittenInOrderAndAStillHasNoDuration)
{
    MediaFile still = file(QStringLiteral("a.png"), MediaFileType::image, std::nullopt);
    // A fixed id makes the output comparable byte for byte. It is given in lower case and expected
    // in upper case, without the braces QUuid writes by default.
    still.id = QUuid(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    // The missing duration leaves no key at all, not a null, and the expected text also pins the
    // order of the keys.
    EXPECT_EQ(media::encodeMediaFile(still),
        QByteArray(R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"a.png","url":"file:///clips/a.png",)"
                   R"("fileType":"image"})"));
    // A length that is not a number travels as none.
    MediaFile endless = file(QStringLiteral("b.mov"), MediaFileType::video, std::numeric_limits<double>::infinity());
    // JSON has no way to write infinity, so the key is left out as it is for a still.
    EXPECT_FALSE(media::encodeMediaFile(endless).contains("duration"));
}

// Runs one table of records through the decoder. Each row differs from a good record in one
// respect or two, so the expected kind of error points to the rule that row covers.
TEST(MediaFileRecord, DecodingFollowsTheRulesForEachKey)
{
    const QByteArray id = R"("id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8")";
    struct Case {
        QByteArray json;
        // Empty when the record must decode.
        std::optional<Kind> error;
    };
    // The first three rows are accepted: a plain record, one with a null duration and an unknown
    // key, and one with an empty url. A value of the right JSON type but unusable content, such as
    // "VIDEO", an https or smb url or the id "nope", is corruptData. A number as the name is
    // wrongType, and an absent name or fileType is missingKey.
    const Case cases[] = {
        {"{" + id + R"(,"name":"a","url":"file:///a.mov","fileType":"video"})", std::nullopt},
        {"{" + id + R"(,"name":"a","url":"file:///a.mov","duration":null,"fileType":"audio","x":1})", std::nullopt},
        {"{" + id + R"(,"name":"a","url":"","fileType":"video"})", std::nullopt},
        {"{" + id + R"(,"name":"a","url":"file:///a.mov","fileType":"VIDEO"})", Kind::corruptData},
        {"{" + id + R"(,"name":"a","url":"https://example.com/a.mov","fileType":"video"})", Kind::corruptData},
        {"{" + id + R"(,"name":"a","url":"smb://host/a.mov","fileType":"video"})", Kind::corruptData},
        {R"({"id":"nope","name":"a","url":"file:///a.mov","fileType":"video"})", Kind::corruptData},
        {"{" + id + R"(,"url":"file:///a.mov","fileType":"video"})", Kind::missingKey},
        {"{" + id + R"(,"name":3,"url":"file:///a.mov","fileType":"video"})", Kind::wrongType},
        {"{" + id + R"(,"name":"a","url":"file:///a.mov"})", Kind::missingKey},
    };
    for (const Case& test : cases) {
        const auto decoded = media::decodeMediaFile(test.json);
        if (!test.error) {
            EXPECT_TRUE(decoded) << test.json.toStdString();
            continue;
        }
        // An assertion, since error() may be read only when decoding failed.
        ASSERT_FALSE(decoded) << test.json.toStdString();
        EXPECT_EQ(decoded.error().kind, *test.error) << test.json.toStdString();
    }
    // The table shows only that an empty url is accepted; this looks at what it becomes. The
    // result still counts as a local file but has an empty path, unlike a default QUrl, which is
    // not local.
    const auto empty = media::decodeMediaFile("{" + id + R"(,"name":"a","url":"","fileType":"video"})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->url.isLocalFile());
    EXPECT_TRUE(empty->url.toLocalFile().isEmpty());
}

// A renamed copy keeps its id and stays equal, while two files built from the same arguments
// differ because each gets an id of its own.
TEST(MediaFileRecord, EqualityIsIdentity)
{
    MediaFile a = file(QStringLiteral("a.mov"), MediaFileType::video, 1.0);
    MediaFile b = a;
    b.name = QStringLiteral("renamed.mov");
    EXPECT_EQ(a, b);
    EXPECT_NE(file(QStringLiteral("a.mov"), MediaFileType::video, 1.0), file(QStringLiteral("a.mov"), MediaFileType::video, 1.0));
}

TEST(MediaFileType, CasesTextsAndSymbols)
{
    // Asserted first, as the lines below index into the list.
    ASSERT_EQ(media::allMediaFileTypes.size(), 3u);
    EXPECT_EQ(media::allMediaFileTypes[0], MediaFileType::video);
    EXPECT_EQ(media::allMediaFileTypes[2], MediaFileType::image);
    EXPECT_EQ(media::displayName(MediaFileType::audio), QStringLiteral("AUDIO"));
    EXPECT_EQ(media::icon(MediaFileType::audio), QStringLiteral("waveform"));
    EXPECT_EQ(media::mediaFileTypeFromRawValue(QStringLiteral("image")), MediaFileType::image);
    // Raw values are matched by exact case, unlike the file extensions in the next test.
    EXPECT_FALSE(media::mediaFileTypeFromRawValue(QStringLiteral("Image")));
}

TEST(MediaFileType, OneExtensionTableForEveryImporter)
{
    struct Case {
        const char* name;
        MediaFileType type;
    };
    // Extensions match in any mix of case. An unknown extension, as in "file.txt", or none, as in
    // "notes", falls back to video, so the function gives a type for every name here.
    const Case cases[] = {{"PHOTO.JPG", MediaFileType::image}, {"Photo.Heic", MediaFileType::image},
        {"shot.heif", MediaFileType::image}, {"track.FLAC", MediaFileType::audio}, {"a.M4A", MediaFileType::audio},
        {"clip.m4v", MediaFileType::video}, {"CLIP.MP4", MediaFileType::video}, {"file.txt", MediaFileType::video},
        {"notes", MediaFileType::video}, {"dir.d/notes", MediaFileType::video}};
    for (const Case& test : cases)
        EXPECT_EQ(media::mediaFileTypeForFileName(QString::fromUtf8(test.name)), test.type) << test.name;
}
