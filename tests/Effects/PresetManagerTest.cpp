/*
 * Exercises a manager that keeps presets in memory and saves them as JSON files in a folder.
 * Opening a manager reads that folder, so the tests write files beforehand, or open a second
 * manager afterwards to see what really reached the disk. Adding, updating and deleting change the
 * list, the files and the selection together. Failures on disk are logged and leave the change in
 * the list standing, which is why several tests expect both a true result and an error message.
 */
#include "Effects/PresetManager.h"

#include "Platform/Log/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace tessaroy;
using namespace tessaroy::effects;

namespace {

class PresetManagerTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QStringList files() const
    {
        // Hidden files are listed too, so a stray temporary file would show up in the comparisons;
        // sorting by name makes the order fixed.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QByteArray presetJson(const QString& id, const QString& name)
    {
        return *Preset {id, name, {{"lut", 0.5f}}, 2, true}.encode();
    }

    // googletest builds a new fixture for each test, so each gets its own empty folder, removed
    // again when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(PresetManagerTest, ANewFolderGetsOneSelectedDefaultPresetWithItsFile)
{
    PresetManager manager(path("nested/presets"));
    ASSERT_EQ(manager.presets->size(), 1);
    const Preset preset = manager.presets->first();
    EXPECT_EQ(preset.name, "Default Preset");
    EXPECT_EQ(preset.id.size(), 36);
    EXPECT_EQ(manager.selectedPreset(), preset);
    EXPECT_TRUE(QFile::exists(path("nested/presets/" + preset.id + ".json")));

    // The folder now holds a preset, so a second manager must load it and add no other default.
    PresetManager reopened(path("nested/presets"));
    EXPECT_EQ(reopened.presets.get(), QList<Preset> {preset});
}

TEST_F(PresetManagerTest, LoadsOnlyValidJsonFilesAndSelectsTheFirst)
{
    write("a.json", presetJson("A", "First"));
    // The extension is matched without regard to case, while c.txt is passed over in spite of its
    // valid content.
    write("b.JSON", presetJson("B", "Second"));
    write("c.txt", presetJson("C", "Text"));
    write("d.json", "{ not json");
    write("e.json", R"({"id":"E","name":"No effects","blurAmount":0,"isBlurEnabled":false})");
    // The capture has to exist before the manager, which reads the folder and logs in its
    // constructor.
    platform::LogCapture capture;
    PresetManager manager(folder.path());
    ASSERT_EQ(manager.presets->size(), 2);
    EXPECT_EQ(manager.presets->at(0).name, "First");
    EXPECT_EQ(manager.presets->at(1).name, "Second");
    EXPECT_EQ(manager.selectedPresetID.get(), "A");
    EXPECT_EQ(manager.presets->at(0).effects.first().displayName(), "LUT");
    EXPECT_FALSE(capture.contains(u"Error"));
    // The two that are no preset are named to the user and left where they are.
    EXPECT_TRUE(capture.contains(QString("Skipped preset file (left as it is): " + path("d.json"))));
    EXPECT_TRUE(capture.contains(QString("Skipped preset file (left as it is): " + path("e.json"))));
    EXPECT_FALSE(capture.contains(u"a.json"));
    EXPECT_EQ(files(), (QStringList {"a.json", "b.JSON", "c.txt", "d.json", "e.json"}));
}

TEST_F(PresetManagerTest, AFileTooLargeIsRefusedWithAMessageAndKept)
{
    write("a.json", presetJson("A", "First"));
    QByteArray huge = presetJson("H", "Huge");
    // Trailing spaces keep the JSON valid, so only the size can be the reason for refusal.
    huge.append(QByteArray(PresetManager::maxPresetFileBytes, ' '));
    write("huge.json", huge);
    platform::LogCapture capture;
    PresetManager manager(folder.path());
    ASSERT_EQ(manager.presets->size(), 1);
    EXPECT_EQ(manager.presets->first().id, "A");
    EXPECT_TRUE(capture.contains(QString(path("huge.json") + " (more than 1 MB)")));
    EXPECT_TRUE(QFile::exists(path("huge.json")));
}

// A preset is its id, not its file's name: deleting or saving one read from another name deals with
// that file, so the deleted one stays deleted and the saved one does not come back as it was.
TEST_F(PresetManagerTest, APresetFromAFileOfAnotherNameIsDeletedAndSavedByItsID)
{
    write("my looks.json", presetJson("L", "Looks"));
    // Two files carry the same id L; both are listed, and one delete has to remove both.
    write("copy of looks.json", presetJson("L", "Looks"));
    write("warm.json", presetJson("W", "Warm"));
    {
        PresetManager manager(folder.path());
        ASSERT_EQ(manager.presets->size(), 3);
        const auto looks = std::find_if(manager.presets->begin(), manager.presets->end(),
            [](const Preset& preset) { return preset.id == "L"; });
        ASSERT_NE(looks, manager.presets->end());
        EXPECT_TRUE(manager.deletePreset(*looks));
        Preset warm = manager.presets->last();
        warm.name = "Warmer";
        EXPECT_TRUE(manager.updatePreset(warm));
    }
    // Saving moved the preset from warm.json to the name built from its id.
    EXPECT_EQ(files(), QStringList {"W.json"});
    PresetManager reopened(folder.path());
    ASSERT_EQ(reopened.presets->size(), 1);
    EXPECT_EQ(reopened.presets->first().name, "Warmer");
}

// The manager's own element handed back: the list it points into is replaced on the way.
TEST_F(PresetManagerTest, UpdateTakesAReferenceIntoItsOwnList)
{
    write("a.json", presetJson("A", "First"));
    PresetManager manager(folder.path());
    EXPECT_TRUE(manager.updatePreset(manager.presets->first()));
    ASSERT_EQ(manager.presets->size(), 1);
    EXPECT_EQ(manager.presets->first().name, "First");
    EXPECT_EQ(PresetManager(folder.path()).presets->first().name, "First");
}

TEST_F(PresetManagerTest, AddUpdateAndDeleteKeepFilesAndSelectionInStep)
{
    PresetManager manager(folder.path());
    const QString defaultID = manager.presets->first().id;
    EXPECT_TRUE(manager.addPreset(""));
    const Preset added = manager.presets->last();
    EXPECT_EQ(manager.selectedPresetID.get(), added.id);
    EXPECT_TRUE(QFile::exists(path(added.id + ".json")));

    Preset changed = added;
    changed.name = "Warm";
    changed.effects = {{"colorGrading", 1.25f}};
    EXPECT_TRUE(manager.updatePreset(changed));
    EXPECT_EQ(PresetManager(folder.path()).presets->size(), 2);
    Preset unknown = changed;
    unknown.id = "UNKNOWN";
    // An update does not add: an id the list does not hold is refused and no file is written.
    EXPECT_FALSE(manager.updatePreset(unknown));
    EXPECT_FALSE(QFile::exists(path("UNKNOWN.json")));

    EXPECT_TRUE(manager.deletePreset(changed));
    // With the selected preset gone, the selection falls back to the one that is left.
    EXPECT_EQ(manager.selectedPresetID.get(), defaultID);
    EXPECT_FALSE(QFile::exists(path(added.id + ".json")));

    // With its file already gone, deleting logs an error, but the preset still leaves the list and
    // the call reports success.
    QFile::remove(path(defaultID + ".json"));
    platform::LogCapture capture;
    EXPECT_TRUE(manager.deletePreset(manager.presets->first()));
    EXPECT_TRUE(capture.contains(u"Error deleting preset file: "));
    EXPECT_TRUE(manager.presets->isEmpty());
    EXPECT_FALSE(manager.selectedPresetID.get());
}

TEST_F(PresetManagerTest, IdsThatAreNoPlainFileNameAreListedButNeverUsedAsPaths)
{
    const QStringList unsafe = {"../outside", "a/b", "..", ".", "a\\b", QString("a") + QChar(0) + "b", ""};
    for (const QString& id : unsafe)
        EXPECT_FALSE(PresetManager::isSafePresetID(id)) << id.toStdString();
    // Leading dots alone are no obstacle: this id contains no separator and is neither "." nor
    // "..".
    EXPECT_TRUE(PresetManager::isSafePresetID("..json"));

    QDir(folder.path()).mkpath("presets");
    write("presets/evil.json", presetJson("../outside", "Evil"));
    // From inside presets, the id ../outside plus .json would name exactly this file, so its
    // unchanged content shows that the id was not used as a path.
    write("outside.json", "keep");
    PresetManager manager(path("presets"));
    ASSERT_EQ(manager.presets->size(), 1);
    Preset evil = manager.presets->first();
    evil.name = "Changed";
    platform::LogCapture capture;
    manager.savePreset(evil);
    // Nothing can be saved under such an id, yet the change is taken into the list and the call
    // returns true.
    EXPECT_TRUE(manager.updatePreset(evil));
    EXPECT_TRUE(manager.deletePreset(evil));
    EXPECT_TRUE(capture.contains(u"Error saving preset: "));
    QFile outside(path("outside.json"));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), "keep");
    // Deleting goes by the file the preset was read from, which the folder listed.
    EXPECT_FALSE(QFile::exists(path("presets/evil.json")));
}

TEST_F(PresetManagerTest, ANonFiniteAmountIsNotSavedAndTheListKeepsTheChange)
{
    PresetManager manager(folder.path());
    Preset preset = manager.presets->first();
    const QStringList before = files();
    // JSON has no way to write NaN as a number, so the save fails and no file is added.
    preset.blurAmount = std::numeric_limits<float>::quiet_NaN();
    platform::LogCapture capture;
    EXPECT_TRUE(manager.updatePreset(preset));
    EXPECT_TRUE(capture.contains(u"Error saving preset: "));
    // NaN compares unequal even to itself, so isnan is needed here.
    EXPECT_TRUE(std::isnan(manager.presets->first().blurAmount));
    EXPECT_EQ(files(), before);
}

TEST(Preset, RecordsRoundTripAndRefuseMissingMembers)
{
    const Preset preset {"ID", "Look", {{"blur", 1.2f}, {"GLOW effect", 0.5f}}, 0.25f, true};
    const QByteArray bytes = *preset.encode();
    // The amount is written as the short 1.2, not as the double that 1.2f widens to, about
    // 1.2000000477.
    EXPECT_TRUE(bytes.contains(R"("amount":1.2)"));
    EXPECT_EQ(*Preset::decode(bytes), preset);
    EXPECT_EQ(preset.effects.at(1).displayName(), "Glow Effect");
    // lut in lower case is shown as LUT, but the upper-case spelling gets the ordinary treatment
    // of one leading capital.
    EXPECT_EQ(PresetEffect({"LUT", 1}).displayName(), "Lut");
    Preset reordered = preset;
    std::swap(reordered.effects[0], reordered.effects[1]);
    EXPECT_NE(reordered, preset);

    for (const char* member : {"id", "name", "effects", "blurAmount", "isBlurEnabled"}) {
        // Each pass starts from the full document and drops one member, so a refusal can only come
        // from that member.
        nlohmann::json document = nlohmann::json::parse(bytes.toStdString());
        document.erase(member);
        EXPECT_FALSE(Preset::decode(QByteArray::fromStdString(document.dump()))) << member;
    }
    // The path of a nested member is named in the error (the address sanitizer saw it read a
    // dead parent once).
    const auto nested = Preset::decode(
        R"({"id":"I","name":"N","effects":[{"type":"blur"}],"blurAmount":0,"isBlurEnabled":false})");
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.error().keyPath, "effects[0].amount");
}

} // namespace
