// The icons and type names of the open panel's rows, looked up once per kind of entry (a drive,
// the home folder, a linked folder, a folder) instead of per row: the file-system model asks
// for them on the main thread for every entry of a folder it reads. A file (which the panel, listing
// folders only, never shows) is known by the type its name gives, never by reading it, and looked
// up once per such type. Main thread only.
#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QMimeDatabase>

#include <array>
#include <optional>

namespace tessaroy::views {

class FolderIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    enum class Kind { drive, home, link, folder, count };
    static std::optional<size_t> kindOf(const QFileInfo& info);
    QMimeType typeByName(const QFileInfo& info) const;

    mutable std::array<std::optional<QIcon>, static_cast<size_t>(Kind::count)> m_icons;
    mutable std::array<std::optional<QString>, static_cast<size_t>(Kind::count)> m_types;
    const QMimeDatabase m_mimeTypes;
    mutable QHash<QString, QMimeType> m_typesByFileName;
    // By the name of the type a file's name gives.
    mutable QHash<QString, QIcon> m_fileIcons;
    mutable QHash<QString, QString> m_fileTypes;
};

} // namespace tessaroy::views
