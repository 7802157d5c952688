// A presets document the operator imports, into a fresh presets folder: refused whole, leaving the
// list and the presets file as they were, or taken whole, every preset in it added or skipped for
// its name, and the list read back from the presets file equal to the list in memory.
#include "Output/OutputMappingManager.h"
#include "Output/OutputPresetFile.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Support/EventLoop.h"
#include "Support/PresetSavesFinished.h"
#include "Targets/FuzzCheck.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace tessaroy::fuzz {

namespace {

// Identities live only as long as the program, so a list read again differs in those alone.
QList<output::OutputMappingPreset> withoutIds(QList<output::OutputMappingPreset> presets)
{
    for (output::OutputMappingPreset& preset : presets)
        preset.id = QUuid();
    return presets;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<output::OutputMappingManager> managerOver(
    const QString& presetsPath, platform::NotificationCenter& notifications)
{
    auto made
        = output::OutputMappingManager::make(platform::Device::systemDefault(), presetsPath, notifications);
    fuzzCheck(made.has_value(), "the output mapping manager is made");
    if (!made)
        return nullptr;
    // A first start reads the file and writes the built-in presets off the main thread; the checks
    // compare the file after.
    fuzzCheck(test::spinUntil([&] { return (*made)->presetsLoaded.get() && !(*made)->savingPresets(); }),
        "the first start's save ends");
    return std::move(*made);
}

} // namespace

void fuzzOutputPresets(Bytes input)
{
    const QTemporaryDir folder;
    const test::PresetSavesFinished savesFinished;
    const QString document = folder.filePath(QStringLiteral("Imported.json"));
    const QString presetsPath = folder.filePath(output::OutputPresetFile::fileName);
    {
        QFile file(document);
        fuzzCheck(file.open(QIODevice::WriteOnly)
                && file.write(reinterpret_cast<const char*>(input.data()), qint64(input.size()))
                    == qint64(input.size()),
            "the document is written");
    }
    platform::NotificationCenter notifications;
    const auto manager = managerOver(presetsPath, notifications);
    if (!manager)
        return;
    const QList<output::OutputMappingPreset> before = manager->presets;
    const QByteArray fileBefore = contents(presetsPath);

    const auto imported = QCoro::waitFor(manager->importPresets(document));
    const auto read = output::OutputPresetFile::readImport(document);
    fuzzCheck(imported.has_value() == read.has_value(), "a document is imported exactly when it reads whole");
    if (!imported) {
        fuzzCheck(manager->presets.get() == before, "a refused import leaves the list as it was");
        fuzzCheck(contents(presetsPath) == fileBefore, "a refused import leaves the presets file as it was");
        fuzzCheck(!imported.error().isEmpty(), "a refused import says why");
        return;
    }
    const QList<output::OutputMappingPreset>& after = manager->presets;
    fuzzCheck(imported->added + imported->skippedNames.size() == read->presets.size(),
        "every preset of the document is added or skipped");
    fuzzCheck(after.size() == before.size() + imported->added, "the list grows by the presets added");
    fuzzCheck(after.first(before.size()) == before, "an import keeps the presets there were");
    QSet<QString> names;
    for (const output::OutputMappingPreset& preset : after)
        names.insert(preset.name);
    fuzzCheck(names.size() == after.size(), "after an import no two presets share a name");

    const auto again = managerOver(presetsPath, notifications);
    if (!again)
        return;
    fuzzCheck(!again->presetsFileNotice.get(), "the saved presets file reads without damage");
    fuzzCheck(withoutIds(again->presets) == withoutIds(after), "the saved list loads back equal");
}

} // namespace tessaroy::fuzz
