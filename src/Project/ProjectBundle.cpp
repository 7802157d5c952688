#include "Project/ProjectBundle.h"

#include "Platform/Files/AtomicFileWrite.h"
#include "Platform/Json/JsonCodec.h"
#include "Platform/Media/MediaKind.h"
#include "Project/BundleEntry.h"
#include "Project/FolderEntries.h"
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

fs::path fsPath(const QString& path)
{
    return ProjectBundle::fileSystemPath(path);
}

QString join(const QString& folder, const char* name)
{
    return QDir(folder).filePath(QString::fromUtf8(name));
}

// Nothing at the path, as opposed to something that cannot be read.
bool isMissing(const QString& path)
{
    std::error_code error;
    return fs::symlink_status(fsPath(path), error).type() == fs::file_type::not_found;
}

// The production's list records, each stored as a JSON list of entries the project does not interpret.
struct ProductionList {
    const char* file;
    QList<nlohmann::json> ProductionRecords::*entries;
};
constexpr ProductionList productionLists[] = {
    {ProductionRecords::layersFile, &ProductionRecords::layers},
    {ProductionRecords::scenesFile, &ProductionRecords::scenes},
    {ProductionRecords::effectChainsFile, &ProductionRecords::effectChains},
    {ProductionRecords::ptzCamerasFile, &ProductionRecords::ptzCameras},
};

std::expected<QByteArray, ProjectError> readWhole(const QString& folder, const char* name)
{
    return BundleEntry::read(folder, QString::fromUtf8(name));
}

ProjectError openCancelled()
{
    return ProjectError {ProjectError::Kind::openCancelled, {}};
}

template<class T>
std::expected<T, ProjectError> readRecord(
    const QString& bundle, const char* name, bool required, const platform::CancellationToken& cancel = {})
{
    // Each record is read whole, and at most BundleEntry::maxRecordBytes of it: a cancel waits for one.
    if (cancel.isCancelled())
        return std::unexpected(openCancelled());
    if (!required && isMissing(join(bundle, name)))
        return T {};
    auto bytes = readWhole(bundle, name);
    if (!bytes)
        return std::unexpected(bytes.error());
    auto record = platform::decodeFromJson<T>(*bytes);
    if (!record)
        return std::unexpected(ProjectError {ProjectError::Kind::decoding,
            QString::fromUtf8(name) + QStringLiteral(": ") + record.error().description()});
    return std::move(*record);
}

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
    nlohmann::json list = nlohmann::json::array();
    for (const nlohmann::json& entry : entries)
        list.push_back(entry);
    return encodeDocument(name, list);
}

std::string checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::optional<nlohmann::json> readSaveSet(const QString& folder)
{
    const auto bytes = readWhole(folder, ProjectBundle::saveSetFile);
    if (!bytes)
        return std::nullopt;
    auto document = platform::decodeJson(*bytes);
    if (!document || !document->is_object() || !document->contains("records")
        || !(*document)["records"].is_object())
        return std::nullopt;
    return std::move(*document);
}

// Whether a list record loses entries on reading: torn, no list, over the size bound, or (the
// references) entries that do not decode; the studio set, whether it is no JSON object. No save
// writes such a file; other records' files are never read this way.
bool listLosesEntries(const std::string& name, const std::expected<QByteArray, ProjectError>& bytes)
{
    const bool studio = name == ProductionRecords::studioFile;
    if (!studio && !ProjectBundle::listRecordFiles().contains(QString::fromStdString(name)))
        return false;
    if (!bytes)
        return bytes.error().kind == ProjectError::Kind::recordTooLarge;
    if (studio) {
        const auto document = platform::decodeJson(*bytes);
        return !document || !document->is_object();
    }
    const auto list = readJsonEntryList(*bytes);
    if (!list || list->unreadable > 0)
        return true;
    return name == ProjectBundle::mediaReferencesFile
        && std::any_of(list->entries.begin(), list->entries.end(),
            [](const nlohmann::json& entry) { return !platform::fromJson<ProjectMediaReference>(entry); });
}

std::expected<QByteArray, ProjectError> encodeSaveSet(std::int64_t generation, nlohmann::json sums)
{
    const auto set
        = platform::encodeJson(nlohmann::json {{"generation", generation}, {"records", std::move(sums)}});
    if (!set)
        return std::unexpected(ProjectError {ProjectError::Kind::encoding, set.error().description()});
    return std::move(*set);
}

std::expected<void, ProjectError> writeFile(
    const ProjectBundle::FileWriter& writer, const QString& path, QByteArrayView bytes)
{
    if (const auto written = writer(path, bytes); !written)
        return std::unexpected(ProjectError::fileSystem(written.error()));
    return {};
}

// The bundle when its records are one save's; else, after a save that did not finish, the newest
// version snapshot that holds one whole save, which `lost` tells.
QString wholeRecordsFolder(const QString& bundle, QList<ProjectError>& lost)
{
    if (ProjectBundle::holdsWholeSave(bundle))
        return bundle;
    const QString versions = join(bundle, ProjectBundle::versionsFolder);
    std::vector<std::pair<std::pair<QDateTime, int>, QString>> snapshots;
    for (const fs::directory_entry& entry :
        FolderEntries::list(versions).value_or(FolderEntries::Entries {})) {
        const QString name = QFile::decodeName(entry.path().filename().c_str());
        if (const auto parsed = VersionSnapshots::snapshotAt(versions, name))
            snapshots.push_back({*parsed, name});
    }
    std::sort(
        snapshots.begin(), snapshots.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [stamp, name] : snapshots) {
        const QString folder = QDir(versions).filePath(name);
        if (ProjectBundle::holdsWholeSave(folder)) {
            lost.append(ProjectError {ProjectError::Kind::unfinishedSave, name});
            return folder;
        }
    }
    lost.append(ProjectError {ProjectError::Kind::unfinishedSave, {}});
    return bundle;
}

// The entries of a stored list. A missing file is an empty list; damage costs the entries it
// touches, which `lost` tells with `kind`.
QList<nlohmann::json> readStoredEntries(
    const QString& bundle, const char* name, ProjectError::Kind kind, QList<ProjectError>& lost)
{
    if (isMissing(join(bundle, name)))
        return {};
    const auto unreadable = [&](const QString& why) {
        lost.append(ProjectError {kind, QString::fromUtf8(name) + QStringLiteral(": ") + why});
    };
    const auto bytes = readWhole(bundle, name);
    if (!bytes) {
        unreadable(bytes.error().description());
        return {};
    }
    auto list = readJsonEntryList(*bytes);
    if (!list) {
        unreadable(list.error());
        return {};
    }
    if (list->unreadable > 0)
        unreadable(QStringLiteral("%1 of %2 entries could not be read")
                       .arg(list->unreadable)
                       .arg(list->unreadable + list->entries.size()));
    return std::move(list->entries);
}

// A record of one JSON object (`what` it holds): null when missing; when it is no JSON object,
// null too, and `lost` tells.
nlohmann::json readStoredObject(
    const QString& bundle, const char* name, const QString& what, QList<ProjectError>& lost)
{
    if (isMissing(join(bundle, name)))
        return nullptr;
    const auto unreadable = [&](const QString& why) {
        lost.append(ProjectError {
            ProjectError::Kind::entriesUnreadable, QString::fromUtf8(name) + QStringLiteral(": ") + why});
        return nullptr;
    };
    const auto bytes = readWhole(bundle, name);
    if (!bytes)
        return unreadable(bytes.error().description());
    auto document = platform::decodeJson(*bytes);
    if (!document)
        return unreadable(document.error().description());
    if (!document->is_object())
        return unreadable(what + QStringLiteral(" is not a JSON object"));
    return std::move(*document);
}

// The director's switch; off when its record is missing or unreadable.
bool readStoredDirectorEnabled(const QString& bundle, QList<ProjectError>& lost)
{
    const nlohmann::json record = readStoredObject(
        bundle, ProductionRecords::directorFile, QStringLiteral("the director's switch"), lost);
    const auto enabled = record.find("enabled");
    return enabled != record.end() && enabled->is_boolean() && enabled->get<bool>();
}

// The references of "mediaReferences.json". The file only adds linked media and the identities of
// copies to what the media folder holds, so damage to it costs the entries that do not decode,
// never the project.
QList<ProjectMediaReference> readStoredReferences(const QString& bundle, QList<ProjectError>& lost)
{
    QList<ProjectError> unparsed;
    const QList<nlohmann::json> entries = readStoredEntries(
        bundle, ProjectBundle::mediaReferencesFile, ProjectError::Kind::mediaReferencesUnreadable, unparsed);
    const platform::JsonKeyPath root;
    QList<ProjectMediaReference> stored;
    std::optional<QString> firstFailure;
    int failures = 0;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        auto reference
            = platform::fromJson<ProjectMediaReference>(entries[index], root.child(std::size_t(index)));
        if (!reference) {
            ++failures;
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
    if (!kind)
        return std::nullopt;
    using enum ProjectMediaReference::MediaType;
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

fs::path ProjectBundle::fileSystemPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

const QStringList& ProjectBundle::recordFiles()
{
    static const QStringList files {"manifest.json", "timeline.json", "routing.json", "mixer.json",
        "effects.json", mediaReferencesFile, ProductionRecords::layersFile, ProductionRecords::scenesFile,
        ProductionRecords::effectChainsFile, ProductionRecords::ptzCamerasFile, ProductionRecords::studioFile,
        ProductionRecords::directorFile, saveSetFile};
    return files;
}

const QStringList& ProjectBundle::listRecordFiles()
{
    static const QStringList files = [] {
        QStringList names {mediaReferencesFile};
        for (const ProductionList& list : productionLists)
            names << QString::fromUtf8(list.file);
        return names;
    }();
    return files;
}

const QStringList& ProjectBundle::folders()
{
    static const QStringList names {"media", "thumbnails", "cache", versionsFolder};
    return names;
}

bool ProjectBundle::isProjectBundle(const QString& bundle)
{
    std::error_code error;
    return fs::is_directory(fsPath(bundle), error)
        && fs::is_regular_file(fsPath(join(bundle, manifestFile)), error);
}

std::expected<void, ProjectError> ProjectBundle::checkEntries(const QString& bundle)
{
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

std::expected<void, ProjectError> ProjectBundle::validate(const QString& bundle)
{
    if (!isProjectBundle(bundle))
        return std::unexpected(ProjectError::missingRequiredFile(QString::fromUtf8(manifestFile)));
    if (auto checked = checkEntries(bundle); !checked)
        return checked;
    for (const QString& name : folders()) {
        if (name == QLatin1String(versionsFolder))
            continue;
        std::error_code error;
        const QString path = QDir(bundle).filePath(name);
        fs::create_directories(fsPath(path), error);
        if (error)
            return std::unexpected(ProjectError::fileSystem(path, error));
    }
    return {};
}

std::expected<BundleRecords, ProjectError> ProjectBundle::read(
    const QString& bundle, BundleReadNotes* notes, const platform::CancellationToken& cancel)
{
    BundleReadNotes ignored;
    BundleReadNotes& noted = notes ? *notes : ignored;
    if (auto checked = checkEntries(bundle); !checked)
        return std::unexpected(checked.error());
    // Records from one save only: those of the bundle or of the snapshot taken before the last save.
    const QString folder = wholeRecordsFolder(bundle, noted.leftOut);
    auto manifest = readRecord<ProjectManifest>(folder, manifestFile, true);
    if (!manifest)
        return std::unexpected(manifest.error());
    // A newer schema opened as this one would lose, at the next save, what this version cannot read.
    if (manifest->schemaVersion() < 0 || manifest->schemaVersion() > ProjectManifest::currentSchemaVersion)
        return std::unexpected(ProjectError {
            ProjectError::Kind::unsupportedSchemaVersion, QString::number(manifest->schemaVersion())});
    if (manifest->schemaVersion() < ProjectManifest::currentSchemaVersion) {
        noted.migratedFrom = manifest->schemaVersion();
        *manifest = manifest->migratedToCurrentSchema();
    }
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

    const QList<ProjectMediaReference> stored = readStoredReferences(folder, noted.leftOut);
    ProductionRecords production;
    const auto kind = ProjectError::Kind::entriesUnreadable;
    for (const ProductionList& list : productionLists) {
        if (cancel.isCancelled())
            return std::unexpected(openCancelled());
        production.*list.entries = readStoredEntries(folder, list.file, kind, noted.leftOut);
    }
    if (cancel.isCancelled())
        return std::unexpected(openCancelled());
    production.studio = readStoredObject(
        folder, ProductionRecords::studioFile, QStringLiteral("the studio set"), noted.leftOut);
    production.directorEnabled = readStoredDirectorEnabled(folder, noted.leftOut);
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
    ProjectValueRanges::clamp(records);
    return records;
}

std::expected<void, ProjectError> ProjectBundle::write(
    const QString& bundle, const BundleRecords& records, const FileWriter& writer)
{
    if (auto checked = checkEntries(bundle); !checked)
        return checked;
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
    nlohmann::json sums = nlohmann::json::object();
    QStringList notEncoded;
    for (const auto& [name, bytes] : encoded) {
        if (bytes) {
            sums[name] = checksum(*bytes);
            continue;
        }
        notEncoded << bytes.error().description();
        if (!isMissing(join(bundle, name))) {
            if (const auto stored = readWhole(bundle, name))
                sums[name] = checksum(*stored);
        }
    }
    std::int64_t generation = 1;
    if (const auto previous = readSaveSet(bundle); previous && (*previous)["generation"].is_number_integer())
        generation = (*previous)["generation"].get<std::int64_t>() + 1;
    const auto set = encodeSaveSet(generation, std::move(sums));
    if (!set)
        return std::unexpected(set.error());

    // The set file goes last: until it names the new records, readers take the snapshot's.
    for (const auto& [name, bytes] : encoded) {
        if (!bytes)
            continue;
        if (auto written = writeFile(writer, join(bundle, name), *bytes); !written)
            return written;
    }
    if (auto written = writeFile(writer, join(bundle, saveSetFile), *set); !written)
        return written;
    if (!notEncoded.isEmpty())
        return std::unexpected(ProjectError {ProjectError::Kind::encoding,
            QStringLiteral(
                "Could not save %1. %2 the version saved before; the rest of the project was saved.")
                .arg(notEncoded.join(QStringLiteral("; ")),
                    notEncoded.size() == 1 ? QStringLiteral("That file keeps")
                                           : QStringLiteral("Those files keep"))});
    return {};
}

std::expected<void, ProjectError> ProjectBundle::nameStoredRecords(
    const QString& bundle, const FileWriter& writer)
{
    if (!isMissing(join(bundle, saveSetFile)) || isMissing(join(bundle, manifestFile)))
        return {};
    nlohmann::json sums = nlohmann::json::object();
    for (const QString& name : recordFiles()) {
        if (name == QLatin1String(saveSetFile) || isMissing(QDir(bundle).filePath(name)))
            continue;
        const auto bytes = BundleEntry::read(bundle, name);
        if (!bytes)
            return std::unexpected(bytes.error());
        sums[name.toStdString()] = checksum(*bytes);
    }
    const auto set = encodeSaveSet(0, std::move(sums));
    if (!set)
        return std::unexpected(set.error());
    return writeFile(writer, join(bundle, saveSetFile), *set);
}

bool ProjectBundle::holdsWholeSave(const QString& folder)
{
    if (isMissing(join(folder, manifestFile)))
        return false;
    if (isMissing(join(folder, saveSetFile)))
        return true;
    const auto set = readSaveSet(folder);
    if (!set)
        return false;
    for (const auto& [name, sum] : (*set)["records"].items()) {
        const auto bytes = readWhole(folder, name.c_str());
        if (bytes && sum.is_string() && checksum(*bytes) == sum.get<std::string>())
            continue;
        if (listLosesEntries(name, bytes))
            continue;
        return false;
    }
    return true;
}

QList<ProjectMediaReference> ProjectBundle::scanMediaFolder(const QString& bundle)
{
    QList<ProjectMediaReference> references;
    const QString media = QDir(bundle).filePath(QStringLiteral("media"));
    // Copied media lies in the bundle itself: a link, or "media" as a link, may lead anywhere, and
    // a pipe or a device would hold up whatever reads it.
    if (!BundleEntry::check(bundle, QStringLiteral("media"), BundleEntry::Type::folder))
        return references;
    // A folder that cannot be listed holds no copied media for this opening; its files stay.
    for (const fs::directory_entry& entry : FolderEntries::list(media).value_or(FolderEntries::Entries {})) {
        const QString name = QFile::decodeName(entry.path().filename().c_str());
        const QString relative = QStringLiteral("media/") + name;
        const bool real = BundleEntry::check(bundle, relative, BundleEntry::Type::file)
            || BundleEntry::check(bundle, relative, BundleEntry::Type::folder);
        if (platform::isAtomicWriteTemporaryFile(name) || !real)
            continue;
        const auto type = mediaTypeForExtension(QFileInfo(name).suffix().toLower());
        if (!type)
            continue;
        ProjectMediaReference reference(QDir(media).filePath(name), name, *type, false);
        reference.relativePath = QStringLiteral("media/") + name;
        const QFileInfo info(reference.originalPath);
        if (info.exists()) {
            reference.fileSize = info.isFile() ? info.size() : 0;
            const QDateTime modified = info.lastModified().toUTC();
            if (modified.isValid())
                reference.lastModified = modified;
        }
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
    return QByteArray(png, sizeof(png) - 1);
}

std::expected<void, ProjectError> ProjectBundle::writePlaceholderThumbnail(const QString& bundle)
{
    if (auto checked = BundleEntry::check(bundle, QString::fromUtf8(thumbnailFile), BundleEntry::Type::file);
        !checked)
        return checked;
    const auto written = platform::writeFileAtomically(join(bundle, thumbnailFile), placeholderThumbnail());
    if (!written)
        return std::unexpected(ProjectError::fileSystem(written.error()));
    return {};
}

} // namespace tessaroy::project
