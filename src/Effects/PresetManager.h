// The user's effect presets, one JSON file each, named by the preset's id and ".json", in a folder the
// owner chooses. Loads every preset file at construction (making a "Default Preset" when there is
// none), keeps the selection, and writes or deletes a preset's file as presets are added, changed and
// removed. File-system failures are reported by a console line and never lose the in-memory change.
// Ids come out of files, so only ids that are a plain file name (`isSafePresetID`) are ever used in a
// path; other presets stay listed but no file is written or deleted for them. Files are written
// atomically. Main thread only; file work runs synchronously on it.
#pragma once

#include "Effects/Preset.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QList>
#include <QString>

#include <optional>

namespace tessaroy::effects {

class PresetManager : public platform::ObservableObject {
public:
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

    const QString presetsDirectory_;
};

} // namespace tessaroy::effects
