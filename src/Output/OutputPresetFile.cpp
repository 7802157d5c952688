/*
 * Reads, checks and writes presets documents, and looks after the one presets file across its
 * life. Everything read passes through one decoder, which either refuses a document with a damaged
 * preset or drops that preset and counts it. Loading also records whether the file on disk was
 * damaged; the next save then moves that file aside before writing, so loading has to come before
 * saving. Failures come back as text for the operator, not as exceptions thrown here.
 */
#include "Output/OutputPresetFile.h"

#include "Output/OutputMappingPresetCollection.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Files/RegularFile.h"
#include "Platform/Json/JsonText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace tessaroy::output {

namespace {

bool finiteWithin(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

QString damageText(const DecodedPresets& decoded)
{
    return decoded.lost == 1
        ? QStringLiteral("1 preset in the presets file could not be read; the file is kept as a backup.")
        : QStringLiteral("%1 presets in the presets file could not be read; the file is kept as a backup.")
              .arg(decoded.lost);
}

// The parser's "[json.exception.parse_error.101] parse error at line 3, column 7: ..." as
// "line 3, column 7: ...", which is what an operator can look for in the file.
QString readableSyntaxError(const QString& description)
{
    static const QString marker = QStringLiteral("parse error at ");
    const qsizetype at = description.indexOf(marker);
    // A message without the marker is passed on whole.
    return at < 0 ? description : description.mid(at + marker.size());
}

// Renaming over a link would put a file in its place: the target of a link to a regular file is
// replaced instead.
QString writtenPathOf(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isSymLink()) {
        const QString target = entry.canonicalFilePath();
        // The canonical path is empty when the link's target is missing. Such a link, or one to a
        // folder, falls through to the path as given.
        if (!target.isEmpty() && QFileInfo(target).isFile())
            return target;
    }
    return path;
}

} // namespace

QString OutputPresetFile::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(fileName);
}

QString OutputPresetFile::earlierDefaultPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : QDir(documents).filePath(fileName);
}

std::optional<QString> OutputPresetFile::moveEarlierStore(const QString& earlier, const QString& store)
{
    // A store already in place wins: the earlier file is then left alone and nothing is reported.
    // This also makes later calls harmless once a move has succeeded.
    if (earlier.isEmpty() || !QFile::exists(earlier) || QFile::exists(store))
        return std::nullopt;
    const auto stayed = [&](const QString& why) {
        return QStringLiteral("The presets of an earlier version are still in %1: they could not be moved to "
                              "%2 (%3). Bring them in with Import Presets.")
            .arg(QDir::toNativeSeparators(earlier), QDir::toNativeSeparators(store), why);
    };
    // Read and written rather than renamed: what is there may be anything, on any file system.
    const auto bytes = platform::RegularFile::read(earlier, maximumFileBytes);
    if (!bytes)
        return stayed(bytes.error().description());
    const QString folder = QFileInfo(store).absolutePath();
    // Writing needs the folder to exist; mkpath also succeeds when it is there already.
    if (!QDir().mkpath(folder))
        return stayed(
            QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(folder)));
    if (auto written = platform::writeFileAtomically(store, *bytes); !written)
        return stayed(written.error().description());
    // Removed only after the new file is written, so a failure at any step above leaves the
    // earlier presets where they were. Should the removal itself fail, the store now exists and
    // the next call returns at the first check.
    QFile::remove(earlier);
    return std::nullopt;
}

// The gate each decoded preset must pass before it joins a list. All bounds are inclusive, so a
// width of exactly 0.01 or 1 is accepted; rotation has no range and need only be finite.
bool OutputPresetFile::isStorable(const OutputMapping& m)
{
    // Rotation is stored as a float: a large double turns infinite on the way in.
    return finiteWithin(m.position.x(), -1, 1) && finiteWithin(m.position.y(), -1, 1)
        && finiteWithin(m.size.width(), 0.01, 1) && finiteWithin(m.size.height(), 0.01, 1)
        && finiteWithin(m.scale, 0.1, 5) && std::isfinite(m.rotation) && finiteWithin(m.opacity, 0, 1)
        && finiteWithin(m.outputResolution.width(), 1, 65536)
        && finiteWithin(m.outputResolution.height(), 1, 65536);
}

std::expected<DecodedPresets, QString> OutputPresetFile::decode(
    QByteArrayView text, DamagedPreset damaged, qsizetype maximumPresets)
{
    std::size_t documentBytes = 0;
    auto document = platform::decodeJson(text, {}, documentBytes, maximumDocumentBytes);
    if (!document)
        return std::unexpected(readableSyntaxError(document.error().description()));
    // A document whose top level is no object gets the end iterator, so it is refused by the same
    // test as a missing "presets" key or one that holds no array.
    const auto list = document->is_object() ? document->find("presets") : document->end();
    if (!document->is_object() || list == document->end() || !list->is_array())
        return std::unexpected(QStringLiteral("not a preset collection"));
    // Counted before any preset is decoded, so an overlong list is turned away without that work.
    // A list of exactly the maximum passes.
    if (qsizetype(list->size()) > maximumPresets)
        return std::unexpected(
            QStringLiteral("the file holds %1 presets, more than the %2 one import may add")
                .arg(list->size())
                .arg(maximumPresets));
    DecodedPresets decoded;
    const platform::JsonKeyPath top;
    const platform::JsonKeyPath root = top.child("presets");
    for (std::size_t index = 0; index < list->size(); ++index) {
        auto preset = platform::fromJson<OutputMappingPreset>(list->at(index), root.child(index));
        // A preset can fail in two ways: it does not decode, or it decodes with values out of
        // range. Both count as damage. With three presets and the second bad, a tolerant read
        // yields two presets and a loss of 1, while a strict one stops with "preset 2: ...".
        if (preset && isStorable(preset->mapping)) {
            decoded.presets.append(std::move(*preset));
            continue;
        }
        if (damaged == DamagedPreset::refuseDocument)
            return std::unexpected(
                QStringLiteral("preset %1: %2")
                    .arg(index + 1)
                    .arg(preset ? QStringLiteral("values out of range") : preset.error().description()));
        ++decoded.lost;
    }
    return decoded;
}

std::expected<DecodedPresets, QString> OutputPresetFile::read(const QString& path, DamagedPreset damaged)
{
    const auto bytes = platform::RegularFile::read(path, maximumFileBytes, platform::LastLink::followed);
    if (!bytes)
        return std::unexpected(bytes.error().description());
    return decode(*bytes, damaged);
}

// Unlike a plain read, an import leaves the caller no choice: damage refuses the document, and the
// number of presets is capped.
std::expected<DecodedPresets, QString> OutputPresetFile::readImport(const QString& path)
{
    const auto bytes = platform::RegularFile::read(path, maximumFileBytes, platform::LastLink::followed);
    if (!bytes)
        return std::unexpected(bytes.error().description());
    return decode(*bytes, DamagedPreset::refuseDocument, maximumImportedPresets);
}

std::expected<QByteArray, QString> OutputPresetFile::encode(const QList<OutputMappingPreset>& presets)
{
    auto document = platform::encodeAsJson(OutputMappingPresetCollection {presets});
    if (!document)
        return std::unexpected(document.error().description());
    // Nothing is written that could not be read back.
    if (document->size() > maximumFileBytes)
        return std::unexpected(QStringLiteral("the presets take more than the %1 MB a presets file may hold")
                                   .arg(maximumFileBytes >> 20));
    return std::move(*document);
}

std::expected<void, QString> OutputPresetFile::write(
    const QString& path, const QList<OutputMappingPreset>& presets)
{
    // Encoding comes first, so a list that cannot be encoded or is too large leaves the
    // destination untouched. This path keeps no backup; only the member function for saving does.
    const auto document = encode(presets);
    if (!document)
        return std::unexpected(document.error());
    if (auto written = platform::writeFileAtomically(writtenPathOf(path), *document); !written)
        return std::unexpected(written.error().description());
    return {};
}

OutputPresetFile::OutputPresetFile(QString path)
    : path_(std::move(path))
{
}

QString OutputPresetFile::writtenPath() const
{
    return writtenPathOf(path_);
}

// Returns nothing both for a missing file and for an unreadable one; the damage text tells them
// apart. A partly damaged file still returns the presets that could be read, with the damage text
// set as well.
std::optional<DecodedPresets> OutputPresetFile::load()
{
    // Findings of an earlier load are cleared first, so the state describes this read only.
    damage_.reset();
    backupPending_ = false;
    const auto bytes = platform::RegularFile::read(path_, maximumFileBytes, platform::LastLink::followed);
    // A missing file is no damage: there is nothing to keep, and the next save simply creates it.
    if (!bytes && bytes.error().kind == platform::FileError::Kind::notFound)
        return std::nullopt;
    // A failed read is folded into the same result as a failed decode, so both get the same
    // message and the same backup.
    auto decoded = bytes ? decode(*bytes)
                         : std::expected<DecodedPresets, QString>(std::unexpect, bytes.error().description());
    if (!decoded) {
        damage_ = QStringLiteral("The presets file could not be read (%1); it is kept as a backup.")
                      .arg(decoded.error());
        backupPending_ = true;
        return std::nullopt;
    }
    if (decoded->lost > 0) {
        damage_ = damageText(*decoded);
        backupPending_ = true;
    }
    return std::move(*decoded);
}

std::expected<void, QString> OutputPresetFile::save(QByteArrayView encoded)
{
    // Resolved once, before the rename. Afterwards a link would point at nothing and resolve to
    // itself, and the write would go to the link's own place instead of its target.
    const QString target = writtenPath();
    if (backupPending_) {
        const QString backup = target + QStringLiteral(".backup");
        // Moved, never read: what is there may be no file at all.
        if (::rename(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) != 0
            && errno != ENOENT)
            return std::unexpected(QStringLiteral("the damaged presets file could not be kept as %1").arg(backup));
        // Cleared as soon as the file is moved, even if the write below fails: a later save must
        // not move a good file over the backup.
        backupPending_ = false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return std::unexpected(
            QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(folder)));
    if (auto written = platform::writeFileAtomically(target, encoded); !written)
        return std::unexpected(written.error().description());
    return {};
}

} // namespace tessaroy::output
