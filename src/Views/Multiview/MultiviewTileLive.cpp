/*
 * Feeds the base tile's picture from the camera feed and runs an endless animation while there is
 * none. Picture changes, showing and hiding each decide anew whether the spinner runs; each of its
 * steps repaints the tile, and the placeholder reads the current angle.
 */
#include "Views/Multiview/MultiviewTileLive.h"

#include "Devices/CameraFeed.h"
#include "Views/Controls/ViewMotion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tessaroy::views {

MultiviewTileLive::MultiviewTileLive(MultiviewViewModel::Tile tile, std::shared_ptr<devices::CameraFeed> feed,
    bool isProgram, bool isPreview, QWidget* parent)
    : MultiviewTile(std::move(tile), QPixmap(), isProgram, isPreview, parent)
    , feed_(std::move(feed))
    , spinner_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("multiviewTileLive"));
    spinner_->setStartValue(0.0);
    spinner_->setEndValue(360.0);
    spinner_->setDuration(1000);
    spinner_->setLoopCount(-1);
    connect(spinner_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    subscriptions_
        += feed_->previewPixmap.didChange.connect(this, [this](const QPixmap&) { showFeedPicture(); });
    // Takes the picture the feed may already hold, without waiting for its next change.
    showFeedPicture();
}

bool MultiviewTileLive::isSpinning() const
{
    return spinner_->state() == QAbstractAnimation::Running;
}

void MultiviewTileLive::showFeedPicture()
{
    // Comes before runSpinner(), which asks showsPicture() about the new image.
    setImage(feed_->previewPixmap.get());
    runSpinner();
}

void MultiviewTileLive::runSpinner()
{
    // Turns only while someone can see it.
    if (!showsPicture() && isVisible() && !ViewMotion::isInstant())
        spinner_->start();
    else
        spinner_->stop();
}

void MultiviewTileLive::showEvent(QShowEvent* event)
{
    MultiviewTile::showEvent(event);
    runSpinner();
}

void MultiviewTileLive::hideEvent(QHideEvent* event)
{
    MultiviewTile::hideEvent(event);
    // Otherwise the endless loop would go on ticking behind a hidden tile.
    spinner_->stop();
}

void MultiviewTileLive::paintPlaceholderSymbol(QPainter& painter, const QRectF& symbolBox)
{
    const double size = std::min(16.0, symbolBox.height());
    const QRectF arc(symbolBox.center() - QPointF(size, size) / 2, QSizeF(size, size));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(secondaryColour(), 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the minus turns it
    // clockwise: 90 degrees gives -1440.
    const int start = int(-spinner_->currentValue().toDouble() * 16);
    painter.drawArc(arc.adjusted(1, 1, -1, -1), start, 270 * 16);
}

} // namespace tessaroy::views
