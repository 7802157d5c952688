/*
 * Keeps the list of presets in memory and mirrors each change to a folder of JSON files. The
 * constructor loads the folder and fills the list; afterwards add, update and delete change the
 * published list first and then touch the disk, so a failed write leaves the change in memory.
 * `loadedFiles_` links the two sides: loading records which files an id came from, and saving or
 * deleting uses the entry up to remove files under other names. Ids are checked before they become
 * part of a path.
 */
#include "Effects/PresetManager.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Log/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tessaroy::effects {

namespace {

const QString unsafeIDText = QStringLiteral("The preset id cannot be used as a file name: ");

// Hex digits and hyphens only, so a fresh id passes `isSafePresetID`.
QString newPresetID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

PresetManager::PresetManager(QString presetsDirectory)
    : presets(this, {})
    , selectedPresetID(this, std::nullopt)
    , presetsDirectory_(std::move(presetsDirectory))
{
    // Made before loading, which reports a missing folder. A failure does not stop construction:
    // the manager goes on with presets in memory.
    if (!QDir().mkpath(presetsDirectory_))
        platform::console(
            QStringLiteral("Error creating presets directory: The folder could not be created: ")
            + presetsDirectory_);
    loadPresets();
    // Also reached when the folder holds only files that were skipped; those stay beside the new
    // default preset's file.
    if (presets->isEmpty()) {
        const Preset preset {newPresetID(), QStringLiteral("Default Preset"), {}, 0, false};
        presets = QList<Preset> {preset};
        selectedPresetID = preset.id;
        savePreset(preset);
    }
}

std::optional<Preset> PresetManager::selectedPreset() const
{
    // Tested before the loop, which dereferences the optional.
    if (!selectedPresetID.get())
        return std::nullopt;
    for (const Preset& preset : presets.get()) {
        if (preset.id == *selectedPresetID.get())
            return preset;
    }
    return std::nullopt;
}

// Writes the file only; the published list is left to the callers. The steps run in a fixed order:
// the id is checked before it enters a path, and files of other names are removed only after the
// new one is written, so a failure at any step leaves the files the preset was read from in place.
void PresetManager::savePreset(const Preset& preset)
{
    if (!isSafePresetID(preset.id)) {
        platform::console(QStringLiteral("Error saving preset: ") + unsafeIDText + preset.id);
        return;
    }
    auto bytes = preset.encode();
    if (!bytes) {
        platform::console(QStringLiteral("Error saving preset: ") + bytes.error().description());
        return;
    }
    if (auto written = platform::writeFileAtomically(filePath(preset.id), *bytes); !written) {
        platform::console(QStringLiteral("Error saving preset: ") + written.error().description());
        return;
    }
    // The preset now lives in "<id>.json"; a file of another name would bring the old state back.
    removeLoadedFiles(preset.id, filePath(preset.id));
}

void PresetManager::removeLoadedFiles(const QString& id, const QString& kept)
{
    // `take` also drops the entry, so a later save or delete of this id no longer goes through
    // these paths. An id that was not loaded gives an empty list.
    const QStringList files = loadedFiles_.take(id);
    for (const QString& path : files) {
        if (path == kept)
            continue;
        QFile file(path);
        // A file that is already gone is no error.
        if (file.exists() && !file.remove())
            platform::console(
                QStringLiteral("Error deleting preset file: ") + file.errorString() + ": " + file.fileName());
    }
}

bool PresetManager::addPreset(const QString& name)
{
    const Preset preset {newPresetID(), name, {}, 0, false};
    // The list is changed as a copy and assigned once, so `presets` goes straight from the old
    // list to the complete new one.
    QList<Preset> list = presets;
    list.append(preset);
    presets = std::move(list);
    // Set after the list, so that the selection names a preset already in it.
    selectedPresetID = preset.id;
    savePreset(preset);
    return true;
}

bool PresetManager::deletePreset(const Preset& preset)
{
    // Copied first: `preset` may be an element of the list replaced below, and the id is needed
    // until the end.
    const QString id = preset.id;
    QList<Preset> list = presets;
    list.removeIf([&](const Preset& entry) { return entry.id == id; });
    presets = std::move(list);
    // Only a selection of the deleted id moves, to the first preset left or to none.
    if (selectedPresetID.get() == id)
        selectedPresetID = presets->isEmpty() ? std::nullopt : std::optional(presets->first().id);
    // The files it was read from, whatever their names: listed by the folder, so safe as paths.
    const bool wasLoaded = loadedFiles_.contains(id);
    // An id unfit for a path can still have come from a file, for instance id "a/b" read from
    // "x.json". That file goes by its recorded path, and "<id>.json" is never formed.
    if (!isSafePresetID(id)) {
        removeLoadedFiles(id);
        if (!wasLoaded)
            platform::console(QStringLiteral("Error deleting preset file: ") + unsafeIDText + id);
        return true;
    }
    // "<id>.json" is kept out here because it is removed just below, where a failure is reported
    // once. `wasLoaded` had to be read earlier, as this call drops the entry.
    removeLoadedFiles(id, filePath(id));
    QFile file(filePath(id));
    // A preset read only from a file of another name need not have "<id>.json".
    if (!file.remove() && (file.exists() || !wasLoaded))
        platform::console(
            QStringLiteral("Error deleting preset file: ") + file.errorString() + ": " + file.fileName());
    return true;
}

bool PresetManager::updatePreset(const Preset& given)
{
    // A copy first: `given` may be an element of the list replaced below.
    const Preset preset = given;
    QList<Preset> list = presets;
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const Preset& entry) { return entry.id == preset.id; });
    // An unknown id changes nothing, neither the list nor the disk.
    if (found == list.end())
        return false;
    *found = preset;
    presets = std::move(list);
    savePreset(preset);
    return true;
}

bool PresetManager::isSafePresetID(const QString& id)
{
    // Dots within a name are allowed: "a.b" is kept in "a.b.json".
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
        && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

// Gathers the readable presets in a local list and publishes it in one go, then selects the first.
// A bad file costs only itself, since the loop moves on to the next.
void PresetManager::loadPresets()
{
    presets = QList<Preset> {};
    const QDir directory(presetsDirectory_);
    QList<Preset> loaded;
    if (!directory.exists()) {
        platform::console(QStringLiteral("Error reading presets directory: The folder does not exist: ")
            + presetsDirectory_);
    } else {
        // Sorted by name, so the order (and the first, selected preset) is the same at every start.
        const QFileInfoList entries = directory.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            // Compared in lower case, so "A.JSON" is loaded too.
            if (entry.suffix().toLower() != QLatin1String("json"))
                continue;
            // Files that an atomic write uses before its final rename are not presets, even if
            // their names end in ".json"; they are passed over without a console line.
            if (platform::isAtomicWriteTemporaryFile(entry.fileName()))
                continue;
            const QString path = entry.absoluteFilePath();
            const auto skipped = [&](const QString& why) {
                platform::console(QStringLiteral("⚠️ Skipped preset file (left as it is): ") + path
                    + QStringLiteral(": ") + why);
            };
            // Checked on what is read: a pipe or a device in the folder cannot hold the start.
            const auto bytes
                = platform::RegularFile::read(path, maxPresetFileBytes, platform::LastLink::followed);
            if (!bytes) {
                skipped(bytes.error().description());
                continue;
            }
            auto preset = Preset::decode(*bytes);
            if (!preset) {
                skipped(preset.error().description());
                continue;
            }
            // Recorded before the move below, which would leave `preset->id` unspecified. Several
            // files may hold the same id, so paths are appended.
            loadedFiles_[preset->id].append(path);
            loaded.append(std::move(*preset));
        }
    }
    if (!loaded.isEmpty())
        presets = loaded;
    selectedPresetID = presets->isEmpty() ? std::nullopt : std::optional(presets->first().id);
}

QString PresetManager::filePath(const QString& id) const
{
    // The id goes into the path unchanged, so callers check it with `isSafePresetID` first.
    return QDir(presetsDirectory_).filePath(id + QStringLiteral(".json"));
}

} // namespace tessaroy::effects
