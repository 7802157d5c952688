/*
 * Mirrors one camera feed in a card by redrawing from the feed's current values whenever one of
 * four observed properties changes. All four lead to the same refresh(), which reads everything
 * again instead of using the value sent, so the order of the notifications does not matter. The
 * costly parts remember what they last drew: showPicture() by picture key and area, the frame by
 * its active state. The feed must not be null, since the constructor already reads it.
 */
#include "Views/Switcher/CameraFeedItem.h"

#include "Devices/CameraFeed.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Monitor/LiveCameraFeedButton.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Maps the status colour to the theme's; secondary, or a value without a case here, falls through
// to the secondary text colour.
QColor statusTint(devices::CameraFeed::ConnectionStatus::Color color)
{
    using Color = devices::CameraFeed::ConnectionStatus::Color;
    switch (color) {
    case Color::green:
        return TahoeDesign::SystemColors::green;
    case Color::orange:
        return TahoeDesign::SystemColors::orange;
    case Color::red:
        return TahoeDesign::SystemColors::red;
    case Color::secondary:
        break;
    }
    return TahoeDesign::Colors::secondaryText;
}

} // namespace

CameraFeedItem::CameraFeedItem(std::shared_ptr<devices::CameraFeed> feed, QWidget* parent)
    : QWidget(parent)
    , feed_(std::move(feed))
    , thumbnail_(new QLabel(this))
    , name_(new QLabel(this))
    , dot_(new StatusDot(TahoeDesign::Colors::secondaryText, 6, this))
    , frames_(new QLabel(this))
{
    setObjectName(QStringLiteral("cameraFeedItem"));
    thumbnail_->setFixedHeight(60);
    thumbnail_->setMinimumWidth(60);
    thumbnail_->setAlignment(Qt::AlignCenter);
    // The live tint on the monitor frame's black ground.
    thumbnail_->setStyleSheet(
        QStringLiteral("background: %1;")
            .arg(TahoeDesign::over(TahoeDesign::withOpacity(TahoeDesign::Colors::live, 0.2), Qt::black)
                     .name()));
    // Read from feed_, as the constructor's parameter has been moved from by now. refresh() passes
    // the same colour and numbers to setLook(), so change both places together.
    frame_ = LiquidGlassMonitorFrame::over(
        thumbnail_, {TahoeDesign::Colors::live, 12, 0.4, feed_->isActive.get()});
    name_->setFont(platform::font(platform::FontRole::headline));
    name_->setAlignment(Qt::AlignCenter);
    name_->setWordWrap(true);
    frames_->setFont(platform::font(platform::FontRole::caption2));
    frames_->setForegroundRole(QPalette::PlaceholderText);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addWidget(thumbnail_);
    auto* caption = new QVBoxLayout;
    caption->setSpacing(2);
    caption->addWidget(name_);
    auto* status = new QHBoxLayout;
    status->setSpacing(4);
    status->addStretch();
    status->addWidget(dot_);
    status->addWidget(frames_);
    status->addStretch();
    caption->addLayout(status);
    column->addLayout(caption);

    // The count is read with each new picture (at most 15 a second) and each status change.
    subscriptions_ += feed_->previewPixmap.didChange.connect(this, [this](const auto&) { refresh(); });
    // Both picture forms are watched because shownPicture() can use either.
    subscriptions_ += feed_->previewImage.didChange.connect(this, [this](const auto&) { refresh(); });
    subscriptions_ += feed_->connectionStatus.didChange.connect(this, [this](const auto&) { refresh(); });
    subscriptions_ += feed_->isActive.didChange.connect(this, [this](const auto&) { refresh(); });
    // The subscriptions report later changes, so the feed's present state has to be read once
    // here.
    refresh();
}

// The pixmap wins because it needs no conversion. The image is converted on each call, which is
// why showPicture() compares keys before it asks for the picture.
QPixmap CameraFeedItem::shownPicture(const devices::CameraFeed& feed)
{
    if (!feed.previewPixmap->isNull())
        return feed.previewPixmap.get();
    if (!feed.previewImage->isNull())
        return QPixmap::fromImage(feed.previewImage.get());
    return {};
}

void CameraFeedItem::refresh()
{
    showPicture();
    // styled_ forces the look on the first pass, when showsActiveFrame_ still holds its default
    // and could match the feed by chance.
    if (!styled_ || showsActiveFrame_ != feed_->isActive.get()) {
        showsActiveFrame_ = feed_->isActive.get();
        frame_->setLook({TahoeDesign::Colors::live, 12, 0.4, showsActiveFrame_});
    }
    name_->setText(QString::fromStdString(feed_->device().displayName));
    dot_->setColour(statusTint(feed_->connectionStatus->color()));
    styled_ = true;
    frames_->setText(LiveCameraFeedButton::frameCountText(feed_->frameCount.get()));
    // Sent last, so a listener finds the picture, texts and colours up to date. It is sent for
    // each refresh, even one that changed nothing visible.
    Q_EMIT refreshed();
}

// Draws the thumbnail when the picture or the area differs from the last drawing, and falls back
// to the camera symbol when the feed has neither form of picture.
void CameraFeedItem::showPicture()
{
    // The feed announces its two forms of one picture one after the other; the second needs no work.
    const qint64 key = !feed_->previewPixmap->isNull() ? feed_->previewPixmap->cacheKey()
                                                       : feed_->previewImage->cacheKey();
    // Never below 60 by 60, so the pixmap made from it is not empty. The width is read here and
    // not on a resize, so a widened card is filled at its next refresh.
    const QSize area(std::max(thumbnail_->width(), 60), 60);
    // A null image has key 0 while shownKey_ starts at -1, so the first call draws the symbol even
    // for a feed without a picture.
    if (key == shownKey_ && area == shownArea_)
        return;
    shownKey_ = key;
    shownArea_ = area;
    const QPixmap picture = shownPicture(*feed_);
    showsPicture_ = !picture.isNull();
    if (!showsPicture_) {
        const int side = platform::font(platform::FontRole::largeTitle).pixelSize();
        thumbnail_->setPixmap(platform::SymbolIcon::tinted(
            "video.fill", QSize(side, side), TahoeDesign::Colors::live, thumbnail_->devicePixelRatioF()));
        return;
    }
    // Fills the area, cut evenly on the sides that overflow. Drawn with filtering rather than scaled:
    // the cost follows the card's few pixels, not the camera's many.
    const double scale
        = std::max(double(area.width()) / picture.width(), double(area.height()) / picture.height());
    // The part of the picture that stays visible, in its own pixels. For a 120 by 60 area and a
    // 1920 by 1080 picture the scale is 0.0625, the larger of 0.0625 and 0.0556. The cut is then
    // 1920 by 960, and 60 rows are lost at the top and 60 at the bottom.
    const QSizeF cut(area.width() / scale, area.height() / scale);
    QPixmap filled(area);
    // A new pixmap starts with undefined content; the black also shows through wherever the
    // picture is transparent.
    filled.fill(Qt::black);
    QPainter painter(&filled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(area)), picture,
        QRectF(QPointF((picture.width() - cut.width()) / 2, (picture.height() - cut.height()) / 2), cut));
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    thumbnail_->setPixmap(filled);
}

} // namespace tessaroy::views
