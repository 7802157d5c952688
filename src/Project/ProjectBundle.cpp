/*
 * Reads and writes a project folder of JSON records so that, where possible, an open takes them
 * from one save. A save encodes the records, tests them against the bounds of an open, writes
 * them, and last writes a set file with their checksums. An open compares the records with that
 * set; on a mismatch that damage does not explain, it turns to the newest version snapshot that
 * passes the same check. Records decoded whole end the open when damaged, while the others lose
 * the damaged part and leave a note. Copied media is found by scanning its folder.
 */
#include "Project/ProjectBundle.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Json/JsonCodec.h"
#include "Platform/Media/MediaKind.h"
#include "Project/BundleEntry.h"
#include "Project/JsonEntryList.h"
#include "Project/ProjectValueRanges.h"
#include "Project/VersionSnapshots.h"

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <filesystem>

namespace tessaroy::project {

namespace fs = std::filesystem;

namespace {

using platform::DirectoryHandle;

fs::path fsPath(const QString& path)
{
    return ProjectBundle::fileSystemPath(path);
}

// Nothing there, as opposed to something that cannot be read.
bool isMissing(const DirectoryHandle& folder, const QString& name)
{
    // A failed lookup does not count as missing: the caller goes on to read the file and can
    // report the failure, instead of taking the record for an empty one.
    const auto entry = folder.entry(name);
    return entry && entry->type == DirectoryHandle::EntryType::missing;
}

bool isMissing(const DirectoryHandle& folder, const char* name)
{
    return isMissing(folder, QString::fromUtf8(name));
}

// How a record is read, and so what damage to it costs. The read and holdsWholeSave both go by
// this one table, so a record read in part is never judged whole.
enum class Reading {
    whole, // decoded whole: damage is a save cut short, and the snapshot before is opened
    entries, // a JSON list of entries: damage costs the entries it touches
    references, // entries, each a media reference
    object, // one JSON object: damage costs what it held
};
// The row only says how a file is judged. The timeline, routing, mixer and effects records, the
// manifest and the media references are also named one by one in read and write, so another record
// of that sort needs a step in each.
struct Record {
    const char* file;
    Reading reading;
};
// In writing order.
constexpr Record recordTable[] = {
    {ProjectBundle::manifestFile, Reading::whole},
    {"timeline.json", Reading::whole},
    {"routing.json", Reading::whole},
    {"mixer.json", Reading::whole},
    {"effects.json", Reading::whole},
    {ProjectBundle::mediaReferencesFile, Reading::references},
    {ProductionRecords::layersFile, Reading::entries},
    {ProductionRecords::scenesFile, Reading::entries},
    {ProductionRecords::effectChainsFile, Reading::entries},
    {ProductionRecords::ptzCamerasFile, Reading::entries},
    {ProductionRecords::studioFile, Reading::object},
    {ProductionRecords::directorFile, Reading::object},
};

// A name the table does not know (a save set may name anything) is judged whole.
Reading readingOf(const std::string& name)
{
    const auto found = std::find_if(std::begin(recordTable), std::end(recordTable),
        [&](const Record& record) { return name == record.file; });
    return found == std::end(recordTable) ? Reading::whole : found->reading;
}

// The production's list records, each stored as a JSON list of entries the project does not interpret.
struct ProductionList {
    const char* file;
    QList<nlohmann::json> ProductionRecords::*entries;
};
// Both read and write walk this table and reach the list to fill or encode through the member
// pointer, so their loops need no branch per file. Each file here also needs its `entries` row in
// recordTable: without it readingOf would judge the file whole, and one torn entry would send an
// open to a snapshot.
constexpr ProductionList productionLists[] = {
    {ProductionRecords::layersFile, &ProductionRecords::layers},
    {ProductionRecords::scenesFile, &ProductionRecords::scenes},
    {ProductionRecords::effectChainsFile, &ProductionRecords::effectChains},
    {ProductionRecords::ptzCamerasFile, &ProductionRecords::ptzCameras},
};

std::expected<QByteArray, ProjectError> readWhole(const DirectoryHandle& folder, const char* name)
{
    return BundleEntry::read(folder, QString::fromUtf8(name));
}

ProjectError openCancelled()
{
    return ProjectError {ProjectError::Kind::openCancelled, {}};
}

// A missing optional record gives a default T. A missing required one goes on to the read, whose
// error is returned. Any damage to the record is an error here, with no partial result, unlike the
// stored lists below.
template<class T>
std::expected<T, ProjectError> readRecord(
    const DirectoryHandle& bundle, const char* name, bool required, const platform::CancellationToken& cancel)
{
    if (cancel.isCancelled())
        return std::unexpected(openCancelled());
    if (!required && isMissing(bundle, name))
        return T {};
    auto bytes = readWhole(bundle, name);
    if (!bytes)
        return std::unexpected(bytes.error());
    auto record = platform::decodeFromJson<T>(*bytes, cancel);
    // Told apart from a decoding failure, so that a cancelled open is not reported as a damaged
    // record.
    if (!record && record.error().kind == platform::JsonDecodeError::Kind::cancelled)
        return std::unexpected(openCancelled());
    if (!record)
        return std::unexpected(ProjectError {ProjectError::Kind::decoding,
            QString::fromUtf8(name) + QStringLiteral(": ") + record.error().description()});
    // `record` is a std::expected and not a T, so its value is moved out explicitly; a plain
    // `return *record` would copy it.
    return std::move(*record);
}

// The error carries the file name because write may join the errors of several records into one
// message.
template<class T>
std::expected<QByteArray, ProjectError> encodeRecord(const char* name, const T& record)
{
    auto bytes = platform::encodeAsJson(record);
    if (!bytes)
        return std::unexpected(ProjectError {ProjectError::Kind::encoding,
            QString::fromUtf8(name) + QStringLiteral(": ") + bytes.error().description()});
    return std::move(*bytes);
}

std::expected<QByteArray, ProjectError> encodeDocument(const char* name, const nlohmann::json& document)
{
    auto bytes = platform::encodeJson(document);
    if (!bytes)
        return std::unexpected(ProjectError {ProjectError::Kind::encoding,
            QString::fromUtf8(name) + QStringLiteral(": ") + bytes.error().description()});
    return std::move(*bytes);
}

std::expected<QByteArray, ProjectError> encodeEntries(const char* name, const QList<nlohmann::json>& entries)
{
    // Made an array from the start: a default json value is null, so an empty list would otherwise
    // be saved as `null` and not as `[]`.
    nlohmann::json list = nlohmann::json::array();
    for (const nlohmann::json& entry : entries)
        list.push_back(entry);
    return encodeDocument(name, list);
}

// Why an open would refuse the record a save encoded, if it would: the bounds of size and of memory
// that the open's own parse applies.
std::optional<QString> refusedOnOpen(const char* name, const QByteArray& bytes)
{
    // The size is tested first, so bytes over the bound are never parsed.
    if (bytes.size() > BundleEntry::maxRecordBytes)
        return QStringLiteral("over %1 MB").arg(BundleEntry::maxRecordBytes / (1024 * 1024));
    std::size_t documentBytes = 0;
    // The bound is chosen by name, just as readStoredEntries does: 256 MB for layers.json and
    // scenes.json, the platform's document bound for the others. The parsed document is dropped;
    // what counts is whether the parse succeeds.
    if (const auto read
        = platform::decodeJson(bytes, {}, documentBytes, ProductionRecords::memoryBoundOf(name));
        !read)
        return read.error().description();
    return std::nullopt;
}

// SHA-256 as 64 lowercase hex digits. Sums are compared as text, so another form would no longer
// match the sets already on disk.
std::string checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// Gives nullopt alike for a set that is missing, unreadable or without a `records` object. A
// caller to whom a missing set means something else tests isMissing first, as holdsWholeSave does.
std::optional<nlohmann::json> readSaveSet(
    const DirectoryHandle& folder, const platform::CancellationToken& cancel = {})
{
    const auto bytes = readWhole(folder, ProjectBundle::saveSetFile);
    if (!bytes)
        return std::nullopt;
    auto document = platform::decodeJson(*bytes, cancel);
    if (!document || !document->is_object() || !document->contains("records")
        || !(*document)["records"].is_object())
        return std::nullopt;
    return std::move(*document);
}

// Whether a record read in part loses part of itself on reading: over the size bound, or torn,
// as the table reads it (no list or entries that do not decode; no JSON object). No save writes
// such a file; a record read whole never counts as this.
bool losesPart(const std::string& name, const std::expected<QByteArray, ProjectError>& bytes,
    const platform::CancellationToken& cancel)
{
    const Reading reading = readingOf(name);
    if (reading == Reading::whole)
        return false;
    // Among read failures only the size bound counts as a partial loss. For a file that is missing
    // or cannot be read this stays false, and holdsWholeSave then judges the save unfinished.
    if (!bytes)
        return bytes.error().kind == ProjectError::Kind::recordTooLarge;
    if (reading == Reading::object) {
        const auto document = platform::decodeJson(*bytes, cancel);
        return !document || !document->is_object();
    }
    const auto list = readJsonEntryList(*bytes, cancel, ProductionRecords::memoryBoundOf(name));
    if (!list || list->unreadable > 0)
        return true;
    // A reference can be sound JSON and still not decode as a ProjectMediaReference.
    // readStoredReferences drops such an entry, so it counts as a loss here too; the production's
    // entries are not decoded any further.
    return reading == Reading::references
        && std::any_of(list->entries.begin(), list->entries.end(),
            [](const nlohmann::json& entry) { return !platform::fromJson<ProjectMediaReference>(entry); });
}

// `records` maps each file name to its checksum. `generation` numbers the saves and plays no part
// in holdsWholeSave, which compares the sums alone.
std::expected<QByteArray, ProjectError> encodeSaveSet(std::int64_t generation, nlohmann::json sums)
{
    const auto set
        = platform::encodeJson(nlohmann::json {{"generation", generation}, {"records", std::move(sums)}});
    if (!set)
        return std::unexpected(ProjectError {ProjectError::Kind::encoding, set.error().description()});
    return std::move(*set);
}

std::expected<void, ProjectError> writeFile(const ProjectBundle::FileWriter& writer,
    const DirectoryHandle& folder, const char* name, QByteArrayView bytes)
{
    if (const auto written = writer(folder, QString::fromUtf8(name), bytes); !written)
        return std::unexpected(ProjectError::fileSystem(written.error()));
    return {};
}

// Nothing when the bundle's records are one save's; else, after a save that did not finish, the
// newest version snapshot that holds one whole save, which `lost` tells.
std::optional<DirectoryHandle> wholeRecordsSnapshot(
    const DirectoryHandle& bundle, QList<ProjectError>& lost, const platform::CancellationToken& cancel)
{
    if (ProjectBundle::holdsWholeSave(bundle, cancel))
        return std::nullopt;
    // When the versions folder cannot be opened or listed, the name list is empty, both loops are
    // passed over, and the note at the end tells that no whole snapshot was found.
    const auto versions = BundleEntry::openFolder(bundle, QString::fromUtf8(ProjectBundle::versionsFolder));
    std::vector<std::pair<std::pair<QDateTime, int>, QString>> snapshots;
    for (const QString& name : versions ? versions->list().value_or(QStringList {}) : QStringList {}) {
        if (const auto parsed = VersionSnapshots::snapshotAt(*versions, name))
            snapshots.push_back({*parsed, name});
    }
    // Newest first, with the number deciding between snapshots of the same time: (10:00:00, 2)
    // comes before (10:00:00, 1), and both come before (09:59:59, 5).
    std::sort(
        snapshots.begin(), snapshots.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [stamp, name] : snapshots) {
        if (cancel.isCancelled())
            return std::nullopt;
        // Each snapshot is judged by its own files. One that does not hold a whole save is passed
        // over for the next older one, so several unfinished ones in a row do not end the search.
        auto snapshot = versions->openFolder(name);
        if (snapshot && ProjectBundle::holdsWholeSave(*snapshot, cancel)) {
            lost.append(ProjectError {ProjectError::Kind::unfinishedSave, name});
            return std::move(*snapshot);
        }
    }
    // The empty detail tells that no snapshot was whole, where the note above names the one used.
    // The caller then reads the bundle's own records as they stand.
    lost.append(ProjectError {ProjectError::Kind::unfinishedSave, {}});
    return std::nullopt;
}

// The entries of a stored list. A missing file is an empty list; damage costs the entries it
// touches, which `lost` tells with `kind`.
QList<nlohmann::json> readStoredEntries(const DirectoryHandle& bundle, const char* name,
    ProjectError::Kind kind, QList<ProjectError>& lost, const platform::CancellationToken& cancel)
{
    if (isMissing(bundle, name))
        return {};
    const auto unreadable = [&](const QString& why) {
        lost.append(ProjectError {kind, QString::fromUtf8(name) + QStringLiteral(": ") + why});
    };
    const auto bytes = readWhole(bundle, name);
    if (!bytes) {
        unreadable(bytes.error().description());
        return {};
    }
    auto list = readJsonEntryList(*bytes, cancel, ProductionRecords::memoryBoundOf(name));
    if (!list) {
        unreadable(list.error());
        return {};
    }
    // With 8 entries read and 2 torn the note says "2 of 10 entries", as the total is the sum of
    // both counts. The 8 are still returned.
    if (list->unreadable > 0)
        unreadable(QStringLiteral("%1 of %2 entries could not be read")
                       .arg(list->unreadable)
                       .arg(list->unreadable + list->entries.size()));
    return std::move(list->entries);
}

// A record of one JSON object (`what` it holds): null when missing; when it is no JSON object,
// null too, and `lost` tells.
nlohmann::json readStoredObject(const DirectoryHandle& bundle, const char* name, const QString& what,
    QList<ProjectError>& lost, const platform::CancellationToken& cancel)
{
    if (isMissing(bundle, name))
        return nullptr;
    // Notes the reason and also returns null, which becomes a null json, so each failure below is
    // a single return statement.
    const auto unreadable = [&](const QString& why) {
        lost.append(ProjectError {
            ProjectError::Kind::entriesUnreadable, QString::fromUtf8(name) + QStringLiteral(": ") + why});
        return nullptr;
    };
    const auto bytes = readWhole(bundle, name);
    if (!bytes)
        return unreadable(bytes.error().description());
    auto document = platform::decodeJson(*bytes, cancel);
    if (!document)
        return unreadable(document.error().description());
    if (!document->is_object())
        return unreadable(what + QStringLiteral(" is not a JSON object"));
    return std::move(*document);
}

// The director's switch; off when its record is missing or unreadable.
bool readStoredDirectorEnabled(
    const DirectoryHandle& bundle, QList<ProjectError>& lost, const platform::CancellationToken& cancel)
{
    const nlohmann::json record = readStoredObject(
        bundle, ProductionRecords::directorFile, QStringLiteral("the director's switch"), lost, cancel);
    // A missing or unreadable record is a null json here, and find on null gives end(), so it
    // needs no test of its own. A value that is not a boolean, such as 1, counts as off and leaves
    // no note.
    const auto enabled = record.find("enabled");
    return enabled != record.end() && enabled->is_boolean() && enabled->get<bool>();
}

// The references of "mediaReferences.json". The file only adds linked media and the identities of
// copies to what the media folder holds, so damage to it costs the entries that do not decode,
// never the project.
QList<ProjectMediaReference> readStoredReferences(
    const DirectoryHandle& bundle, QList<ProjectError>& lost, const platform::CancellationToken& cancel)
{
    QList<ProjectError> unparsed;
    const QList<nlohmann::json> entries = readStoredEntries(bundle, ProjectBundle::mediaReferencesFile,
        ProjectError::Kind::mediaReferencesUnreadable, unparsed, cancel);
    const platform::JsonKeyPath root;
    QList<ProjectMediaReference> stored;
    std::optional<QString> firstFailure;
    int failures = 0;
    // An entry can be dropped at two stages, each with its own note. Of 5 stored entries, one torn
    // and one that is JSON but no reference, the notes say "1 of 5" and then "1 of 4", because
    // this loop sees only the 4 that parsed.
    for (qsizetype index = 0; index < entries.size(); ++index) {
        auto reference
            = platform::fromJson<ProjectMediaReference>(entries[index], root.child(std::size_t(index)));
        if (!reference) {
            ++failures;
            // The first reason stands for the rest, so a file with many bad entries still adds a
            // single note from this loop. It is set whenever `failures` is above zero, which the
            // dereference below relies on.
            if (!firstFailure)
                firstFailure = reference.error().description();
        } else {
            stored.append(std::move(*reference));
        }
    }
    lost += unparsed;
    if (failures > 0)
        lost.append(ProjectError {ProjectError::Kind::mediaReferencesUnreadable,
            QStringLiteral("%1 of %2 entries could not be read (%3)")
                .arg(failures)
                .arg(entries.size())
                .arg(*firstFailure)});
    return stored;
}

std::optional<ProjectMediaReference::MediaType> mediaTypeForExtension(const QString& extension)
{
    // The shared table, so a file the import took in is found again by the same kind.
    const auto kind = platform::mediaKindForExtension(extension);
    // A file whose extension is not in the table gets no type, and scanMediaFolder then leaves it
    // out of the references.
    if (!kind)
        return std::nullopt;
    using enum ProjectMediaReference::MediaType;
    // An image leaves the switch by `break`, so that the function ends in a return whichever way
    // it is left.
    switch (*kind) {
    case platform::MediaKind::video:
        return video;
    case platform::MediaKind::audio:
        return audio;
    case platform::MediaKind::image:
        break;
    }
    return image;
}

} // namespace

// Goes through QFile::encodeName so that std::filesystem is given the path in the encoding Qt
// itself uses for file names.
fs::path ProjectBundle::fileSystemPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// The set file is added here and is not in recordTable, since it holds the sums of the others and
// cannot hold its own. Through this list checkEntries covers it too, while nameStoredRecords has
// to skip it by name.
const QStringList& ProjectBundle::recordFiles()
{
    static const QStringList files = [] {
        QStringList names;
        for (const Record& record : recordTable)
            names << QString::fromUtf8(record.file);
        return names << QString::fromUtf8(saveSetFile);
    }();
    return files;
}

// Leaves out studio.json and director.json, which hold one object each, although isReadInPart is
// true for them as well.
const QStringList& ProjectBundle::listRecordFiles()
{
    static const QStringList files = [] {
        QStringList names;
        for (const Record& record : recordTable) {
            if (record.reading == Reading::entries || record.reading == Reading::references)
                names << QString::fromUtf8(record.file);
        }
        return names;
    }();
    return files;
}

// A name the table does not hold gives false, because readingOf takes it for a record read whole.
bool ProjectBundle::isReadInPart(const QString& record)
{
    return readingOf(record.toStdString()) != Reading::whole;
}

const QStringList& ProjectBundle::folders()
{
    static const QStringList names {"media", "thumbnails", "cache", versionsFolder};
    return names;
}

// The overloads with an error code do not throw, so a path that cannot be looked up simply gives
// false. Both tests follow links, unlike a check of the entry itself.
bool ProjectBundle::isProjectBundle(const QString& bundle)
{
    std::error_code error;
    return fs::is_directory(fsPath(bundle), error)
        && fs::is_regular_file(fsPath(QDir(bundle).filePath(QString::fromUtf8(manifestFile))), error);
}

bool ProjectBundle::isProjectBundle(const DirectoryHandle& bundle)
{
    const auto manifest = bundle.entry(QString::fromUtf8(manifestFile));
    return manifest && manifest->type == DirectoryHandle::EntryType::file;
}

// Stops at the first entry refused. read and write call it before they touch any record, and
// validate before it makes folders, so a refusal leaves the disk as it was.
std::expected<void, ProjectError> ProjectBundle::checkEntries(const DirectoryHandle& bundle)
{
    // The thumbnail has no sum in the set file, as it is no record, but its entry is held to the
    // same check.
    for (const QString& name : recordFiles() + QStringList {QString::fromUtf8(thumbnailFile)}) {
        if (auto checked = BundleEntry::check(bundle, name, BundleEntry::Type::file); !checked)
            return checked;
    }
    for (const QString& name : folders()) {
        if (auto checked = BundleEntry::check(bundle, name, BundleEntry::Type::folder); !checked)
            return checked;
    }
    return {};
}

std::expected<void, ProjectError> ProjectBundle::checkEntries(const QString& bundle)
{
    const auto held = BundleEntry::openRoot(bundle);
    if (!held)
        return std::unexpected(held.error());
    return checkEntries(*held);
}

std::expected<void, ProjectError> ProjectBundle::validate(const DirectoryHandle& bundle)
{
    // A manifest that is a link is refused as one, not taken for a missing file.
    if (auto checked = checkEntries(bundle); !checked)
        return checked;
    if (!isProjectBundle(bundle))
        return std::unexpected(ProjectError::missingRequiredFile(QString::fromUtf8(manifestFile)));
    // Validating also changes the disk: it makes the media, thumbnails and cache folders. The
    // versions folder is passed over, so a bundle without snapshots does not gain an empty one
    // here.
    for (const QString& name : folders()) {
        if (name == QLatin1String(versionsFolder))
            continue;
        if (const auto made = bundle.makeFolder(name); !made)
            return std::unexpected(ProjectError::fileSystem(made.error()));
    }
    return {};
}

std::expected<void, ProjectError> ProjectBundle::validate(const QString& bundle)
{
    // This test goes by path and follows links, so a manifest that is a link passes it. Such a
    // manifest is left to checkEntries, which the call below runs on the held folder.
    if (!isProjectBundle(bundle))
        return std::unexpected(ProjectError::missingRequiredFile(QString::fromUtf8(manifestFile)));
    const auto held = BundleEntry::openRoot(bundle);
    if (!held)
        return std::unexpected(held.error());
    return validate(*held);
}

std::expected<BundleRecords, ProjectError> ProjectBundle::read(
    const QString& bundle, BundleReadNotes* notes, const platform::CancellationToken& cancel)
{
    const auto held = BundleEntry::openRoot(bundle);
    if (!held)
        return std::unexpected(held.error());
    return read(*held, notes, cancel);
}

// Notes are added as the read goes on. After an error `notes` may therefore already name losses,
// though no records were returned.
std::expected<BundleRecords, ProjectError> ProjectBundle::read(
    const DirectoryHandle& bundle, BundleReadNotes* notes, const platform::CancellationToken& cancel)
{
    BundleReadNotes ignored;
    BundleReadNotes& noted = notes ? *notes : ignored;
    if (auto checked = checkEntries(bundle); !checked)
        return std::unexpected(checked.error());
    // Records from one save only: those of the bundle or of the snapshot taken before the last save.
    const std::optional<DirectoryHandle> snapshot = wholeRecordsSnapshot(bundle, noted.leftOut, cancel);
    // The records come from `folder`, which may be a snapshot. The media scan further down keeps
    // to `bundle` in either case.
    const DirectoryHandle& folder = snapshot ? *snapshot : bundle;
    auto manifest = readRecord<ProjectManifest>(folder, manifestFile, true, cancel);
    if (!manifest)
        return std::unexpected(manifest.error());
    // A newer schema opened as this one would lose, at the next save, what this version cannot read.
    if (manifest->schemaVersion() < 0 || manifest->schemaVersion() > ProjectManifest::currentSchemaVersion)
        return std::unexpected(ProjectError {
            ProjectError::Kind::unsupportedSchemaVersion, QString::number(manifest->schemaVersion())});
    if (manifest->schemaVersion() < ProjectManifest::currentSchemaVersion) {
        // The old version is noted before the migration, which replaces the manifest it is taken
        // from.
        noted.migratedFrom = manifest->schemaVersion();
        *manifest = manifest->migratedToCurrentSchema();
    }
    // Unlike the manifest, the timeline, routing, mixer and effects records may be missing and
    // then open as defaults. One that is there but does not decode ends the open.
    auto timeline = readRecord<ProjectTimeline>(folder, "timeline.json", false, cancel);
    if (!timeline)
        return std::unexpected(timeline.error());
    auto routing = readRecord<ProjectRouting>(folder, "routing.json", false, cancel);
    if (!routing)
        return std::unexpected(routing.error());
    auto mixer = readRecord<ProjectMixer>(folder, "mixer.json", false, cancel);
    if (!mixer)
        return std::unexpected(mixer.error());
    auto effects = readRecord<ProjectEffects>(folder, "effects.json", false, cancel);
    if (!effects)
        return std::unexpected(effects.error());

    const QList<ProjectMediaReference> stored = readStoredReferences(folder, noted.leftOut, cancel);
    ProductionRecords production;
    const auto kind = ProjectError::Kind::entriesUnreadable;
    for (const ProductionList& list : productionLists) {
        // readStoredEntries has no way to return a cancellation: a parse the token stopped would
        // look like damage and be noted as a loss. The token is therefore tested between these
        // reads, and again after them, and the whole result is given up.
        if (cancel.isCancelled())
            return std::unexpected(openCancelled());
        production.*list.entries = readStoredEntries(folder, list.file, kind, noted.leftOut, cancel);
    }
    if (cancel.isCancelled())
        return std::unexpected(openCancelled());
    production.studio = readStoredObject(
        folder, ProductionRecords::studioFile, QStringLiteral("the studio set"), noted.leftOut, cancel);
    production.directorEnabled = readStoredDirectorEnabled(folder, noted.leftOut, cancel);
    if (cancel.isCancelled())
        return std::unexpected(openCancelled());
    // Linked references come first, in stored order, then the files found in the media folder. A
    // stored copy whose file is gone is dropped, since copies are added from the scan alone. When
    // two stored copies share a path, the later one replaces the earlier in the hash.
    QList<ProjectMediaReference> references;
    QHash<QString, ProjectMediaReference> storedCopies;
    for (const ProjectMediaReference& reference : stored) {
        if (reference.isLinked)
            references.append(reference);
        else if (reference.relativePath)
            storedCopies.insert(*reference.relativePath, reference);
    }
    // Copied media is what the "media" folder holds; a stored record of a file found there keeps
    // its identity (and so its thumbnail), with the size and date the folder shows now.
    for (ProjectMediaReference found : scanMediaFolder(bundle)) {
        // scanMediaFolder sets relativePath on each reference it returns, so it is dereferenced
        // without a test.
        if (const auto known = storedCopies.constFind(*found.relativePath); known != storedCopies.cend()) {
            ProjectMediaReference kept = *known;
            kept.fileSize = found.fileSize;
            kept.lastModified = found.lastModified;
            found = std::move(kept);
        }
        references.append(std::move(found));
    }
    BundleRecords records {std::move(*manifest), std::move(*timeline), std::move(*routing), std::move(*mixer),
        std::move(*effects), std::move(references), std::move(production)};
    // Comes last, on the assembled records, so the caller gets values that have been through the
    // clamp, whether they were read, migrated or left at their defaults.
    ProjectValueRanges::clamp(records);
    return records;
}

std::expected<void, ProjectError> ProjectBundle::write(
    const QString& bundle, const BundleRecords& records, const FileWriter& writer)
{
    const auto held = BundleEntry::openRoot(bundle);
    if (!held)
        return std::unexpected(held.error());
    return write(*held, records, writer);
}

// Makes three passes over `encoded`: the first refuses records too large to open, the second
// gathers the sums, the third writes. Nothing on disk changes before the third, so an error from
// the first two leaves the previous save as it was.
std::expected<void, ProjectError> ProjectBundle::write(
    const DirectoryHandle& bundle, const BundleRecords& records, const FileWriter& writer)
{
    if (auto checked = checkEntries(bundle); !checked)
        return checked;
    // Results are kept with their names, errors included, so one record that cannot be encoded
    // does not keep the others from being saved.
    std::vector<std::pair<const char*, std::expected<QByteArray, ProjectError>>> encoded = {
        {manifestFile, encodeRecord(manifestFile, records.manifest)},
        {"timeline.json", encodeRecord("timeline.json", records.timeline)},
        {"routing.json", encodeRecord("routing.json", records.routing)},
        {"mixer.json", encodeRecord("mixer.json", records.mixer)},
        {"effects.json", encodeRecord("effects.json", records.effects)},
        {mediaReferencesFile, encodeRecord(mediaReferencesFile, records.mediaReferences)},
    };
    for (const ProductionList& list : productionLists)
        encoded.emplace_back(list.file, encodeEntries(list.file, records.production.*list.entries));
    // A project without a set leaves the file out, as readers from before sets did.
    if (!records.production.studio.is_null())
        encoded.emplace_back(ProductionRecords::studioFile,
            encodeDocument(ProductionRecords::studioFile, records.production.studio));
    encoded.emplace_back(ProductionRecords::directorFile,
        encodeDocument(ProductionRecords::directorFile, {{"enabled", records.production.directorEnabled}}));
    for (const auto& [name, bytes] : encoded) {
        if (!bytes)
            continue;
        // A record over a bound stops the whole save, while one that failed to encode is passed
        // over. Once written, the large one would be refused by the next open.
        if (const auto refused = refusedOnOpen(name, *bytes))
            return std::unexpected(ProjectError {ProjectError::Kind::recordTooLargeToSave,
                QString::fromUtf8(name) + QStringLiteral(" (") + *refused + QLatin1Char(')')});
    }
    nlohmann::json sums = nlohmann::json::object();
    QStringList notEncoded;
    for (const auto& [name, bytes] : encoded) {
        if (bytes) {
            sums[name] = checksum(*bytes);
            continue;
        }
        notEncoded << bytes.error().description();
        // The old file stays on disk, so its own sum goes into the new set. The next open then
        // finds it matching and takes the save as whole, although this one record is older. With
        // no readable old file, the record is not named in the set.
        if (!isMissing(bundle, name)) {
            if (const auto stored = readWhole(bundle, name))
                sums[name] = checksum(*stored);
        }
    }
    std::int64_t generation = 1;
    // A stored set numbered 7 makes this one 8. Without a readable set the number is 1, as it also
    // is after the 0 that nameStoredRecords writes.
    if (const auto previous = readSaveSet(bundle); previous && (*previous)["generation"].is_number_integer())
        generation = (*previous)["generation"].get<std::int64_t>() + 1;
    const auto set = encodeSaveSet(generation, std::move(sums));
    if (!set)
        return std::unexpected(set.error());

    // The set file goes last: until it names the new records, readers take the snapshot's.
    for (const auto& [name, bytes] : encoded) {
        if (!bytes)
            continue;
        // The first failed write ends the save. If it is the third file, the first two may be new
        // while the set still holds their former sums; the next open sees the mismatch and looks
        // for a whole snapshot.
        if (auto written = writeFile(writer, bundle, name, *bytes); !written)
            return written;
    }
    if (auto written = writeFile(writer, bundle, saveSetFile, *set); !written)
        return written;
    // Reached with the set file already written, so this error tells of a save that went through
    // for the other records. Both texts go into one arg call, which keeps a percent sign in a
    // description from being taken for a place to fill.
    if (!notEncoded.isEmpty())
        return std::unexpected(ProjectError {ProjectError::Kind::encoding,
            QStringLiteral(
                "Could not save %1. %2 the version saved before; the rest of the project was saved.")
                .arg(notEncoded.join(QStringLiteral("; ")),
                    notEncoded.size() == 1 ? QStringLiteral("That file keeps")
                                           : QStringLiteral("Those files keep"))});
    return {};
}

// Gives a bundle without a set file one that describes its records as they stand. It does nothing
// when a set is already there, or when there is no manifest and so no project to describe.
std::expected<void, ProjectError> ProjectBundle::nameStoredRecords(
    const DirectoryHandle& bundle, const FileWriter& writer)
{
    if (!isMissing(bundle, saveSetFile) || isMissing(bundle, manifestFile))
        return {};
    nlohmann::json sums = nlohmann::json::object();
    for (const QString& name : recordFiles()) {
        if (name == QLatin1String(saveSetFile) || isMissing(bundle, name))
            continue;
        // The raw bytes are summed without a parse, so a record that is already damaged gets a sum
        // that matches it. One that cannot be read at all ends this before the set is written.
        const auto bytes = BundleEntry::read(bundle, name);
        if (!bytes)
            return std::unexpected(bytes.error());
        sums[name.toStdString()] = checksum(*bytes);
    }
    const auto set = encodeSaveSet(0, std::move(sums));
    if (!set)
        return std::unexpected(set.error());
    return writeFile(writer, bundle, saveSetFile, *set);
}

bool ProjectBundle::holdsWholeSave(const QString& folder)
{
    const auto held = BundleEntry::openRoot(folder);
    return held && holdsWholeSave(*held);
}

bool ProjectBundle::holdsWholeSave(const DirectoryHandle& folder, const platform::CancellationToken& cancel)
{
    if (isMissing(folder, manifestFile))
        return false;
    // Without a set there is nothing to compare, so the records are taken for one save, as in a
    // bundle nameStoredRecords has not yet been run on. A set that is there but cannot be read
    // counts the other way, as an unfinished save.
    if (isMissing(folder, saveSetFile))
        return true;
    const auto set = readSaveSet(folder, cancel);
    if (!set)
        return false;
    for (const auto& [name, sum] : (*set)["records"].items()) {
        // Each record is read and summed whole: a set of large ones takes a while.
        if (cancel.isCancelled())
            return false;
        const auto bytes = readWhole(folder, name.c_str());
        if (bytes && sum.is_string() && checksum(*bytes) == sum.get<std::string>())
            continue;
        // A mismatch has two causes. A layers.json torn in the middle no longer parses, so it is
        // damage: the save still counts, and reading it costs only what was torn. A layers.json
        // that parses in full but has another sum comes from a different save, so the folder is
        // not whole.
        if (losesPart(name, bytes, cancel))
            continue;
        return false;
    }
    return true;
}

QList<ProjectMediaReference> ProjectBundle::scanMediaFolder(const QString& bundle)
{
    const auto held = BundleEntry::openRoot(bundle);
    return held ? scanMediaFolder(*held) : QList<ProjectMediaReference> {};
}

QList<ProjectMediaReference> ProjectBundle::scanMediaFolder(const DirectoryHandle& bundle)
{
    QList<ProjectMediaReference> references;
    // Copied media lies in the bundle itself: a link, or "media" as a link, may lead anywhere, and
    // a pipe or a device would hold up whatever reads it.
    const auto media = BundleEntry::openFolder(bundle, QStringLiteral("media"));
    if (!media)
        return references;
    // A folder that cannot be listed holds no copied media for this opening; its files stay.
    for (const QString& name : media->list().value_or(QStringList {})) {
        const auto entry = media->entry(name);
        const bool real = entry
            && (entry->type == DirectoryHandle::EntryType::file
                || entry->type == DirectoryHandle::EntryType::folder);
        // A temporary file left by an atomic write is no media of the project, even if its name
        // carries a media extension.
        if (platform::isAtomicWriteTemporaryFile(name) || !real)
            continue;
        // The last suffix alone decides, in lower case: "CLIP.MOV" is looked up as "mov" and
        // "take.final.mp4" as "mp4".
        const auto type = mediaTypeForExtension(QFileInfo(name).suffix().toLower());
        if (!type)
            continue;
        ProjectMediaReference reference(media->pathOf(name), name, *type, false);
        // The path is relative to the bundle, with a forward slash. read matches stored copies by
        // this exact text, so another form would cost them their identity.
        reference.relativePath = QStringLiteral("media/") + name;
        // A folder whose name carries a media extension counts as one media item, and its size is
        // given as 0.
        reference.fileSize = entry->type == DirectoryHandle::EntryType::file ? entry->size : 0;
        // `modified` is in nanoseconds and Qt takes milliseconds: 1'500'000'000 becomes 1'500,
        // with any finer part cut off. A file without a known time leaves lastModified unset here.
        if (entry->modified)
            reference.lastModified = QDateTime::fromMSecsSinceEpoch(*entry->modified / 1'000'000, Qt::UTC);
        references.append(std::move(reference));
    }
    return references;
}

QByteArray ProjectBundle::placeholderThumbnail()
{
    static const char png[]
        = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01"
          "\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0b\x49\x44\x41"
          "\x54\x78\x9c\x63\x60\x00\x02\x00\x00\x05\x00\x01\x7a\x5e\xab\x3f\x00\x00\x00\x00"
          "\x49\x45\x4e\x44\xae\x42\x60\x82";
    // The length is passed because the table holds zero bytes, at which a plain C string would
    // end. The 1 taken off is the terminator the literal adds.
    return QByteArray(png, sizeof(png) - 1);
}

std::expected<void, ProjectError> ProjectBundle::writePlaceholderThumbnail(const DirectoryHandle& bundle)
{
    const QString thumbnail = QString::fromUtf8(thumbnailFile);
    if (auto checked = BundleEntry::check(bundle, thumbnail, BundleEntry::Type::file); !checked)
        return checked;
    // The constant's folder and file parts are split so that the write goes through the opened
    // folder. If that cannot be opened, its error is returned and no thumbnail is written.
    const auto folder = BundleEntry::openFolder(bundle, QFileInfo(thumbnail).path());
    if (!folder)
        return std::unexpected(folder.error());
    const auto written = folder->writeAtomically(QFileInfo(thumbnail).fileName(), placeholderThumbnail());
    if (!written)
        return std::unexpected(ProjectError::fileSystem(written.error()));
    return {};
}

} // namespace tessaroy::project
