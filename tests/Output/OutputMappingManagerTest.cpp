/*
 * Tests a manager that holds one output mapping (position, size, scale, rotation, opacity) and a
 * list of named presets stored as JSON. Edits go through the manager's setters and are checked
 * against its observable fields and the notifications it posts. Preset changes show in memory
 * first and reach the file later through a writer shared by the managers, so tests wait for
 * pending saves before they compare the file. Several tests instead hold that writer or skip the
 * wait, to catch a manager while it loads, saves or closes. The rest feed it damaged, oversized or
 * unwritable files and check that the list, the file and the reported reason agree.
 */
#include "Output/OutputMappingManager.h"

#include "Output/OutputMappingPresetCollection.h"
#include "Output/OutputPresetFile.h"

#include "Support/HostileEntries.h"
#include "Support/PresetSaves.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <optional>
#include <thread>

using tessaroy::output::MappingParameter;
using tessaroy::output::OutputMapping;
using tessaroy::output::OutputMappingManager;
using tessaroy::output::OutputMappingPreset;

namespace {

// gtest builds a fresh fixture for each test, so every test starts with its own empty folder and
// no presets file carries over from one to the next.
class OutputMappingManagerTest : public ::testing::Test {
protected:
    // Makes a manager on the fixture's file and returns it once its list is loaded and its first
    // save is done, so callers can index into the presets at once. Tests that need a manager
    // before that point call OutputMappingManager::make themselves.
    std::unique_ptr<OutputMappingManager> make()
    {
        auto made = OutputMappingManager::make(
            tessaroy::platform::Device::systemDefault(), presetsPath(), notifications);
        EXPECT_TRUE(made);
        auto manager = std::move(*made);
        tessaroy::test::waitForPresetSaves(*manager);
        // Subscribed after the wait, so posted holds nothing from the start itself. A second call
        // in the same test replaces the subscription, and the record then follows the newer
        // manager.
        observer = notifications.addObserver(OutputMappingManager::didChangeNotification,
            [this, raw = manager.get()](const tessaroy::platform::Notification& notification) {
                // The raw pointer serves for comparing identity and is not dereferenced, so it
                // does not matter to this check whether the manager still lives.
                EXPECT_EQ(notification.object, raw);
                posted.push_back(
                    notification.userInfo.value(OutputMappingManager::mappingKey).value<OutputMapping>());
            });
        return manager;
    }
    QString presetsPath() const { return folder.filePath(QStringLiteral("TessaroyOutputPresets.json")); }
    // A file that cannot be opened gives the same empty array as an empty file. A test that needs
    // the file to exist must therefore check for content, not just compare two reads.
    QByteArray presetsFile() const
    {
        QFile file(presetsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order: the subscription goes before the centre it came
    // from, and the folder with its files goes last.
    QTemporaryDir folder;
    tessaroy::platform::NotificationCenter notifications;
    tessaroy::platform::Subscription observer;
    std::vector<OutputMapping> posted;
};

// The import as the sheet awaits it, the event loop turning meanwhile.
std::expected<tessaroy::output::PresetImport, QString> importNow(
    OutputMappingManager& manager, const QString& path)
{
    return QCoro::waitFor(manager.importPresets(path));
}

// Position and size are fractions of the canvas, not pixels: a width of 0.5 on a 1920 pixel canvas
// covers 960 pixels.
OutputMapping mappingAt(QPointF position, QSizeF size)
{
    OutputMapping mapping(position, size, 0, 1);
    return mapping;
}

// Works on its own copy. With the lock off, one side can change without the other following, as
// the NaN height case needs: its width stays 1 while the height drops to 0.01.
OutputMapping unlocked(OutputMapping mapping)
{
    mapping.aspectRatioLocked = false;
    return mapping;
}

// Scaling leaves the size field alone and moves the position so that the scaled picture keeps its
// centre. At scale 0.5 a 0.5 wide picture covers 0.25, so around the centre 0.5 it starts at
// 0.375. At scale 1.5 it covers 0.75, and around the centre 0.35 it would start at -0.025, which
// is pushed to 0.
TEST_F(OutputMappingManagerTest, EditsClampSnapAndNotify)
{
    // The size is the unscaled one, and notifications is the exact number of posts the edit makes,
    // counted after the start mapping is in place.
    struct Case {
        const char* name;
        OutputMapping start;
        bool snap;
        std::function<void(OutputMappingManager&)> edit;
        QPointF position;
        QSizeF size;
        std::size_t notifications;
    };
    // With the ratio locked, a new width is fitted into a box whose height is the present one.
    // From 0.5 by 0.25, a width of 0.8 is held back by the height 0.25 and ends at 0.5 again,
    // while 0.4 gives 0.4 by 0.2. Width 0 is raised until the shorter side reaches 0.01, so 2:1
    // gives 0.02 by 0.01; around the centre (0.25, 0.125) that starts at (0.24, 0.12). An edit
    // that ends where it began still posts twice.
    const Case cases[] = {
        {"snaps 5.76 px to the left edge", mappingAt({0, 0}, {0.5, 0.5}), true,
            [](auto& m) {
                // On a canvas 1920 wide, 0.003 is 5.76 pixels from the left edge, near enough to
                // snap to 0. The y of 0.5 already puts the lower edge on the canvas border.
                m.setPosition({0.003, 0.5});
            },
            {0, 0.5}, {0.5, 0.5}, 1},
        {"stays beyond the threshold", mappingAt({0, 0}, {0.5, 0.5}), true,
            [](auto& m) {
                // 0.02 is 38.4 pixels across 1920 and 21.6 down 1080, so neither axis snaps.
                m.setPosition({0.02, 0.02});
            },
            {0.02, 0.02}, {0.5, 0.5}, 1},
        {"centre line", mappingAt({0, 0}, {0.5, 0.5}), true,
            [](auto& m) {
                // A picture 0.5 wide is centred at x 0.25. The asked 0.252 is 3.84 pixels off and
                // snaps there, while y at 0.1 has no line near it and stays: each axis is decided
                // on its own.
                m.setPosition({0.252, 0.1});
            },
            {0.25, 0.1}, {0.5, 0.5}, 1},
        {"clamped into the canvas", mappingAt({0, 0}, {0.5, 0.5}), false,
            [](auto& m) {
                // The largest x that keeps a 0.5 wide picture inside is 1 - 0.5 = 0.5, and a
                // negative y goes to 0.
                m.setPosition({0.9, -0.2});
            },
            {0.5, 0}, {0.5, 0.5}, 1},
        {"NaN position goes to the corner", mappingAt({0.2, 0.2}, {0.5, 0.5}), false,
            [](auto& m) {
                // NaN compares false with both bounds, so a plain clamp would let it through. The
                // bad axis goes to 0 and the good one keeps its value.
                m.setPosition({std::nan(""), 0.1});
            },
            {0, 0.1}, {0.5, 0.5}, 1},
        {"size keeps its centre", mappingAt({0.25, 0.375}, {0.5, 0.25}), false,
            [](auto& m) {
                // The start is 2:1 and centred at (0.5, 0.5). The largest 2:1 size within 0.8 by
                // 0.8 is 0.8 by 0.4, and keeping the centre moves the corner to (0.1, 0.3).
                m.setSize({0.8, 0.8});
            },
            {0.1, 0.3}, {0.8, 0.4}, 2},
        {"a wider width is bounded by the height", mappingAt({0.25, 0.375}, {0.5, 0.25}), false,
            [](auto& m) { m.setWidth(0.8); }, {0.25, 0.375}, {0.5, 0.25}, 2},
        {"a narrower width", mappingAt({0.25, 0.375}, {0.5, 0.25}), false, [](auto& m) { m.setWidth(0.4); },
            {0.3, 0.4}, {0.4, 0.2}, 2},
        {"width 0 keeps both sides at the minimum, at the ratio", mappingAt({0, 0}, {0.5, 0.25}), false,
            [](auto& m) { m.setWidth(0); }, {0.24, 0.12}, {0.02, 0.01}, 2},
        {"a NaN height takes the minimum", unlocked(mappingAt({0, 0}, {1, 1})), false,
            [](auto& m) { m.setHeight(std::nan("")); }, {0, 0.495}, {1, 0.01}, 2},
        {"scale about the centre", mappingAt({0.25, 0.25}, {0.5, 0.5}), true,
            [](auto& m) { m.setScale(0.5); }, {0.375, 0.375}, {0.5, 0.5}, 2},
        {"a scale that does not fit is pushed inside", mappingAt({0.1, 0.1}, {0.5, 0.5}), false,
            [](auto& m) { m.setScale(1.5); }, {0, 0}, {0.5, 0.5}, 2},
        {"centre without clamp", mappingAt({0, 0}, {0.5, 0.5}), true, [](auto& m) { m.centerOutput(); },
            {0.25, 0.25}, {0.5, 0.5}, 1},
        {"replacement announces nothing", mappingAt({0, 0}, {1, 1}), true,
            [](auto& m) {
                // Replacing the whole mapping posts nothing, which is also why the loop below can
                // use it to set the start of each case.
                m.updateMapping(mappingAt({0.3, 0.3}, {0.2, 0.2}));
            },
            {0.3, 0.3}, {0.2, 0.2}, 0},
    };
    auto manager = make();
    for (const Case& c : cases) {
        // One manager serves all the cases, so snapping and the mapping are set anew for each, and
        // the posts of the case before are cleared.
        manager->snapToEdges = c.snap;
        manager->updateMapping(c.start);
        posted.clear();
        c.edit(*manager);
        const OutputMapping& mapping = manager->currentMapping;
        EXPECT_NEAR(mapping.position.x(), c.position.x(), 1e-9) << c.name;
        EXPECT_NEAR(mapping.position.y(), c.position.y(), 1e-9) << c.name;
        EXPECT_NEAR(mapping.size.width(), c.size.width(), 1e-9) << c.name;
        EXPECT_NEAR(mapping.size.height(), c.size.height(), 1e-9) << c.name;
        EXPECT_EQ(posted.size(), c.notifications) << c.name;
        // Where an edit posts twice, both posts must already carry the final mapping. An observer
        // is never shown a half-made state, such as a new size at the old position.
        for (const OutputMapping& announced : posted)
            EXPECT_EQ(announced, mapping) << c.name;
    }
}

// Scale is held within 0.1 to 5 and opacity within 0 to 1, while rotation is stored as given: 400
// degrees does not wrap to 40.
TEST_F(OutputMappingManagerTest, ValueClampsAndReset)
{
    auto manager = make();
    manager->setScale(10);
    EXPECT_EQ(manager->currentMapping->scale, 5.0);
    manager->setScale(0);
    EXPECT_EQ(manager->currentMapping->scale, 0.1);
    manager->setOpacity(1.5f);
    EXPECT_EQ(manager->currentMapping->opacity, 1.0f);
    manager->setOpacity(-1);
    EXPECT_EQ(manager->currentMapping->opacity, 0.0f);
    manager->setRotation(400);
    EXPECT_EQ(manager->currentMapping->rotation, 400.0f);

    // The reset mapping takes its resolution from the canvas, so the canvas gets a size of its own
    // here and the expected value is the default mapping with that size filled in. A preset is
    // applied first so that there is a selection for the reset to clear.
    manager->canvasSize = QSizeF(1280, 720);
    manager->applyPreset(manager->presets->at(2));
    manager->resetMapping();
    OutputMapping expected;
    expected.outputResolution = {1280, 720};
    EXPECT_EQ(manager->currentMapping.get(), expected);
    EXPECT_FALSE(manager->selectedPreset.get());
}

TEST_F(OutputMappingManagerTest, ScrubbingPrecisionSignificanceAndDescription)
{
    auto manager = make();
    // Rotation does not take part in scrubbing: the start value 3 is ignored and the stored one
    // remains 0.
    manager->startScrubbing(MappingParameter::rotation, 3);
    EXPECT_EQ(manager->scrubStartValue.get(), 0);
    manager->startScrubbing(MappingParameter::width, 0.5);
    EXPECT_TRUE(manager->isScrubbingW);
    manager->stopScrubbing();
    EXPECT_FALSE(manager->isScrubbingW);
    // Stopping lowers the flag but leaves the start value in place until another scrub sets it.
    EXPECT_EQ(manager->scrubStartValue.get(), 0.5);
    manager->setPrecisionMode(true);
    EXPECT_EQ(manager->scrubSensitivity.get(), 0.2);
    manager->setPrecisionMode(false);
    EXPECT_EQ(manager->scrubSensitivity.get(), 1.0);

    EXPECT_FALSE(manager->hasSignificantMapping());
    // A rotation of 0.01 still counts as none and 0.02 counts as a change. Switching the output
    // off makes the answer false whatever the mapping holds.
    manager->setRotation(0.01f);
    EXPECT_FALSE(manager->hasSignificantMapping());
    manager->setRotation(0.02f);
    EXPECT_TRUE(manager->hasSignificantMapping());
    manager->isEnabled = false;
    EXPECT_FALSE(manager->hasSignificantMapping());

    // The description multiplies the fractions by 1920 by 1080 and cuts off decimals: 0.29 × 1920
    // = 556.8 is shown as 556, not 557. The scale of 2 does not enter, so the width reads 0.5 ×
    // 1920 = 960.
    OutputMapping described = mappingAt({0.29, 0.2}, {0.5, 0.25});
    described.scale = 2;
    manager->updateMapping(described);
    EXPECT_EQ(manager->mappingDescription(), QStringLiteral("Pos: (556, 216) Size: 960×270"));
    EXPECT_TRUE(OutputMappingManager::validateMapping(OutputMapping()));
    // Running over the canvas border does not make a mapping invalid: here the right edge lies at
    // 0.9 + 1 = 1.9. A scale just above the upper limit of 5 does.
    OutputMapping wide = mappingAt({0.9, 0.9}, {1, 1});
    EXPECT_TRUE(OutputMappingManager::validateMapping(wide));
    wide.scale = 5.01;
    EXPECT_FALSE(OutputMappingManager::validateMapping(wide));
}

TEST_F(OutputMappingManagerTest, FirstStartWritesTheBuiltInsAndALaterStartReadsTheFile)
{
    {
        auto manager = make();
        ASSERT_EQ(manager->presets->size(), 6);
        EXPECT_EQ(manager->presets->at(2).name, QStringLiteral("Top Half"));
        EXPECT_FALSE(presetsFile().isEmpty());
        // The block ends without waiting for this save. The second manager still finds the preset,
        // because its read comes after the write left behind by the first.
        manager->saveCurrentAsPreset(QStringLiteral("Stage"), std::nullopt);
        EXPECT_EQ(manager->selectedPreset.get()->name, QStringLiteral("Stage"));
    }
    auto again = make();
    ASSERT_EQ(again->presets->size(), 7);
    EXPECT_EQ(again->presets->back().name, QStringLiteral("Stage"));
    EXPECT_FALSE(again->presets->back().description);
}

// Closing never waits for the writer: a save under way and a change made after it began are left to it,
// and the next manager's read comes after them.
TEST_F(OutputMappingManagerTest, AManagerClosedWhileItSavesLeavesTheSavesToTheWriterAndTheNextReadsThem)
{
    auto manager = make();
    std::promise<void> release;
    // Fulfils the promise when destroyed. If an assertion returns from the test early, the writer
    // is let go all the same; otherwise its thread would wait forever.
    struct Released {
        std::promise<void>& promise;
        ~Released() { promise.set_value(); }
    };
    // Declared after the promise, so it is destroyed first and never refers to a promise that is
    // gone. The optional lets the test release the writer at a moment it chooses.
    std::optional<Released> holding(std::in_place, release);
    // The writer is one queue shared by the managers, so a task that blocks holds back every save
    // and read posted after it. A shared future can be copied, and so can the lambda that captures
    // it.
    OutputMappingManager::presetsWriter()->post([held = release.get_future().share()] { held.wait(); });
    // The first save is now stuck behind the held task, and the second change arrives while that
    // save is under way. These are the two kinds of work a closing manager can leave behind.
    manager->saveCurrentAsPreset(QStringLiteral("Under Way"), std::nullopt);
    manager->saveCurrentAsPreset(QStringLiteral("Asked For"), std::nullopt);
    ASSERT_TRUE(manager->savingPresets());
    manager.reset();

    // The fixture's make() would wait here for a list that cannot arrive, since the writer is
    // still held. The new manager is therefore built directly and is seen before it has loaded.
    auto again = std::move(*OutputMappingManager::make(
        tessaroy::platform::Device::systemDefault(), presetsPath(), notifications));
    EXPECT_FALSE(again->presetsLoaded.get());
    holding.reset();
    tessaroy::test::waitForPresetSaves(*again);
    ASSERT_GE(again->presets->size(), 2);
    // The last two places also show the order: the change made during the save comes after the one
    // being saved.
    EXPECT_EQ(again->presets->at(again->presets->size() - 2).name, QStringLiteral("Under Way"));
    EXPECT_EQ(again->presets->back().name, QStringLiteral("Asked For"));
}

// The end of the process turns the loop until what closed managers left to the writer is written.
TEST_F(OutputMappingManagerTest, TheEndWaitsForTheSavesLeftToTheWriter)
{
    auto manager = make();
    std::promise<void> release;
    OutputMappingManager::presetsWriter()->post([held = release.get_future().share()] { held.wait(); });
    manager->saveCurrentAsPreset(QStringLiteral("Last Edit"), std::nullopt);
    manager.reset();
    // finishPresetSaves does not return until the writer is done, so the release has to come from
    // another thread. That thread is joined before the promise it refers to goes out of scope.
    std::thread releasing([&release] { release.set_value(); });
    OutputMappingManager::finishPresetSaves();
    releasing.join();
    const auto stored = tessaroy::output::OutputPresetFile::read(presetsPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->presets.back().name, QStringLiteral("Last Edit"));
}

// The shorter list of a delete is built off the main thread; closing before it lands still deletes.
TEST_F(OutputMappingManagerTest, ADeleteAskedForJustBeforeClosingIsSaved)
{
    auto manager = make();
    manager->saveCurrentAsPreset(QStringLiteral("Doomed"), std::nullopt);
    // The preset must be in the file before it is deleted. Otherwise its absence at the end could
    // also mean that it had never been saved.
    tessaroy::test::waitForPresetSaves(*manager);
    const QUuid doomed = manager->presets->back().id;
    // No wait between this call and the reset: the manager closes while the shorter list may still
    // be in the making.
    manager->deletePresets({doomed});
    manager.reset();
    OutputMappingManager::finishPresetSaves();
    const auto stored = tessaroy::output::OutputPresetFile::read(presetsPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->presets.size(), 6);
    EXPECT_FALSE(
        std::ranges::any_of(stored->presets, [&](const auto& preset) { return preset.id == doomed; }));
}

TEST_F(OutputMappingManagerTest, AnUnreadableFileKeepsTheBuiltInsAndIsLeftAlone)
{
    // Written before the manager exists, so the start finds a file it cannot parse. The built-in
    // presets are then shown but not written over it.
    QFile file(presetsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    auto manager = make();
    EXPECT_EQ(manager->presets->size(), 6);
    EXPECT_EQ(presetsFile(), QByteArray("not json"));
}

TEST_F(OutputMappingManagerTest, AnAppliedPresetStaysSelectedUntilTheMappingMoves)
{
    auto manager = make();
    // The canvas gets a resolution that the preset's own mapping does not have. Applying puts the
    // canvas resolution into the current mapping, so comparing whole mappings would drop the
    // selection at once.
    manager->canvasSize = QSizeF(3840, 2160);
    const QByteArray before = presetsFile();
    const OutputMappingPreset topHalf = manager->presets->at(2);
    posted.clear();
    manager->applyPreset(topHalf);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].size, QSizeF(1, 0.5));
    EXPECT_EQ(posted[0].outputResolution, QSizeF(3840, 2160));
    EXPECT_EQ(manager->selectedPreset.get()->id, topHalf.id);
    // Applying a preset changes the mapping, not the list, so nothing is written.
    EXPECT_EQ(presetsFile(), before);

    // The next publication keeps it although the resolutions differ.
    manager->setOpacity(1);
    EXPECT_TRUE(manager->selectedPreset.get());
    // Opacity 1 was the value already held; 0.5 departs from the preset and ends the selection.
    manager->setOpacity(0.5f);
    EXPECT_FALSE(manager->selectedPreset.get());
}

TEST_F(OutputMappingManagerTest, PresetListOperations)
{
    auto manager = make();
    const OutputMappingPreset leftThird = manager->presets->at(4);
    // A duplicate goes to the end of the list with " Copy" added to its name and an id of its own.
    // Without the new id, the update and delete below could not tell it from the preset it came
    // from.
    manager->duplicatePreset(leftThird);
    const OutputMappingPreset copy = manager->presets->back();
    EXPECT_EQ(copy.name, QStringLiteral("Left Third Copy"));
    EXPECT_NE(copy.id, leftThird.id);

    manager->applyPreset(copy);
    manager->setPosition({0.2, 0});
    // The preset is found by its id and takes the manager's current mapping, not the one in the
    // argument: copy still holds the old position, yet 0.2 is stored. The update also selects the
    // preset again after the move.
    manager->updatePreset(copy);
    EXPECT_EQ(manager->presets->back().mapping.position, QPointF(0.2, 0));
    EXPECT_EQ(manager->selectedPreset.get()->id, copy.id);

    manager->deletePreset(copy);
    // The shorter list is built off the main thread, so the size is right only after this wait.
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_EQ(manager->presets->size(), 6);
    EXPECT_FALSE(manager->selectedPreset.get());

    const QByteArray before = presetsFile();
    // A preset whose id is not in the list is neither added nor written.
    OutputMappingPreset stranger(QStringLiteral("Nowhere"), OutputMapping(), std::nullopt);
    manager->updatePreset(stranger);
    EXPECT_EQ(presetsFile(), before);
}

TEST_F(OutputMappingManagerTest, EditsWhileASaveRunsAreSavedTogetherAndASelectionIsDeletedInOneChange)
{
    auto manager = make();
    const qsizetype builtIn = manager->presets->size();
    for (int index = 0; index < 40; ++index)
        manager->saveCurrentAsPreset(QStringLiteral("Stage %1").arg(index), std::nullopt);
    // Not yet in the file: marked so until it is.
    EXPECT_FALSE(manager->unsavedPresets->isEmpty());
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_TRUE(manager->unsavedPresets->isEmpty());
    EXPECT_EQ(tessaroy::output::OutputPresetFile::read(presetsPath())->presets.size(), builtIn + 40);

    // Every second of the 40 added presets is picked, which makes 20 ids scattered over the list.
    // Deleting them must not depend on their standing next to each other.
    QSet<QUuid> doomed;
    for (qsizetype index = builtIn; index < builtIn + 40; index += 2)
        doomed.insert(manager->presets->at(index).id);
    int changes = 0;
    // Counts how often the list is about to change. Removing the 20 ids one after another would
    // give 20 changes; the whole set must go in one.
    const auto counting = manager->presets.willChange.connect(
        manager.get(), [&](const QList<OutputMappingPreset>&) { ++changes; });
    manager->deletePresets(doomed);
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->presets->size(), builtIn + 20);
    tessaroy::test::waitForPresetSaves(*manager);
    const auto names = [](const QList<OutputMappingPreset>& list) {
        QStringList found;
        for (const OutputMappingPreset& preset : list)
            found.append(preset.name);
        return found;
    };
    const auto stored = tessaroy::output::OutputPresetFile::read(presetsPath());
    ASSERT_TRUE(stored);
    // Comparing names in sequence checks the order as well as the number: file and memory must
    // hold the same list.
    EXPECT_EQ(names(stored->presets), names(manager->presets.get()));
}

// The file is read off the main thread: what is made or imported before its list arrives follows the
// stored presets, and no save writes the file without them.
TEST_F(OutputMappingManagerTest, EditsAndImportsBeforeTheFileIsReadFollowTheStoredPresets)
{
    const auto named = [](const char* name) {
        return OutputMappingPreset(QString::fromUtf8(name), OutputMapping(), std::nullopt);
    };
    // The store exists before the manager does, so this is not a first start and no built-in
    // presets join the list.
    ASSERT_TRUE(tessaroy::output::OutputPresetFile::write(presetsPath(), {named("Kept A"), named("Kept B")}));
    const QString importPath = folder.filePath(QStringLiteral("import.json"));
    ASSERT_TRUE(tessaroy::output::OutputPresetFile::write(importPath, {named("Kept A"), named("Fresh")}));
    const auto names = [](const QList<OutputMappingPreset>& list) {
        QStringList found;
        for (const OutputMappingPreset& preset : list)
            found.append(preset.name);
        return found;
    };

    // Built without waiting, so that the list is still on its way during the edits below.
    auto manager = std::move(*OutputMappingManager::make(
        tessaroy::platform::Device::systemDefault(), presetsPath(), notifications));
    ASSERT_FALSE(manager->presetsLoaded.get());
    manager->saveCurrentAsPreset(QStringLiteral("Meanwhile"), std::nullopt);
    manager->saveCurrentAsPreset(QStringLiteral("Dropped"), std::nullopt);
    // Deleted before the stored list arrives, this preset must not come back when the edits are
    // joined to it.
    manager->deletePreset(manager->presets->back());
    const auto imported = importNow(*manager, importPath);
    ASSERT_TRUE(imported) << imported.error().toStdString();
    EXPECT_EQ(imported->added, 1);
    // "Kept A" exists in the stored file alone. That it is skipped shows that the import waited
    // for that list before it compared names.
    EXPECT_EQ(imported->skippedNames, QStringList {QStringLiteral("Kept A")});
    tessaroy::test::waitForPresetSaves(*manager);

    // Stored presets come first, then those made before the list arrived, then the imported one.
    const QStringList expected {"Kept A", "Kept B", "Meanwhile", "Fresh"};
    EXPECT_EQ(names(manager->presets.get()), expected);
    EXPECT_TRUE(manager->unsavedPresets->isEmpty());
    const auto stored = tessaroy::output::OutputPresetFile::read(presetsPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(names(stored->presets), expected);
}

// Closed before the file's list arrived: the file stays as it was, and an import waiting for the list
// ends as closed.
TEST_F(OutputMappingManagerTest, AManagerClosedBeforeTheFileIsReadLeavesItAlone)
{
    const OutputMappingPreset kept(QStringLiteral("Kept"), OutputMapping(), std::nullopt);
    ASSERT_TRUE(tessaroy::output::OutputPresetFile::write(presetsPath(), {kept}));
    const QString importPath = folder.filePath(QStringLiteral("import.json"));
    ASSERT_TRUE(tessaroy::output::OutputPresetFile::write(
        importPath, {OutputMappingPreset(QStringLiteral("Fresh"), OutputMapping(), std::nullopt)}));
    const QByteArray before = presetsFile();
    auto manager = std::move(*OutputMappingManager::make(
        tessaroy::platform::Device::systemDefault(), presetsPath(), notifications));
    manager->saveCurrentAsPreset(QStringLiteral("Meanwhile"), std::nullopt);
    // Under way when the manager goes: reading its file, or waiting for the list that never comes.
    auto importing = manager->importPresets(importPath);
    // The import task outlives the manager. It has to end with an error of its own rather than go
    // on using the closed manager.
    manager.reset();
    const auto imported = QCoro::waitFor(std::move(importing));
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error(), QStringLiteral("the output mapping was closed meanwhile"));
    // Gives a late write the time to land before the file is compared; without it the check could
    // pass simply by being early.
    tessaroy::test::spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(presetsFile(), before);
}

TEST_F(OutputMappingManagerTest, ExportAndImportByName)
{
    auto manager = make();
    const QString exportPath = folder.filePath(QStringLiteral("exported.json"));
    ASSERT_TRUE(QCoro::waitFor(manager->exportPresets(exportPath)));
    // Every exported name is already in the list, so the import succeeds and adds nothing.
    EXPECT_TRUE(importNow(*manager, exportPath));
    EXPECT_EQ(manager->presets->size(), 6);

    tessaroy::output::OutputMappingPresetCollection document;
    // Names count within the imported file too. The first "A" is added, "Top Half" is skipped as a
    // built-in name, and the second "A" is skipped because of the first.
    document.presets = {OutputMappingPreset(QStringLiteral("A"), OutputMapping(), std::nullopt),
        OutputMappingPreset(QStringLiteral("Top Half"), OutputMapping(), std::nullopt),
        OutputMappingPreset(QStringLiteral("A"), OutputMapping(), QStringLiteral("second"))};
    const QString importPath = folder.filePath(QStringLiteral("import.json"));
    QFile file(importPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*tessaroy::platform::encodeAsJson(document));
    file.close();
    const auto first = importNow(*manager, importPath);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->added, 1);
    EXPECT_EQ(first->skippedNames, QStringList({QStringLiteral("Top Half"), QStringLiteral("A")}));
    ASSERT_EQ(manager->presets->size(), 7);
    // The added "A" has no description, so it is the first of the two and not the one described as
    // "second".
    EXPECT_FALSE(manager->presets->back().description);
    const auto again = importNow(*manager, importPath);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->added, 0);
    // On the second run both entries named "A" and "Top Half" are found in the list, so 3 names
    // are skipped and none is added.
    EXPECT_EQ(again->skippedNames.size(), 3);
    EXPECT_EQ(manager->presets->size(), 7);

    EXPECT_FALSE(importNow(*manager, presetsPath() + QStringLiteral(".missing")));
}

// Three presets, laid out over many lines as a person would have edited them.
nlohmann::json threePresetDocument()
{
    tessaroy::output::OutputMappingPresetCollection document;
    for (const char* name : {"One", "Two", "Three"})
        document.presets.append(
            OutputMappingPreset(QString::fromLatin1(name), OutputMapping(), std::nullopt));
    // Parsed into a JSON tree so that a test can spoil a single field and leave the rest of the
    // document valid.
    return nlohmann::json::parse(tessaroy::platform::encodeAsJson(document)->toStdString());
}

TEST_F(OutputMappingManagerTest, ADamagedDocumentIsRefusedWholeWithWhereAndWhy)
{
    const std::string whole = threePresetDocument().dump(2);
    nlohmann::json wrongType = threePresetDocument();
    // Index 1 is the second preset. The message names it as "preset 2" for the reader, and the
    // JSON path after it keeps the zero-based presets[1].
    wrongType["presets"][1]["mapping"]["scale"] = "big";
    nlohmann::json outOfRange = threePresetDocument();
    // A number of the right type, but above the upper scale limit of 5, so it is refused for its
    // range and not for its type.
    outOfRange["presets"][1]["mapping"]["scale"] = 50;
    const struct {
        const char* what;
        std::string text;
        QString reason;
    } cases[] = {
        {"cut in the middle", whole.substr(0, whole.size() / 2), QStringLiteral("unexpected end of input")},
        {"a preset of the wrong type", wrongType.dump(2),
            QStringLiteral("preset 2: Wrong type at presets[1].mapping.scale")},
        {"a preset out of range", outOfRange.dump(2), QStringLiteral("preset 2: values out of range")},
    };
    auto manager = make();
    const QList<OutputMappingPreset> before = manager->presets;
    const QByteArray file = presetsFile();
    const QString importPath = folder.filePath(QStringLiteral("import.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile document(importPath);
        ASSERT_TRUE(document.open(QIODevice::WriteOnly | QIODevice::Truncate));
        document.write(QByteArray::fromStdString(c.text));
        document.close();
        const auto imported = importNow(*manager, importPath);
        ASSERT_FALSE(imported);
        EXPECT_TRUE(imported.error().contains(c.reason)) << imported.error().toStdString();
        // The presets before and after the damaged one are fine, yet none of them may be added.
        EXPECT_EQ(manager->presets.get(), before);
        EXPECT_EQ(presetsFile(), file);
    }
    // The line of the cut, where the operator can look for it.
    QFile(importPath).remove();
    QFile cut(importPath);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(QByteArray::fromStdString(whole.substr(0, whole.size() / 2)));
    cut.close();
    const int lines = int(std::count(whole.begin(), whole.begin() + long(whole.size() / 2), '\n')) + 1;
    EXPECT_TRUE(
        importNow(*manager, importPath).error().startsWith(QStringLiteral("line %1, column ").arg(lines)));
}

// A document of `count` presets named "<prefix> <index>".
QByteArray documentOf(qsizetype count, const QString& prefix)
{
    tessaroy::output::OutputMappingPresetCollection document;
    document.presets.reserve(count);
    // The running number makes each name unique, so nothing is skipped as a duplicate within the
    // document.
    for (qsizetype index = 0; index < count; ++index)
        document.presets.append(
            OutputMappingPreset(prefix + u' ' + QString::number(index), OutputMapping(), std::nullopt));
    return *tessaroy::platform::encodeAsJson(document);
}

// Returns void because gtest's ASSERT macros need that. A failure here leaves this helper and not
// the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(OutputMappingManagerTest, AnImportOfAnythingButAPresetsFileWithinItsBoundsIsRefusedWithTheReason)
{
    auto manager = make();
    const QList<OutputMappingPreset> before = manager->presets;
    const QByteArray file = presetsFile();
    struct Case {
        QString what;
        QString path;
        QString reason;
    };
    std::vector<Case> cases;
    // Each planted entry is something other than a regular file, and the import must say so
    // instead of reading it.
    for (const auto& entry : tessaroy::test::plantHostileEntries(folder.path()))
        cases.push_back({entry.what, entry.path, QStringLiteral("Not a regular file")});
    const QString large = folder.filePath(QStringLiteral("large.json"));
    writeFile(large, {});
    // Resizing gives the file its length without writing that much content. One byte over the
    // limit is enough to be refused.
    ASSERT_TRUE(QFile::resize(large, tessaroy::output::OutputPresetFile::maximumFileBytes + 1));
    cases.push_back(
        {QStringLiteral("a file over the size bound"), large, QStringLiteral("(more than 64 MB)")});
    const QString many = folder.filePath(QStringLiteral("many.json"));
    // One preset more than the limit: 100000 + 1, the 100001 named in the expected message.
    writeFile(many,
        documentOf(tessaroy::output::OutputPresetFile::maximumImportedPresets + 1, QStringLiteral("Many")));
    cases.push_back({QStringLiteral("more presets than one import may add"), many,
        QStringLiteral("the file holds 100001 presets, more than the 100000 one import may add")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const auto imported = importNow(*manager, c.path);
        ASSERT_FALSE(imported);
        EXPECT_TRUE(imported.error().contains(c.reason)) << imported.error().toStdString();
        EXPECT_EQ(manager->presets.get(), before);
        EXPECT_EQ(presetsFile(), file);
    }
}

// Every name is looked up once: the most presets one import may add take moments to import, to
// import again and to join with as many more.
TEST_F(OutputMappingManagerTest, LongListsAreImportedByName)
{
    const qsizetype count = tessaroy::output::OutputPresetFile::maximumImportedPresets;
    auto manager = make();
    const qsizetype builtIn = manager->presets->size();
    const QString walls = folder.filePath(QStringLiteral("walls.json"));
    const QString screens = folder.filePath(QStringLiteral("screens.json"));
    writeFile(walls, documentOf(count, QStringLiteral("Wall")));
    writeFile(screens, documentOf(count, QStringLiteral("Screen")));
    const struct {
        QString path;
        qsizetype added;
    } imports[] = {{walls, count}, {walls, 0}, {screens, count}};
    for (const auto& step : imports) {
        const auto imported = importNow(*manager, step.path);
        ASSERT_TRUE(imported) << imported.error().toStdString();
        EXPECT_EQ(imported->added, step.added);
        EXPECT_EQ(imported->skippedNames.size(), count - step.added);
    }
    EXPECT_EQ(manager->presets->size(), builtIn + 2 * count);
    // Checked without a wait: by the time an import reports success, its presets are already in
    // the file.
    EXPECT_TRUE(manager->unsavedPresets->isEmpty());
}

TEST_F(OutputMappingManagerTest, APresetsFileThatCannotBeWrittenIsToldAndAnImportAddsNothing)
{
    // The store gets a folder of its own, so that it can be taken away later while the import file
    // beside it stays readable.
    const QString inner = folder.filePath(QStringLiteral("inner"));
    ASSERT_TRUE(QDir().mkpath(inner));
    auto made = OutputMappingManager::make(tessaroy::platform::Device::systemDefault(),
        QDir(inner).filePath(QStringLiteral("TessaroyOutputPresets.json")), notifications);
    ASSERT_TRUE(made);
    auto manager = std::move(*made);
    tessaroy::test::waitForPresetSaves(*manager);
    const QString importPath = folder.filePath(QStringLiteral("import.json"));
    tessaroy::output::OutputMappingPresetCollection document;
    document.presets = {OutputMappingPreset(QStringLiteral("Fresh"), OutputMapping(), std::nullopt)};
    QFile file(importPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*tessaroy::platform::encodeAsJson(document));
    file.close();
    // Gone, and a file in its place: not even root writes there.
    ASSERT_TRUE(QDir(inner).removeRecursively());
    QFile blocker(inner);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const qsizetype count = manager->presets->size();

    const auto imported = importNow(*manager, importPath);
    ASSERT_FALSE(imported);
    EXPECT_TRUE(imported.error().startsWith(QStringLiteral("the presets could not be saved: ")));
    EXPECT_EQ(manager->presets->size(), count);
    // The failed import is told through its result and leaves the list as it was. The failure
    // field belongs to edits that were kept but not saved, so it stays empty.
    EXPECT_FALSE(manager->presetsSaveFailure.get());

    EXPECT_TRUE(manager->unsavedPresets->isEmpty());

    // Kept in memory, and marked as what the file does not hold.
    manager->saveCurrentAsPreset(QStringLiteral("Stage"), std::nullopt);
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_EQ(manager->presets->size(), count + 1);
    ASSERT_TRUE(manager->presetsSaveFailure.get());
    EXPECT_FALSE(manager->presetsSaveFailure.get()->isEmpty());
    EXPECT_EQ(manager->unsavedPresets.get(), QSet<QUuid> {manager->presets->back().id});

    // The folder is made again where the store is written.
    ASSERT_TRUE(QFile::remove(inner));
    // One more edit is enough to try again. The save writes the whole list, so the earlier "Stage"
    // reaches the file too and both the failure and the marks are cleared.
    manager->duplicatePreset(manager->presets->back());
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_FALSE(manager->presetsSaveFailure.get());
    EXPECT_TRUE(manager->unsavedPresets->isEmpty());
}

// As on a new account: no data folder yet, and nothing among the documents.
class EmptyHome {
public:
    // The old values are read before the first is replaced. The two XDG variables are set as well
    // because they take precedence over HOME when the data and config folders are looked up.
    EmptyHome()
    {
        for (const char* name : names)
            saved_.append(qgetenv(name));
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".local/share"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
    }
    // Puts the values back by position, which relies on saved_ having been filled in the order of
    // names. This runs before home_ is destroyed, so the environment no longer points to the
    // folder when it is removed.
    ~EmptyHome()
    {
        for (qsizetype index = 0; index < saved_.size(); ++index)
            qputenv(names[index], saved_[index]);
    }
    QString path() const { return home_.path(); }

private:
    // The constructor and destructor walk this list to save and restore. A variable added here
    // also needs its own value set in the constructor.
    static constexpr const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    QTemporaryDir home_;
    QList<QByteArray> saved_;
};

TEST_F(OutputMappingManagerTest, OnANewAccountPresetsAreStoredKeptAcrossStartsAndImportedBack)
{
    // Declared first, so the replaced environment outlasts the managers made below.
    const EmptyHome home;
    const QString store = OutputMappingManager::defaultPresetsPath();
    // Shows that the default path follows the replaced environment, so the test cannot touch the
    // presets of the account it runs under.
    ASSERT_TRUE(store.startsWith(home.path()));
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(store).absolutePath()));
    // Stands for one start of the program, with the default store and the place where presets were
    // kept earlier.
    const auto start = [&] {
        auto manager = std::move(*OutputMappingManager::make(tessaroy::platform::Device::systemDefault(),
            store, notifications, tessaroy::output::OutputPresetFile::earlierDefaultPath()));
        tessaroy::test::waitForPresetSaves(*manager);
        return manager;
    };
    auto manager = start();
    manager->saveCurrentAsPreset(QStringLiteral("Wall Left"), std::nullopt);
    tessaroy::test::waitForPresetSaves(*manager);
    EXPECT_FALSE(manager->presetsSaveFailure.get());
    EXPECT_TRUE(manager->unsavedPresets->isEmpty());
    const qsizetype count = manager->presets->size();
    const QString exported = QDir(home.path()).filePath(QStringLiteral("exported.json"));
    ASSERT_TRUE(QCoro::waitFor(manager->exportPresets(exported)));
    // Closed before the next start. Assigning the new manager straight away would have both alive
    // on the same store for a while.
    manager.reset();

    manager = start();
    ASSERT_EQ(manager->presets->size(), count);
    EXPECT_EQ(manager->presets->back().name, QStringLiteral("Wall Left"));
    // Deleted without a wait. The import adds the preset back only if it sees the deletion, since
    // a name still in the list would be skipped.
    manager->deletePreset(manager->presets->back());
    const auto imported = importNow(*manager, exported);
    ASSERT_TRUE(imported) << imported.error().toStdString();
    EXPECT_EQ(imported->added, 1);
    EXPECT_EQ(manager->presets->back().name, QStringLiteral("Wall Left"));
}

TEST_F(OutputMappingManagerTest, PresetsOfAnEarlierBuildThatCannotBeMovedAreToldWhereTheyAre)
{
    const QString earlier = folder.filePath(QStringLiteral("TessaroyOutputPresets.json"));
    {
        // A first manager writes the built-in presets to the earlier place, so there is a valid
        // file to be moved.
        auto first
            = OutputMappingManager::make(tessaroy::platform::Device::systemDefault(), earlier, notifications);
        ASSERT_TRUE(first);
        tessaroy::test::waitForPresetSaves(**first);
    }
    // A file where the store's folder would be made.
    const QString blocked = folder.filePath(QStringLiteral("data"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto manager = std::move(*OutputMappingManager::make(tessaroy::platform::Device::systemDefault(),
        QDir(blocked).filePath(QStringLiteral("TessaroyOutputPresets.json")), notifications, earlier));
    tessaroy::test::waitForPresetSaves(*manager);
    ASSERT_TRUE(manager->presetsFileNotice.get());
    // The notice has to name the full path, because the presets remain in the old place and the
    // user must be able to find them.
    EXPECT_TRUE(manager->presetsFileNotice.get()->contains(earlier))
        << manager->presetsFileNotice.get()->toStdString();
    EXPECT_TRUE(QFile::exists(earlier));
}

// A presets file that is no file opens as the built-in presets, told; the first write moves what is
// there aside unread.
TEST_F(OutputMappingManagerTest, APresetsFileThatIsNoFileIsToldAndMovedAsideOnTheFirstWrite)
{
    // The links first: once a pipe's place holds the written file, a link to it is a link to a file.
    auto entries = tessaroy::test::plantHostileEntries(folder.path());
    std::reverse(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        // The device itself is no place to write at.
        if (!entry.path.startsWith(folder.path()))
            continue;
        SCOPED_TRACE(entry.what.toStdString());
        auto manager = std::move(*OutputMappingManager::make(
            tessaroy::platform::Device::systemDefault(), entry.path, notifications));
        tessaroy::test::waitForPresetSaves(*manager);
        ASSERT_TRUE(manager->presetsFileNotice.get());
        EXPECT_TRUE(manager->presetsFileNotice.get()->contains(QStringLiteral("Not a regular file")))
            << manager->presetsFileNotice.get()->toStdString();
        EXPECT_EQ(manager->presets->size(), OutputMappingManager::builtInPresets().size());
        manager->saveCurrentAsPreset(QStringLiteral("Stage"), std::nullopt);
        tessaroy::test::waitForPresetSaves(*manager);
        EXPECT_FALSE(manager->presetsSaveFailure.get());
        // isFile() follows links, so the second check is needed to show that a real file stands
        // there and not a link to one.
        EXPECT_TRUE(QFileInfo(entry.path).isFile() && !QFileInfo(entry.path).isSymLink());
        // exists() follows links too and is false for a link whose target is gone. A link that was
        // moved aside is therefore also accepted by being a link.
        EXPECT_TRUE(QFileInfo(entry.path + QStringLiteral(".backup")).exists()
            || QFileInfo(entry.path + QStringLiteral(".backup")).isSymLink());
    }
}

// What stands where an earlier build kept its presets is read, never moved, and only a regular file.
TEST_F(OutputMappingManagerTest, AnEarlierStoreThatIsNoFileStaysWhereItIsAndIsTold)
{
    for (const auto& entry : tessaroy::test::plantHostileEntries(folder.path())) {
        SCOPED_TRACE(entry.what.toStdString());
        // The data folder does not exist at first, so the manager finds no store and turns to the
        // earlier place.
        const QString store = folder.filePath(QStringLiteral("data/TessaroyOutputPresets.json"));
        auto manager = std::move(*OutputMappingManager::make(
            tessaroy::platform::Device::systemDefault(), store, notifications, entry.path));
        tessaroy::test::waitForPresetSaves(*manager);
        ASSERT_TRUE(manager->presetsFileNotice.get());
        EXPECT_TRUE(manager->presetsFileNotice.get()->contains(QStringLiteral("Not a regular file")))
            << manager->presetsFileNotice.get()->toStdString();
        // The entry must still be there afterwards, in contrast to one at the store's own path,
        // which is moved aside.
        EXPECT_TRUE(QFileInfo(entry.path).exists());
        EXPECT_EQ(manager->presets->size(), OutputMappingManager::builtInPresets().size());
        // Removes what this round may have written, so that the next entry is again met without a
        // store.
        QFile::remove(store);
    }
}

} // namespace
