/*
 * Answers for icons and type names out of caches, asking Qt only when nothing is remembered yet.
 * Folders and drives use one slot per kind, while plain files use hashes keyed by the MIME type
 * name that their file name gives. The caches are mutable and filled from const methods without a
 * lock, so calls must stay on one thread.
 */
#include "Views/Hub/FolderIconProvider.h"

#include <QDir>

namespace tessaroy::views {

namespace {

// The value of this kind of entry, looked up the first time it is asked for.
template<typename Value, typename Kinds, typename Lookup>
Value remembered(Kinds& known, const std::optional<size_t> kind, Lookup lookup)
{
    // An entry without a kind has no slot, so it is looked up anew each time.
    if (!kind)
        return lookup();
    std::optional<Value>& value = known[*kind];
    if (!value)
        value = lookup();
    return *value;
}

template<typename Value, typename Lookup>
Value remembered(QHash<QString, Value>& known, const QString& key, Lookup lookup)
{
    const auto found = known.constFind(key);
    return found != known.cend() ? *found : *known.insert(key, lookup());
}

} // namespace

std::optional<size_t> FolderIconProvider::kindOf(const QFileInfo& info)
{
    const auto kind = [](Kind chosen) { return std::optional(static_cast<size_t>(chosen)); };
    // The order decides: a root is also a directory, and a link to a folder passes isDir() because
    // QFileInfo follows links.
    if (info.isRoot())
        return kind(Kind::drive);
    if (!info.isDir())
        return std::nullopt;
    if (info.isSymLink())
        return kind(Kind::link);
    if (info.absoluteFilePath() == QDir::homePath())
        return kind(Kind::home);
    return kind(Kind::folder);
}

QIcon FolderIconProvider::icon(const QFileInfo& info) const
{
    // A link to a file is kept out of the icons shared by type; it falls through to kindOf(),
    // which gives it no kind.
    if (info.isFile() && !info.isSymLink())
        return remembered<QIcon>(
            m_fileIcons, typeByName(info).name(), [&] { return QFileIconProvider::icon(info); });
    return remembered<QIcon>(m_icons, kindOf(info), [&] { return QFileIconProvider::icon(info); });
}

QString FolderIconProvider::type(const QFileInfo& info) const
{
    if (info.isFile()) {
        const QMimeType byName = typeByName(info);
        // A type without a description is shown by its MIME name.
        return remembered<QString>(m_fileTypes, byName.name(),
            [&] { return byName.comment().isEmpty() ? byName.name() : byName.comment(); });
    }
    return remembered<QString>(m_types, kindOf(info), [&] { return QFileIconProvider::type(info); });
}

QMimeType FolderIconProvider::typeByName(const QFileInfo& info) const
{
    // Reading each file of a folder to tell its type held the window up while the panel read it.
    return remembered<QMimeType>(m_typesByFileName, info.fileName(),
        [&] { return m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension); });
}

} // namespace tessaroy::views
