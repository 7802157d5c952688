#include "Effects/PresetManager.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Log/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tessaroy::effects {

namespace {

const QString unsafeIDText = QStringLiteral("The preset id cannot be used as a file name: ");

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
    if (!QDir().mkpath(presetsDirectory_))
        platform::console(
            QStringLiteral("Error creating presets directory: The folder could not be created: ")
            + presetsDirectory_);
    loadPresets();
    if (presets->isEmpty()) {
        const Preset preset {newPresetID(), QStringLiteral("Default Preset"), {}, 0, false};
        presets = QList<Preset> {preset};
        selectedPresetID = preset.id;
        savePreset(preset);
    }
}

std::optional<Preset> PresetManager::selectedPreset() const
{
    if (!selectedPresetID.get())
        return std::nullopt;
    for (const Preset& preset : presets.get()) {
        if (preset.id == *selectedPresetID.get())
            return preset;
    }
    return std::nullopt;
}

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
    if (auto written = platform::writeFileAtomically(filePath(preset.id), *bytes); !written)
        platform::console(QStringLiteral("Error saving preset: ") + written.error().description());
}

bool PresetManager::addPreset(const QString& name)
{
    const Preset preset {newPresetID(), name, {}, 0, false};
    QList<Preset> list = presets;
    list.append(preset);
    presets = std::move(list);
    selectedPresetID = preset.id;
    savePreset(preset);
    return true;
}

bool PresetManager::deletePreset(const Preset& preset)
{
    const QString id = preset.id;
    QList<Preset> list = presets;
    list.removeIf([&](const Preset& entry) { return entry.id == id; });
    presets = std::move(list);
    if (selectedPresetID.get() == id)
        selectedPresetID = presets->isEmpty() ? std::nullopt : std::optional(presets->first().id);
    if (!isSafePresetID(id)) {
        platform::console(QStringLiteral("Error deleting preset file: ") + unsafeIDText + id);
        return true;
    }
    QFile file(filePath(id));
    if (!file.remove())
        platform::console(
            QStringLiteral("Error deleting preset file: ") + file.errorString() + ": " + file.fileName());
    return true;
}

bool PresetManager::updatePreset(const Preset& preset)
{
    QList<Preset> list = presets;
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const Preset& entry) { return entry.id == preset.id; });
    if (found == list.end())
        return false;
    *found = preset;
    presets = std::move(list);
    savePreset(preset);
    return true;
}

bool PresetManager::isSafePresetID(const QString& id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
        && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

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
            if (entry.suffix().toLower() != QLatin1String("json"))
                continue;
            QFile file(entry.absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            if (auto preset = Preset::decode(file.readAll()))
                loaded.append(std::move(*preset));
        }
    }
    if (!loaded.isEmpty())
        presets = loaded;
    selectedPresetID = presets->isEmpty() ? std::nullopt : std::optional(presets->first().id);
}

QString PresetManager::filePath(const QString& id) const
{
    return QDir(presetsDirectory_).filePath(id + QStringLiteral(".json"));
}

} // namespace tessaroy::effects
