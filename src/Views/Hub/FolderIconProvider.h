// The icons and type names of the open panel's rows, looked up once per kind of entry (a drive,
// the home folder, a linked folder, a folder) instead of per row: the file-system model asks
// for them on the main thread for every row it lists. Files keep the usual lookup (the panel
// lists folders only). Main thread only.
#pragma once

#include <QFileIconProvider>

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

    mutable std::array<std::optional<QIcon>, static_cast<size_t>(Kind::count)> m_icons;
    mutable std::array<std::optional<QString>, static_cast<size_t>(Kind::count)> m_types;
};

} // namespace tessaroy::views
