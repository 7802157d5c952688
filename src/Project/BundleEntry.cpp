/*
 * Splits a relative path into names and walks them from a root handle, opening one folder at a
 * time, so that `check`, `read` and `openFolder` only deal with the last name in the folder that
 * holds it. `check` accepts a path whose folders or last entry are not there yet, while the other
 * two go through `existingHolderOf` and report notFound for a missing folder. The overloads that
 * take the root as a path open it first and then do the same.
 */
#include "Project/BundleEntry.h"

#include <QStringList>

#include <optional>

namespace tessaroy::project {

namespace {

using platform::DirectoryHandle;
using EntryType = DirectoryHandle::EntryType;

ProjectError refused(const QString& path)
{
    return ProjectError {ProjectError::Kind::unsafeEntry, path};
}

// A link or another kind of entry found where the walk needed a folder or a file is refused;
// anything else is the file system's failure.
ProjectError refusedOrFailed(const platform::FileError& error, const QString& path)
{
    using enum platform::FileError::Kind;
    // Opening can find another kind of entry than the lookup just before it saw, so these two
    // kinds get the same refusal as a failed type test.
    if (error.kind == notAFolder || error.kind == notARegularFile)
        return refused(path);
    return ProjectError::fileSystem(error);
}

// The names of `relative`, or none when it is empty, absolute or climbs out.
std::optional<QStringList> namesOf(const QString& relative)
{
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QStringList names;
    // Empty and `.` parts are dropped: `a//b/./c` gives a, b, c, while `./` gives no names and
    // ends as none below.
    for (const QString& name : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // One `..` refuses the whole path, even `a/../b`, which would stay inside.
        if (name == QLatin1String(".."))
            return std::nullopt;
        if (name != QLatin1String("."))
            names << name;
    }
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

// The folder that holds the last of `names`, reached from `root` through real folders only.
struct Holder {
    bool present = true; // false when a folder on the way is not there yet
    std::optional<DirectoryHandle> inside;
    QString last;
    // Without `inside` the holder is `root` itself, as for a path of a single name. The reference
    // points into this holder or at `root`, so both must outlive its use.
    const DirectoryHandle& folder(const DirectoryHandle& root) const { return inside ? *inside : root; }
};

// For `a/b/c` this opens a from the root and b from a, then returns c in `last` without looking at
// it, so the caller has to test that entry itself.
std::expected<Holder, ProjectError> holderOf(const DirectoryHandle& root, const QString& relative)
{
    const auto found = namesOf(relative);
    if (!found)
        return std::unexpected(refused(root.pathOf(relative)));
    const QStringList& names = *found;
    Holder holder;
    holder.last = names.last();
    for (qsizetype index = 0; index + 1 < names.size(); ++index) {
        const DirectoryHandle& from = holder.folder(root);
        const auto entry = from.entry(names[index]);
        if (!entry)
            return std::unexpected(ProjectError::fileSystem(entry.error()));
        // A missing folder is a success with `present` false. `inside` is empty then, so callers
        // test `present` before `folder`, which would answer with the root.
        if (entry->type == EntryType::missing)
            return Holder {false, {}, holder.last};
        if (entry->type != EntryType::folder)
            return std::unexpected(refused(root.pathOf(relative)));
        auto next = from.openFolder(names[index]);
        if (!next)
            return std::unexpected(refusedOrFailed(next.error(), root.pathOf(relative)));
        // This replaces the handle that `from` may refer to, so the next folder is opened before
        // it and `from` is taken anew on each round.
        holder.inside = std::move(*next);
    }
    return holder;
}

// The same, for an entry that must be there.
std::expected<Holder, ProjectError> existingHolderOf(const DirectoryHandle& root, const QString& relative)
{
    auto holder = holderOf(root, relative);
    if (holder && !holder->present)
        return std::unexpected(ProjectError::fileSystem(
            platform::FileError {platform::FileError::Kind::notFound, root.pathOf(relative)}));
    return holder;
}

} // namespace

std::expected<DirectoryHandle, ProjectError> BundleEntry::openRoot(const QString& path)
{
    auto root = DirectoryHandle::open(path, DirectoryHandle::LastLink::followed);
    // Only this kind becomes notAProjectFolder; other failures keep their file system error.
    if (!root && root.error().kind == platform::FileError::Kind::notAFolder)
        return std::unexpected(ProjectError {ProjectError::Kind::notAProjectFolder, path});
    if (!root)
        return std::unexpected(ProjectError::fileSystem(root.error()));
    return std::move(*root);
}

std::expected<void, ProjectError> BundleEntry::check(
    const DirectoryHandle& root, const QString& relative, Type type)
{
    const auto holder = holderOf(root, relative);
    if (!holder)
        return std::unexpected(holder.error());
    // With no folder to hold it, there can be no entry of the wrong type either.
    if (!holder->present)
        return {};
    const auto entry = holder->folder(root).entry(holder->last);
    if (!entry)
        return std::unexpected(ProjectError::fileSystem(entry.error()));
    const EntryType wanted = type == Type::file ? EntryType::file : EntryType::folder;
    if (entry->type != EntryType::missing && entry->type != wanted)
        return std::unexpected(refused(root.pathOf(relative)));
    return {};
}

std::expected<QByteArray, ProjectError> BundleEntry::read(
    const DirectoryHandle& root, const QString& relative)
{
    const auto holder = existingHolderOf(root, relative);
    if (!holder)
        return std::unexpected(holder.error());
    auto bytes = holder->folder(root).read(holder->last, maxRecordBytes);
    // Told apart before the general mapping, which would turn it into a plain file system failure.
    if (!bytes && bytes.error().kind == platform::FileError::Kind::tooLarge)
        return std::unexpected(ProjectError {ProjectError::Kind::recordTooLarge, root.pathOf(relative)});
    if (!bytes)
        return std::unexpected(refusedOrFailed(bytes.error(), root.pathOf(relative)));
    return std::move(*bytes);
}

std::expected<DirectoryHandle, ProjectError> BundleEntry::openFolder(
    const DirectoryHandle& root, const QString& relative)
{
    const auto holder = existingHolderOf(root, relative);
    if (!holder)
        return std::unexpected(holder.error());
    auto folder = holder->folder(root).openFolder(holder->last);
    if (!folder)
        return std::unexpected(refusedOrFailed(folder.error(), root.pathOf(relative)));
    return std::move(*folder);
}

std::expected<void, ProjectError> BundleEntry::check(const QString& root, const QString& relative, Type type)
{
    // `held` lives until the return, so the root stays open for the whole walk.
    const auto held = openRoot(root);
    if (!held)
        return std::unexpected(held.error());
    return check(*held, relative, type);
}

std::expected<QByteArray, ProjectError> BundleEntry::read(const QString& root, const QString& relative)
{
    const auto held = openRoot(root);
    if (!held)
        return std::unexpected(held.error());
    return read(*held, relative);
}

} // namespace tessaroy::project
