// The presets file and the documents exported from it: one preset collection in JSON. Reading the
// presets file keeps every preset that decodes with finite values in the manager's ranges and counts
// the others, so a damaged file still opens; a document brought in from elsewhere is taken whole or
// refused with the place and the reason of its first fault. Only a regular file of at most
// maximumFileBytes is read, reached through a link too (a pipe, a device or a folder is refused on the
// opened descriptor, never waited on), and no file larger is written. Before the first write over a
// damaged file it is moved aside as "<name>.backup", so what could not be read is never lost. Writes
// are atomic; a link to a regular file stays, its target written; the store's folder is made when it
// is missing, as on a new account.
// Owned by the output mapping manager, which loads and saves through it on its presets' writer thread,
// one at a time; the static readers run on any thread.
#pragma once

#include "Output/OutputMappingPreset.h"

#include "Platform/Json/JsonText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>

namespace tessaroy::output {

struct DecodedPresets {
    QList<OutputMappingPreset> presets;
    int lost = 0; // presets in the document that did not decode or held values out of range
};

class OutputPresetFile {
public:
    static inline const QString fileName = QStringLiteral("TessaroyOutputPresets.json");
    // Far beyond any list an operator keeps (a preset takes a few hundred bytes), small enough to
    // read whole.
    static constexpr std::int64_t maximumFileBytes = std::int64_t(64) << 20;
    // A preset's values take several times its text in memory: room for a whole file of them.
    static constexpr std::size_t maximumDocumentBytes = std::size_t(8) * maximumFileBytes;
    // The most presets one import may bring in; a document with more is refused whole.
    static constexpr qsizetype maximumImportedPresets = 100'000;

    // What a preset that cannot be read does to the document.
    enum class DamagedPreset { skip, refuseDocument };

    // The store in the application's data folder (XDG data). Exports go to the documents folder instead.
    static QString defaultPath();
    // Where earlier builds kept the store: among the user's documents. Empty without a documents folder.
    static QString earlierDefaultPath();
    // Moves a store that earlier builds left at `earlier` to `store` once, never over a store that is
    // there already. When it cannot, says where the earlier presets still are and why they stayed.
    static std::optional<QString> moveEarlierStore(const QString& earlier, const QString& store);
    // Fails when the text is not a preset collection or lists more than `maximumPresets`; single bad
    // presets count as lost, or refuse the whole document with where and why.
    static std::expected<DecodedPresets, QString> decode(QByteArrayView text,
        DamagedPreset damaged = DamagedPreset::skip,
        qsizetype maximumPresets = qsizetype(platform::maximumJsonEntries));
    static std::expected<DecodedPresets, QString> read(
        const QString& path, DamagedPreset damaged = DamagedPreset::skip);
    // A document the operator chose (reached through a link too), taken whole or refused: any damaged
    // preset, or more than maximumImportedPresets, refuses it. Blocking; any thread.
    static std::expected<DecodedPresets, QString> readImport(const QString& path);
    // The document of `presets`, refused past maximumFileBytes. Any thread.
    static std::expected<QByteArray, QString> encode(const QList<OutputMappingPreset>& presets);
    static std::expected<void, QString> write(const QString& path, const QList<OutputMappingPreset>& presets);
    static bool isStorable(const OutputMapping& mapping);

    explicit OutputPresetFile(QString path);

    const QString& path() const { return path_; }
    // The file written: the target of a link to a regular file, else the path itself.
    QString writtenPath() const;
    QString backupPath() const { return writtenPath() + QStringLiteral(".backup"); }
    // None when the file is missing or unreadable as a whole; a damaged file reads as what could be
    // decoded. Either damage marks the file for backing up.
    std::optional<DecodedPresets> load();
    // What the last load could not read, for the operator; none when it read everything.
    const std::optional<QString>& damage() const { return damage_; }
    // Stores a document made by encode().
    std::expected<void, QString> save(QByteArrayView encoded);

private:
    QString path_;
    std::optional<QString> damage_;
    bool backupPending_ = false;
};

} // namespace tessaroy::output
