/*
 * Draws a fixed-size tile for one media file and turns pointer input into a selection, a drag or a
 * menu action. Being shown starts an asynchronous thumbnail load, whose result is stored and
 * repainted; until then the tile paints a symbol in its place. Hovering changes the panel's look
 * at once and animates a scale factor that the painting applies to the whole tile. A press
 * remembers its position, and later moves either stay part of a click or, past the drag distance,
 * become a drag that carries the encoded file. Clicks and the load action in the menu both end in
 * the same callback.
 */
#include "Views/Monitor/MediaItemView.h"

#include "Media/MediaFileJson.h"
#include "Platform/Log/Console.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/LayerStackManager.h"
#include "Production/MediaThumbnailManager.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Shell/StatusIndicator.h"
#include "Views/Style/TahoeAnimations.h"
#include "Views/Style/TahoeDesign.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>
#include <functional>
#include <limits>

namespace tessaroy::views {

namespace {

constexpr production::CompositedLayer::Point pictureInPictureCenter {0.82, 0.82};
constexpr QSizeF tileSize {100, 100};
constexpr QSizeF pictureSize {80, 45};
constexpr double nameHeight = 30;
constexpr double stackSpacing = 4;

QColor badgeColor(media::MediaFileType type)
{
    switch (type) {
    case media::MediaFileType::video:
        return TahoeDesign::SystemColors::blue;
    case media::MediaFileType::audio:
        return TahoeDesign::SystemColors::green;
    case media::MediaFileType::image:
        return TahoeDesign::SystemColors::orange;
    }
    // Reached only by a value that is none of the enumerators; the switch has no default case.
    return TahoeDesign::SystemColors::blue;
}

// The kind's symbol as tall as the text style `role`, in the secondary colour, centred on `centre`.
void paintKindSymbol(QPainter& painter, media::MediaFileType type, platform::FontRole role, QPointF centre)
{
    // Keeps the bytes alive for the string view passed below, which does not own them.
    const QByteArray symbol = media::icon(type).toUtf8();
    const int side = platform::font(role).pixelSize();
    const QPixmap tinted
        = platform::SymbolIcon::tinted(std::string_view(symbol.constData(), std::size_t(symbol.size())),
            QSize(side, side), TahoeDesign::Colors::secondaryText, painter.device()->devicePixelRatioF());
    // The source rectangle is the pixmap's full size in pixels, so on a dense screen the larger
    // pixmap is still drawn side units wide and high.
    painter.drawPixmap(
        QRectF(centre - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), tinted, QRectF(tinted.rect()));
}

// The picture cropped to fill `area`, clipped to a rounded rectangle.
void paintFilled(QPainter& painter, const QImage& picture, const QRectF& area, double cornerRadius)
{
    QPainterPath clip;
    clip.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(clip);
    // Expanding fills the area and lets the longer dimension overflow. A 400 by 400 picture in an
    // 80 by 45 area becomes 80 by 80, and centring it leaves 17.5 to be clipped off both the top
    // and the bottom.
    const QSizeF scaled = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(
        QRectF(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), picture);
    painter.restore();
}

// A text label on a rounded fill, inset 4 left and right and 2 above and below, its right edge at the
// anchor and its top (or bottom, for a bottom corner) there too.
// White text on what `backdrop` paints behind it.
void paintLabel(QPainter& painter, const QString& text, const QFont& font,
    const std::function<void(const QRectF&)>& backdrop, QPointF anchor, Qt::Alignment corner)
{
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    const QPointF topLeft(
        anchor.x() - size.width(), corner & Qt::AlignBottom ? anchor.y() - size.height() : anchor.y());
    const QRectF box(topLeft, size);
    // The backdrop comes first so that the text lies over it, and font and pen are set afterwards
    // so that nothing the backdrop does to them can affect the text.
    backdrop(box);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

MediaItemView::MediaItemView(media::MediaFile mediaFile, production::MediaThumbnailManager& thumbnailManager,
    MediaSelected onMediaSelected, production::LayerStackManager& layerManager, QWidget* parent)
    : QAbstractButton(parent)
    , mediaFile_(std::move(mediaFile))
    , thumbnailManager_(thumbnailManager)
    , onMediaSelected_(std::move(onMediaSelected))
    , layerManager_(layerManager)
    , hoverAnimation_(new QVariantAnimation(this))
    , menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("mediaItemView"));
    setText(mediaFile_.name);
    setAccessibleName(mediaFile_.name);
    setToolTip(mediaFile_.name);
    setFixedSize(tileSize.toSize());
    setAttribute(Qt::WA_Hover);
    hoverAnimation_->setDuration(TahoeAnimations::quickEasing.durationMs());
    hoverAnimation_->setEasingCurve(TahoeAnimations::quickEasing.easingCurve());
    // The animation has no drawing of its own: each step stores the scale and asks for a repaint,
    // where paintEvent applies it.
    connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        scale_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] { select(); });
}

MediaItemView::~MediaItemView() = default;

// Formats as minutes and two-digit seconds, dropping fractions and never splitting off hours:
// 125.9 gives "2:05" and 3725 gives "62:05".
QString MediaItemView::formatDuration(double seconds)
{
    // Converting a NaN, an infinity or a value beyond the range of long long to an integer is
    // undefined, so these are answered before the cast. The limit itself rounds up to 2^63 as a
    // double, hence the comparison with >=.
    if (!std::isfinite(seconds) || std::abs(seconds) >= double(std::numeric_limits<long long>::max()))
        return QStringLiteral("0:00");
    const long long whole = static_cast<long long>(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(std::abs(whole % 60), 2, 10, QLatin1Char('0'));
}

std::unique_ptr<QMimeData> MediaItemView::dragData() const
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(dragMimeType), media::encodeMediaFile(mediaFile_));
    return data;
}

// Refills the one menu the tile owns and returns it; the caller must not delete it. Clearing first
// keeps repeated calls from piling up actions.
QMenu* MediaItemView::contextMenu()
{
    menu_->clear();
    menu_->addAction(tr("Load to Preview"), this, [this] {
        if (onMediaSelected_)
            onMediaSelected_(mediaFile_);
    });
    menu_->addSeparator();
    menu_->addAction(tr("Add as Picture-in-Picture"), this, [this] { addAsPictureInPicture(); });
    return menu_;
}

void MediaItemView::select()
{
    platform::console(QStringLiteral("🎬 MediaItemView: CLICKED on media file: ") + mediaFile_.name);
    platform::console("🎬 MediaItemView: About to call onMediaSelected callback");
    if (onMediaSelected_)
        onMediaSelected_(mediaFile_);
    platform::console("✅ MediaItemView: onMediaSelected callback completed");
}

void MediaItemView::addAsPictureInPicture()
{
    layerManager_.addMediaLayer(
        mediaFile_, pictureInPictureCenter, production::LayerStackManager::defaultMediaSize);
}

// Fetches the thumbnail without blocking; showEvent starts it and does not wait for the result. A
// lookup that yields no picture stores a null image, which brings the placeholder back.
QCoro::Task<void> MediaItemView::loadThumbnail()
{
    // The tile may be destroyed while the coroutine is suspended, so no member may be touched
    // after the await until this pointer has been checked.
    QPointer<MediaItemView> self(this);
    const std::optional<QImage> picture = co_await thumbnailManager_.getThumbnail(mediaFile_);
    if (!self)
        co_return;
    thumbnail_ = picture.value_or(QImage());
    update();
}

void MediaItemView::setHovered(bool hovered)
{
    if (hovered == isHovered_)
        return;
    isHovered_ = hovered;
    hoverAnimation_->stop();
    // Starting from the current scale rather than a fixed end avoids a jump when the pointer
    // leaves midway: at 1.01 the animation runs from 1.01 back to 1.0.
    hoverAnimation_->setStartValue(scale_);
    hoverAnimation_->setEndValue(hovered ? 1.02 : 1.0);
    hoverAnimation_->start();
    // The panel's material and shadow depend on isHovered_ directly, so they need a repaint now
    // and not just with the animation's steps.
    update();
}

void MediaItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(QPointF(0, 0), tileSize);
    // Moving the centre to the origin, scaling and moving back makes the tile grow evenly from its
    // middle instead of from its top left corner.
    painter.translate(frame.center());
    painter.scale(scale_, scale_);
    painter.translate(-frame.center());

    LiquidGlassPanel panel;
    panel.material = isHovered_ ? TahoeDesign::Material::regular : TahoeDesign::Material::ultraThin;
    panel.cornerRadius = 8;
    panel.shadowIntensity
        = isHovered_ ? LiquidGlassPanel::ShadowIntensity::medium : LiquidGlassPanel::ShadowIntensity::light;
    // The inset leaves room for the hover scale: 98 units at 1.02 are 99.96, still within the
    // widget's 100.
    panel.paint(painter, frame.adjusted(1, 1, -1, -1));

    // The column of picture and name, inset 8, centred in the frame.
    const double columnHeight = pictureSize.height() + stackSpacing + nameHeight;
    // The column is 45 + 4 + 30 = 79 high, so the picture starts at (10, 10.5) and the name at
    // 59.5.
    const QPointF origin((frame.width() - pictureSize.width()) / 2, (frame.height() - columnHeight) / 2);
    const QRectF picture(origin, pictureSize);
    if (!thumbnail_.isNull()) {
        paintFilled(painter, thumbnail_, picture, 6);
    } else {
        QPainterPath shape;
        shape.addRoundedRect(picture, 6, 6);
        painter.fillPath(shape, TahoeDesign::Colors::surfaceMedium);
        const QFont loading = platform::font(platform::FontRole::caption2);
        const double side = platform::font(platform::FontRole::title2).pixelSize();
        const double textHeight = QFontMetricsF(loading).height();
        // Centres symbol and caption as one block with a gap of 2. With a symbol of 20 and text of
        // 12 the block is 34 high, so it starts 17 above the picture's centre.
        const double top = picture.center().y() - (side + 2 + textHeight) / 2;
        paintKindSymbol(
            painter, mediaFile_.fileType, platform::FontRole::title2, {picture.center().x(), top + side / 2});
        painter.setFont(loading);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRectF(picture.left(), top + side + 2, picture.width(), textHeight), Qt::AlignCenter,
            tr("Loading..."));
    }
    const StatusIndicator kindChip {badgeColor(mediaFile_.fileType), true};
    paintLabel(
        painter, media::displayName(mediaFile_.fileType),
        platform::font(platform::FontRole::caption2, QFont::DemiBold),
        [&](const QRectF& box) { kindChip.paint(painter, box); }, picture.topRight() + QPointF(-2, 2),
        Qt::AlignTop);
    // The duration badge needs both a video and a known duration; the optional is dereferenced
    // only behind this check.
    if (mediaFile_.fileType == media::MediaFileType::video && mediaFile_.durationSeconds)
        paintLabel(
            painter, formatDuration(*mediaFile_.durationSeconds),
            platform::font(platform::FontRole::caption2, QFont::Medium),
            [&](const QRectF& box) {
                QPainterPath shape;
                shape.addRoundedRect(box, 4, 4);
                painter.fillPath(shape, TahoeDesign::fill(TahoeDesign::Material::ultraThin));
            },
            picture.bottomRight() + QPointF(-2, -2), Qt::AlignBottom);

    const QRectF name(picture.left(), picture.bottom() + stackSpacing, picture.width(), nameHeight);
    painter.setFont(platform::font(platform::FontRole::caption2, QFont::Medium));
    painter.setPen(palette().color(QPalette::WindowText));
    // At most two lines: what does not fit is cut off.
    const QFontMetricsF metrics(painter.font());
    // With a line spacing of 13 the box is 26 high; at 16 two lines would need 32, and the name
    // area's 30 is the limit.
    const QRectF twoLines(
        name.topLeft(), QSizeF(name.width(), std::min(name.height(), 2 * metrics.lineSpacing())));
    // This clip is not undone, so anything painted after it would be cut to the name's box.
    painter.setClipRect(twoLines);
    painter.drawText(twoLines, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, mediaFile_.name);
}

// Renders a smaller card for the pointer to carry, using the thumbnail if it has arrived and the
// kind's symbol otherwise. The name is elided at 120, so with the margins of 8 the card is between
// 76 and about 136 wide.
QPixmap MediaItemView::dragPreview() const
{
    const QFont font = platform::font(platform::FontRole::caption2, QFont::Medium);
    const QFontMetricsF metrics(font);
    const QSizeF picture(60, 34);
    const QString name = metrics.elidedText(mediaFile_.name, Qt::ElideRight, 120);
    const double width = std::max(picture.width(), metrics.horizontalAdvance(name)) + 16;
    const QSizeF size(width, 8 + picture.height() + 4 + metrics.height() + 8);
    QPixmap pixmap(size.toSize());
    // A new pixmap's content is undefined, and the area outside the panel's rounded corners must
    // be see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    LiquidGlassPanel panel;
    panel.material = TahoeDesign::Material::thick;
    panel.cornerRadius = 8;
    panel.shadowIntensity = LiquidGlassPanel::ShadowIntensity::heavy;
    panel.paint(painter, QRectF(QPointF(0, 0), size));
    const QRectF area(QPointF((width - picture.width()) / 2, 8), picture);
    if (!thumbnail_.isNull()) {
        paintFilled(painter, thumbnail_, area, 4);
    } else {
        QPainterPath shape;
        shape.addRoundedRect(area, 4, 4);
        painter.fillPath(shape, TahoeDesign::Colors::surfaceMedium);
        paintKindSymbol(painter, mediaFile_.fileType, platform::FontRole::body, area.center());
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(8, area.bottom() + 4, width - 16, metrics.height()), Qt::AlignCenter, name);
    return pixmap;
}

void MediaItemView::startDrag()
{
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, so the unique pointer has to let go of it.
    drag->setMimeData(dragData().release());
    drag->setPixmap(dragPreview());
    // Events are still handled while exec waits for the drag to end, so the tile's state may have
    // changed by its return; neither this method nor its caller uses the tile afterwards.
    drag->exec(Qt::CopyAction);
}

void MediaItemView::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void MediaItemView::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void MediaItemView::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    // Each coming into view asks again; the manager answers from its cache.
    loadThumbnail();
}

void MediaItemView::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void MediaItemView::mouseMoveEvent(QMouseEvent* event)
{
    // Small movements remain part of a click. The distance is the sum of both axes, so with a
    // threshold of 10 a move of 6 across and 5 down starts a drag. Once one has started the button
    // is no longer down, and further moves of the same press do not start another.
    if (!isDown()
        || (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // A drag is no click.
    setDown(false);
    startDrag();
}

void MediaItemView::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once while the menu stays open, so the menu has to outlive this call, as
    // the tile's own menu does.
    contextMenu()->popup(event->globalPos());
}

} // namespace tessaroy::views
