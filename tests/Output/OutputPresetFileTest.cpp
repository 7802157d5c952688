/*
 * Checks how output presets are decoded, written, backed up and moved between folders. Two string
 * builders assemble the documents, which the format tests hand straight to the decoder. The damage
 * and link tests put such bytes on disk, start a manager on that path, and compare the file, its
 * backup and the manager's notice around a change. Saves may still be running when a call returns,
 * so those tests wait for them before looking at the disk. The last test uses the standard data
 * and documents folders instead of a temporary one, and so clears up after itself.
 */
#include "Output/OutputPresetFile.h"
#include "Platform/Log/LogCapture.h"

#include "Output/OutputMappingManager.h"
#include "Support/PresetSaves.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using tessaroy::output::OutputMappingManager;
using tessaroy::output::OutputPresetFile;

namespace {

// One preset as the file writes it, with `mapping` and the tail of the record replaceable.
std::string preset(const std::string& name, const std::string& rotation = "0",
    const std::string& tail
    = R"("description":"d","tags":["a"],"createdAt":787104000.5,"updatedAt":787104000.5)")
{
    // The rotation is pasted in without quotes, so a caller can pass text that is no valid number,
    // such as NaN. The id is the same for each preset built here, so a collection of several
    // always holds duplicate ids.
    return R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","name":")" + name
        + R"(","mapping":{"position":[0.25,0.5],"size":[0.5,0.5],"rotation":)" + rotation
        + R"(,"scale":1,"aspectRatioLocked":true,"opacity":1,"outputResolution":[1920,1080]},)" + tail + "}";
}

std::string collection(const std::string& presets)
{
    // The presets are pasted between the brackets as they come; a caller with more than one
    // supplies the commas.
    return R"({"presets":[)" + presets + R"(],"version":"1.0","exportedAt":787104000,"appVersion":"1.0"})";
}

// The counts of decoded and lost presets are compared only when the document is accepted; for a
// refused one they are just zeros to fill the row.
struct Fixture {
    const char* what;
    std::string text;
    bool accepted;
    int decoded;
    int lost;
};

class OutputPresetFileFixtures : public ::testing::TestWithParam<Fixture> { };

TEST_P(OutputPresetFileFixtures, DecodesWhatIsSound)
{
    const Fixture& fixture = GetParam();
    const auto decoded = OutputPresetFile::decode(QByteArray::fromStdString(fixture.text));
    ASSERT_EQ(decoded.has_value(), fixture.accepted) << fixture.what;
    // A refused document has no contents to count, and going on would read an empty result.
    if (!decoded)
        return;
    EXPECT_EQ(decoded->presets.size(), fixture.decoded) << fixture.what;
    EXPECT_EQ(decoded->lost, fixture.lost) << fixture.what;
}

// Damage is judged at two levels. A preset that parses but does not fit costs only itself: 1e300
// is a good double but too large for a float, so the document is accepted with one preset lost.
// Text the JSON parser itself rejects, such as 1e999 or NaN, costs the whole document, as does a
// missing presets list. A description may be absent, while tags may not.
INSTANTIATE_TEST_SUITE_P(Documents, OutputPresetFileFixtures,
    ::testing::Values(Fixture {"2001-based dates and an upper-case id", collection(preset("A")), true, 1, 0},
        Fixture {"escaped slash in a name", collection(preset(R"(Left\/Right)")), true, 1, 0},
        Fixture {"missing description",
            collection(preset("A", "0", R"("tags":[],"createdAt":0,"updatedAt":0)")), true, 1, 0},
        Fixture {"one preset without tags among two sound ones",
            collection(
                preset("A") + "," + preset("B", "0", R"("createdAt":0,"updatedAt":0)") + "," + preset("C")),
            true, 2, 1},
        Fixture {"rotation that overflows a float", collection(preset("A", "1e300")), true, 0, 1},
        Fixture {"a number beyond a double", collection(preset("A", "1e999")), false, 0, 0},
        Fixture {"NaN is no JSON", collection(preset("A", "NaN")), false, 0, 0},
        Fixture {"an object of another shape", R"({"items":[]})", false, 0, 0},
        Fixture {"not JSON", "TessaroyOutputPresets", false, 0, 0}));

TEST(OutputPresetFileValues, ReadsDatesEscapesAndAbsentDescription)
{
    const auto decoded = OutputPresetFile::decode(QByteArray::fromStdString(collection(
        preset(R"(Left\/Right)") + "," + preset("B", "12.5", R"("tags":[],"createdAt":0,"updatedAt":0)"))));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->presets.size(), 2);
    EXPECT_EQ(decoded->presets[0].name, QStringLiteral("Left/Right"));
    EXPECT_EQ(decoded->presets[0].description, QStringLiteral("d"));
    // Dates are stored as seconds from the start of 2001 in UTC: 787104000.5 is 9110 whole days
    // and half a second, so the fraction has to survive as 500 milliseconds.
    EXPECT_EQ(decoded->presets[0].createdAt,
        QDateTime::fromString(QStringLiteral("2025-12-11T00:00:00.500Z"), Qt::ISODateWithMs));
    EXPECT_EQ(decoded->presets[1].createdAt,
        QDateTime::fromString(QStringLiteral("2001-01-01T00:00:00Z"), Qt::ISODate));
    EXPECT_FALSE(decoded->presets[1].description);
    EXPECT_FLOAT_EQ(decoded->presets[1].mapping.rotation, 12.5f);
    // Both records carry the same id in the text, so this holds only if decoding gives a repeated
    // id a new value.
    EXPECT_NE(decoded->presets[0].id, decoded->presets[1].id);
}

TEST(OutputPresetFileValues, RefusesValuesOutOfRange)
{
    // One mapping is reused, and each bad value is put back before the next is set, so that only
    // one field is out of range at each check.
    tessaroy::output::OutputMapping mapping;
    EXPECT_TRUE(OutputPresetFile::isStorable(mapping));
    mapping.scale = 0;
    EXPECT_FALSE(OutputPresetFile::isStorable(mapping));
    mapping.scale = 1;
    mapping.opacity = 2;
    EXPECT_FALSE(OutputPresetFile::isStorable(mapping));
    mapping.opacity = 1;
    mapping.size = {0, 1};
    EXPECT_FALSE(OutputPresetFile::isStorable(mapping));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves
    // that the file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed assertion here returns from this helper only; the calling test records the failure
    // and carries on. The file is closed when the helper returns, so the bytes are there for the
    // next reader.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One preset that reads and one that does not.
const QByteArray damagedDocument = QByteArray::fromStdString(
    collection(preset("Kept") + "," + preset("Broken", "0", R"("tags":7,"createdAt":0,"updatedAt":0)")));

TEST(OutputPresetFileDamage, OpensWhatDecodesAndKeepsTheFileBeforeWriting)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(OutputPresetFile::fileName);
    const QByteArray& damaged = damagedDocument;
    put(path, damaged);
    // Declared before the manager so that it is destroyed after it.
    tessaroy::platform::NotificationCenter notifications;
    auto manager = std::move(
        *OutputMappingManager::make(tessaroy::platform::Device::systemDefault(), path, notifications));
    // Without this wait the check below that the file is unchanged could pass merely because a
    // write had not happened yet.
    tessaroy::test::waitForPresetSaves(*manager);
    ASSERT_EQ(manager->presets->size(), 1);
    EXPECT_EQ(manager->presets->front().name, QStringLiteral("Kept"));
    ASSERT_TRUE(manager->presetsFileNotice.get());
    EXPECT_TRUE(manager->presetsFileNotice.get()->startsWith(QStringLiteral("1 preset in the presets file")));
    EXPECT_EQ(contents(path), damaged);

    // The first change after loading is what rewrites the file. The new contents hold only what
    // could be decoded plus the new preset, so the damaged bytes must already be in the backup or
    // the broken record would be gone.
    manager->saveCurrentAsPreset(QStringLiteral("New"), std::nullopt);
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_EQ(contents(path + QStringLiteral(".backup")), damaged);
    const auto rewritten = OutputPresetFile::read(path);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->presets.size(), 2);
    EXPECT_EQ(rewritten->lost, 0);
}

TEST(OutputPresetFileDamage, AnUnreadableFileGivesTheBuiltInPresetsAndIsKept)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(OutputPresetFile::fileName);
    // The document is cut off after the key, so nothing in it can be recovered, unlike the file
    // with one broken record.
    put(path, "{\"presets\":");
    tessaroy::platform::NotificationCenter notifications;
    tessaroy::platform::LogCapture log;
    auto manager = std::move(
        *OutputMappingManager::make(tessaroy::platform::Device::systemDefault(), path, notifications));
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_TRUE(log.contains(u"🎯 Failed to load presets: "));
    // An unreadable file and an absent one both lead to the built-in presets; the log is what
    // tells them apart, so each test also checks that the other message did not appear.
    EXPECT_FALSE(log.contains(u"🎯 No saved presets found, using defaults"));
    EXPECT_EQ(manager->presets->size(), OutputMappingManager::builtInPresets().size());
    ASSERT_TRUE(manager->presetsFileNotice.get());
    EXPECT_EQ(contents(path), "{\"presets\":");
    // Deleting is a change like saving, so it too must back up the old bytes before writing.
    manager->deletePreset(manager->presets->front());
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_EQ(contents(path + QStringLiteral(".backup")), "{\"presets\":");
}

TEST(OutputPresetFileDamage, AFirstStartSaysItUsesTheDefaults)
{
    QTemporaryDir folder;
    tessaroy::platform::NotificationCenter notifications;
    tessaroy::platform::LogCapture log;
    auto manager = std::move(*OutputMappingManager::make(tessaroy::platform::Device::systemDefault(),
        folder.filePath(OutputPresetFile::fileName), notifications));
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_TRUE(log.contains(u"🎯 No saved presets found, using defaults"));
    EXPECT_FALSE(log.contains(u"🎯 Failed to load presets: "));
    EXPECT_EQ(manager->presets->size(), OutputMappingManager::builtInPresets().size());
}

// A presets file that is a link to a regular file elsewhere is read through it, and every write
// replaces the target, the link staying a link; a damaged target is kept beside itself first.
TEST(OutputPresetFileLink, IsReadAndWrittenThroughTheLinkWhichStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("elsewhere")));
    const QString target = folder.filePath(QStringLiteral("elsewhere/presets.json"));
    const QString link = folder.filePath(OutputPresetFile::fileName);
    // The link is made before its target exists; the bytes are put at the target afterwards.
    ASSERT_TRUE(QFile::link(target, link));
    const QByteArray& damaged = damagedDocument;
    put(target, damaged);
    tessaroy::platform::NotificationCenter notifications;
    auto manager = std::move(
        *OutputMappingManager::make(tessaroy::platform::Device::systemDefault(), link, notifications));
    tessaroy::test::waitForPresetSaves(*manager);
    ASSERT_EQ(manager->presets->size(), 1);
    EXPECT_EQ(manager->presets->front().name, QStringLiteral("Kept"));

    manager->saveCurrentAsPreset(QStringLiteral("New"), std::nullopt);
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_FALSE(manager->presetsSaveFailure.get());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    // The backup is named after the target and not after the link, so it lies in the folder of the
    // real file.
    EXPECT_EQ(contents(target + QStringLiteral(".backup")), damaged);
    const auto rewritten = OutputPresetFile::read(link);
    ASSERT_TRUE(rewritten) << rewritten.error().toStdString();
    EXPECT_EQ(rewritten->presets.size(), 2);

    // Writes without a manager, to show that following the link belongs to the write itself.
    // Reading the target by its own path then proves that the empty list arrived there.
    ASSERT_TRUE(OutputPresetFile::write(link, {}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(OutputPresetFile::read(target)->presets.size(), 0);
}

TEST(OutputPresetFileWrite, ReportsAFolderThatCannotBeWritten)
{
    QTemporaryDir folder;
    // The parent folder does not exist, and writing does not create it; the caller gets an error
    // with a text to show.
    const auto written = OutputPresetFile::write(folder.filePath(QStringLiteral("missing/x.json")), {});
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().isEmpty());
}

} // namespace

// The store lives in the application's data folder; one that earlier builds left among the
// documents moves there once, and a file exported there later stays where it was put.
TEST(OutputPresetFileStore, LivesInTheDataFolderAndMovesFromTheDocumentsOnce)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString store = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                              .filePath(OutputPresetFile::fileName);
    const QString earlier = QDir(documents).filePath(OutputPresetFile::fileName);
    ASSERT_NE(store, earlier);
    ASSERT_TRUE(QDir().mkpath(documents));
    // The move takes place only while no store exists, so one left by an earlier run has to go
    // first.
    QFile::remove(store);
    const auto writeEarlier = [&](const std::string& name) {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(collection(preset(name))));
    };
    // Gives an empty name when the store cannot be read or does not hold exactly one preset, so a
    // comparison with a real name fails in those cases too.
    const auto storedName = [&] {
        const auto stored = OutputPresetFile::read(store);
        return stored && stored->presets.size() == 1 ? stored->presets.front().name : QString();
    };

    writeEarlier("Kept");
    EXPECT_EQ(OutputPresetFile::defaultPath(), store);
    EXPECT_EQ(OutputPresetFile::earlierDefaultPath(), earlier);
    // The result is false here, where the file moves, and again below, where it stays, so only the
    // files themselves show which of the two happened.
    EXPECT_FALSE(OutputPresetFile::moveEarlierStore(earlier, store));
    EXPECT_FALSE(QFile::exists(earlier));
    EXPECT_EQ(storedName(), QStringLiteral("Kept"));

    // The store now exists, so a file of the same name among the documents is left alone and does
    // not replace it.
    writeEarlier("Exported");
    EXPECT_FALSE(OutputPresetFile::moveEarlierStore(earlier, store));
    EXPECT_TRUE(QFile::exists(earlier));
    EXPECT_EQ(storedName(), QStringLiteral("Kept"));
    QFile::remove(earlier);
    QFile::remove(store);
}
