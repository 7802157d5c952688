// The user's effect presets, one JSON file each, named by the preset's id and ".json", in a folder the
// owner chooses. Loads every preset file at construction (making a "Default Preset" when there is
// none), keeps the selection, and writes or deletes a preset's file as presets are added, changed and
// removed; a preset read from a file of another name is found by its id, so deleting or saving it
// deals with that file. A file that is too large, unreadable or no preset is skipped with a console
// line naming it, and left as it is. File-system failures are reported by a console line and never
// lose the in-memory change.
// Ids come out of files, so only ids that are a plain file name (`isSafePresetID`) are ever used in a
// path; other presets stay listed but no file is written or deleted for them. Files are written
// atomically. Main thread only; file work runs synchronously on it.
#pragma once

#include "Effects/Preset.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaroy::effects {

class PresetManager : public platform::ObservableObject {
public:
    // Larger preset files are refused: a preset is a few hundred bytes.
    static constexpr qint64 maxPresetFileBytes = 1024 * 1024;

    explicit PresetManager(QString presetsDirectory);

    platform::Published<QList<Preset>> presets;
    // Any text may be written; it need not name a preset.
    platform::Published<std::optional<QString>> selectedPresetID;

    const QString& presetsDirectory() const { return presetsDirectory_; }
    // The first preset with the selected id.
    std::optional<Preset> selectedPreset() const;

    void savePreset(const Preset& preset);
    // Appends, selects and saves a new preset with a fresh id and no effects; always true.
    bool addPreset(const QString& name);
    // Removes every preset with the given id and its file; always true.
    bool deletePreset(const Preset& preset);
    // Replaces the first preset with the same id and saves it; false when there is none.
    bool updatePreset(const Preset& preset);

    // Not empty, not "." or "..", and no slash, backslash or NUL.
    static bool isSafePresetID(const QString& id);

private:
    void loadPresets();
    QString filePath(const QString& id) const;
    // Removes the files other than `kept` that the preset with `id` was read from.
    void removeLoadedFiles(const QString& id, const QString& kept = {});

    const QString presetsDirectory_;
    // Per id, the files its presets were read from.
    QHash<QString, QStringList> loadedFiles_;
};

} // namespace tessaroy::effects
