/*
 * Paints the program source into a frame the canvas hands it, deciding anew at every paint which
 * look applies. A paint first brings the image state in step with the source, then asks content(),
 * then draws; content() itself changes nothing. The one slow step, reading an image file, runs as
 * a coroutine that stores its result here and announces it, so a later paint finds the picture.
 * The URL and a counter together decide whether a finished read still matters.
 */
#include "Views/OutputMapping/LivePreviewLayer.h"

#include "Devices/CameraFeed.h"
#include "Platform/Media/StillImageReader.h"
#include "Platform/Runtime/BlockingWork.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Studio/VirtualCamera.h"
#include "Views/Style/TahoeDesign.h"

#include <QPainter>
#include <QPointer>

namespace tessaroy::views {

namespace {

const QColor teal {48, 176, 199};
constexpr int symbolSize = 34;

// `size` scaled to fit `frame` with its aspect kept, centred in it.
QRectF fitted(const QSizeF& size, const QRectF& frame)
{
    // The smaller ratio wins, so neither side overflows: 1920 by 1080 in a frame of 320 by 240
    // gives min(0.167, 0.222), a picture of 320 by 180 with 30 free above and below. The size must
    // not be empty, since it divides; the callers here come only after a null check.
    const double scale = std::min(frame.width() / size.width(), frame.height() / size.height());
    QRectF placed(QPointF(), size * scale);
    placed.moveCenter(frame.center());
    return placed;
}

// The symbol in white, whatever colour the icon theme draws it in.
QPixmap whiteSymbol(const char* symbol, double devicePixelRatio)
{
    QPixmap pixmap
        = platform::SymbolIcon::icon(symbol).pixmap(QSize(symbolSize, symbolSize), devicePixelRatio);
    QPainter tint(&pixmap);
    // SourceIn keeps the alpha already in the pixmap and replaces its colour, so the fill whitens
    // the symbol's shape and leaves the rest transparent.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), Qt::white);
    return pixmap;
}

bool isImageFile(const production::ContentSource& source)
{
    const auto* media = source.asMedia();
    return media && media->file.fileType == media::MediaFileType::image;
}

} // namespace

LivePreviewLayer::LivePreviewLayer(const production::PreviewProgramManager& switcher, QObject* parent)
    : QObject(parent)
    , switcher_(switcher)
{
    spinnerClock_.start();
}

LivePreviewLayer::Content LivePreviewLayer::content() const
{
    const production::ContentSource& source = switcher_.programSource.get();
    switch (source.kind()) {
    case production::ContentSource::Kind::camera: {
        const auto& feed = source.asCamera()->feed;
        return feed && !feed->previewPixmap->isNull() ? Content::cameraPicture : Content::loadingCamera;
    }
    case production::ContentSource::Kind::media:
        if (!isImageFile(source))
            return Content::file;
        return source.asMedia()->file.url == imageURL_ && !image_.isNull() ? Content::image
                                                                           : Content::loadingImage;
    case production::ContentSource::Kind::virtualCamera:
        return Content::stageCamera;
    case production::ContentSource::Kind::none:
        break;
    }
    return Content::noSource;
}

void LivePreviewLayer::paint(QPainter& painter, const QRectF& frame)
{
    const production::ContentSource& source = switcher_.programSource.get();
    // Must come before content(): it drops the picture of the previous file and sets the URL that
    // content() compares against.
    followImage(source);
    switch (content()) {
    case Content::cameraPicture: {
        const QPixmap& picture = source.asCamera()->feed->previewPixmap.get();
        painter.drawPixmap(fitted(picture.size(), frame), picture, QRectF(picture.rect()));
        return;
    }
    case Content::loadingCamera:
        painter.fillRect(frame, TahoeDesign::SystemColors::gray);
        painter.setPen(Qt::white);
        painter.drawText(frame, Qt::AlignCenter, tr("Loading Camera..."));
        return;
    case Content::image:
        painter.drawImage(fitted(image_.size(), frame), image_);
        return;
    case Content::loadingImage:
        paintSpinner(painter, frame);
        return;
    case Content::file:
        paintCard(painter, frame, TahoeDesign::withOpacity(TahoeDesign::SystemColors::purple, 0.3),
            "play.circle", source.asMedia()->file.name);
        return;
    case Content::stageCamera: {
        const auto& camera = source.asVirtualCamera()->camera;
        paintCard(painter, frame, TahoeDesign::withOpacity(teal, 0.3), "video.3d",
            camera ? camera->name.get() : QString());
        return;
    }
    case Content::noSource:
        painter.fillRect(frame, TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.3));
        painter.setPen(Qt::white);
        painter.drawText(frame, Qt::AlignCenter, tr("No Source"));
        return;
    }
}

void LivePreviewLayer::followImage(const production::ContentSource& source)
{
    if (!isImageFile(source)) {
        // The same file read again when it comes back after another source.
        imageURL_.clear();
        image_ = QImage();
        return;
    }
    const QUrl& url = source.asMedia()->file.url;
    if (url == imageURL_)
        return;
    // Set before the read starts, so repaints during it return above instead of starting another.
    // It stays set after a failed read too, so an unreadable file is not tried again at each
    // paint.
    imageURL_ = url;
    image_ = QImage();
    loadImage(url);
}

void LivePreviewLayer::loadImage(QUrl url)
{
    const std::uint64_t generation = ++imageGeneration_;
    // The lambda captures nothing: the closure is gone after this statement while the coroutine
    // lives on, and only parameters are copied into its frame. The QPointer turns null if the
    // layer is destroyed during the read.
    [](QPointer<LivePreviewLayer> self, QUrl url, std::uint64_t generation) -> QCoro::Task<void> {
        // Named before the await: GCC 12 mishandles temporaries in a co_await expression.
        auto reading = platform::BlockingWork::run([path = url.toLocalFile().toStdString()] {
            // Drawn a few hundred points wide: a large file is decoded small.
            const auto read = platform::StillImageReader::read(path, QSize(imageLongSide, imageLongSide));
            return read ? read->image : QImage();
        });
        QImage image = co_await std::move(reading);
        // The layer is tested first because the other two tests look through it. The generation
        // catches a file that left and came back, which started a newer read under the same URL;
        // the URL catches a change to a source without an image, which clears it but does not move
        // the counter.
        if (!self || generation != self->imageGeneration_ || url != self->imageURL_)
            co_return;
        self->image_ = std::move(image);
        if (!self->image_.isNull())
            Q_EMIT self->imageLoaded();
    }(this, std::move(url), generation);
}

void LivePreviewLayer::paintCard(
    QPainter& painter, const QRectF& frame, const QColor& fill, const char* symbol, const QString& text) const
{
    painter.fillRect(frame, fill);
    const QFont caption = platform::font(platform::FontRole::caption);
    const double textHeight = QFontMetricsF(caption).height();
    const double spacing = 8;
    const double top = frame.center().y() - (symbolSize + spacing + textHeight) / 2;
    const QRectF symbolRect(frame.center().x() - symbolSize / 2.0, top, symbolSize, symbolSize);
    painter.drawPixmap(symbolRect.topLeft(), whiteSymbol(symbol, painter.device()->devicePixelRatioF()));
    painter.save();
    painter.setFont(caption);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(frame.left(), symbolRect.bottom() + spacing, frame.width(), textHeight),
        Qt::AlignHCenter | Qt::AlignTop, text);
    painter.restore();
}

void LivePreviewLayer::paintSpinner(QPainter& painter, const QRectF& frame) const
{
    // One turn a second, whatever the repaint rate.
    const int degrees = int(spinnerClock_.elapsed() % 1000 * 360 / 1000);
    QRectF ring(0, 0, 20, 20);
    ring.moveCenter(frame.center());
    painter.save();
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negated start turns the
    // ring clockwise; 1250 ms gives 250 * 360 / 1000 = 90 degrees. The span of 270 leaves a
    // quarter open, which makes the turning visible.
    painter.drawArc(ring, -degrees * 16, 270 * 16);
    painter.restore();
}

} // namespace tessaroy::views
