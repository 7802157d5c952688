/*
 * Shows a camera feed's latest preview in a fixed-size label, redrawing whenever the picture or
 * the connection status changes. Both subscriptions lead to refresh(), which reads the feed
 * afresh, so the order in which they arrive does not matter.
 */
#include "Views/VirtualProduction/FeedThumbnail.h"

#include "Views/VirtualProduction/ScreenColors.h"

namespace tessaroy::views {

FeedThumbnail::FeedThumbnail(std::shared_ptr<devices::CameraFeed> feed, QSize size, QWidget* parent)
    : QLabel(parent)
    , m_feed(std::move(feed))
    , m_size(size)
{
    setObjectName(QStringLiteral("feedThumbnail"));
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: black; color: white; font-size: 10px; border: 1px solid %1;"
                                 " border-radius: 8px;")
                      .arg(ScreenColors::green.name()));
    // Uses the member, since the parameter was moved from above.
    m_subscriptions += m_feed->previewImage.didChange.connect(this, [this](const QImage&) { refresh(); });
    m_subscriptions += m_feed->connectionStatus.didChange.connect(this, [this](const auto&) { refresh(); });
    refresh();
}

void FeedThumbnail::refresh()
{
    const QImage& picture = m_feed->previewImage;
    const bool live
        = m_feed->connectionStatus->kind == devices::CameraFeed::ConnectionStatus::Kind::connected;
    setAccessibleName(tr("Preview of %1").arg(QString::fromStdString(m_feed->device().displayName)));
    // The picture decides first: while there is one it stays on show whatever the connection
    // status, which just picks the placeholder's wording.
    if (picture.isNull()) {
        setPixmap({});
        setText(live ? tr("Loading...") : tr("No Preview"));
        return;
    }
    setText({});
    // Expanding fills the tile and lets the surplus be cropped evenly by the centred alignment. A
    // 1920 x 1080 picture in a 120 x 80 tile becomes 142 x 80, losing about 11 pixels left and
    // right.
    setPixmap(
        QPixmap::fromImage(picture.scaled(m_size, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation)));
}

} // namespace tessaroy::views
