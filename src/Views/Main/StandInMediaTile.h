// The media tile of the media tab until the monitors subsystem's MediaItemView is plugged in: the
// thumbnail from the production's thumbnail manager above the file's name, the kind in its
// tooltip; a click or "Load to Preview" selects the file, "Add as Picture-in-Picture" adds it as
// a layer. Owned by the media tab; main thread only; the managers must outlive it.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Runtime/Task.h"

#include <QToolButton>

#include <functional>

namespace tessaroy::production {
class LayerStackManager;
class MediaThumbnailManager;
} // namespace tessaroy::production

namespace tessaroy::views {

class StandInMediaTile : public QToolButton {
    Q_OBJECT
public:
    StandInMediaTile(media::MediaFile file, production::MediaThumbnailManager& thumbnails,
        production::LayerStackManager& layers, std::function<void(const media::MediaFile&)> onSelected,
        QWidget* parent = nullptr);

    const media::MediaFile& file() const { return m_file; }

private:
    QCoro::Task<void> loadThumbnail(production::MediaThumbnailManager& thumbnails);

    media::MediaFile m_file;
};

} // namespace tessaroy::views
