// The tile of one imported media file in the media tab: its thumbnail (the kind's symbol over
// "Loading..." until one arrives), a badge with its kind, the running time of a video and its name.
// Hovering lifts it; a click or "Load to Preview" hands the file to `onMediaSelected`; "Add as
// Picture-in-Picture" puts it on the program layer stack; dragging it carries the file's JSON record
// under our own media-file type. Owned by its parent widget; the thumbnail and layer managers must
// outlive it. Main thread only.
#pragma once

#include "Media/MediaFile.h"
#include "Platform/Runtime/Task.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QPoint>

#include <functional>
#include <memory>

class QMenu;
class QMimeData;
class QVariantAnimation;

namespace tessaroy::production {
class LayerStackManager;
class MediaThumbnailManager;
} // namespace tessaroy::production

namespace tessaroy::views {

class MediaItemView : public QAbstractButton {
    Q_OBJECT
public:
    using MediaSelected = std::function<void(const media::MediaFile&)>;

    static constexpr const char* dragMimeType = "application/x-tessaroy-media-file";

    MediaItemView(media::MediaFile mediaFile, production::MediaThumbnailManager& thumbnailManager,
        MediaSelected onMediaSelected, production::LayerStackManager& layerManager,
        QWidget* parent = nullptr);
    ~MediaItemView() override;

    const media::MediaFile& mediaFile() const { return mediaFile_; }
    bool isHovered() const { return isHovered_; }
    const QImage& thumbnail() const { return thumbnail_; }
    // Whole minutes and two-digit seconds of the whole seconds ("2:05", "62:00"); "0:00" for a time
    // that is not a finite number.
    static QString formatDuration(double seconds);
    // The payload of a drag: the file's JSON record; a duration that is not a finite number is left out.
    std::unique_ptr<QMimeData> dragData() const;
    // The menu a secondary click opens, rebuilt for each opening.
    QMenu* contextMenu();
    // What a click does.
    void select();
    void addAsPictureInPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QCoro::Task<void> loadThumbnail();
    void setHovered(bool hovered);
    QPixmap dragPreview() const;
    void startDrag();

    const media::MediaFile mediaFile_;
    production::MediaThumbnailManager& thumbnailManager_;
    const MediaSelected onMediaSelected_;
    production::LayerStackManager& layerManager_;
    QImage thumbnail_;
    bool isHovered_ = false;
    double scale_ = 1.0;
    QVariantAnimation* hoverAnimation_;
    QMenu* menu_;
    QPoint pressedAt_;
};

} // namespace tessaroy::views
