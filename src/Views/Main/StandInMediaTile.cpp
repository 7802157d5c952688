/*
 * The tile keeps its own copy of the file and hands it to the callback or to the layer manager.
 * The constructor wires the click and the menu, then starts the thumbnail request, whose result
 * arrives later as the icon. Until then, or if no picture comes, the tile shows its name alone.
 */
#include "Views/Main/StandInMediaTile.h"

#include "Production/LayerStackManager.h"
#include "Production/MediaThumbnailManager.h"

#include <QMenu>
#include <QPixmap>
#include <QPointer>

namespace tessaroy::views {

StandInMediaTile::StandInMediaTile(media::MediaFile file, production::MediaThumbnailManager& thumbnails,
    production::LayerStackManager& layers, std::function<void(const media::MediaFile&)> onSelected, QWidget* parent)
    : QToolButton(parent)
    , m_file(std::move(file))
{
    setObjectName(QStringLiteral("mediaTile"));
    setText(m_file.name);
    setToolTip(media::displayName(m_file.fileType));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(production::MediaThumbnailManager::thumbnailSize);
    setMinimumWidth(100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this, onSelected] {
        // The callback may be empty, and calling an empty std::function throws.
        if (onSelected)
            onSelected(m_file);
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal is emitted only under the CustomContextMenu policy set above. The layer manager
    // is captured by reference and has to live as long as the tile.
    connect(this, &QWidget::customContextMenuRequested, this, [this, onSelected, &layers](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(tr("Load to Preview"), this, [this, onSelected] {
            if (onSelected)
                onSelected(m_file);
        });
        menu.addAction(tr("Add as Picture-in-Picture"), this,
            [this, &layers] { layers.addMediaLayer(m_file, production::CompositedLayer::Point {0.8, 0.2}); });
        // exec() blocks until the menu closes, so the menu can live on the stack. The click
        // position is in the tile's coordinates and must be mapped to the screen.
        menu.exec(mapToGlobal(at));
    });
    loadThumbnail(thumbnails);
}

QCoro::Task<void> StandInMediaTile::loadThumbnail(production::MediaThumbnailManager& thumbnails)
{
    QPointer<StandInMediaTile> self(this);
    const std::optional<QImage> picture = co_await thumbnails.getThumbnail(m_file);
    // The tile may be gone by now, and the picture may be absent or a null image; in each case no
    // icon is set.
    if (self && picture && !picture->isNull())
        setIcon(QIcon(QPixmap::fromImage(*picture)));
}

} // namespace tessaroy::views
