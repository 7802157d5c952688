/*
 * Draws one line of text into a `QImage` and hands that image's memory on as a texture. The text
 * is measured on a one-pixel image first, because the final size depends on the result; then the
 * optional shadow is drawn and blurred on a layer of its own, and the text goes on top. Measuring
 * and drawing use images from the same helper, so both work at one pixel density.
 */
#include "Video/OverlayTextRenderer.h"

#include "Platform/Ui/FontFamilyMap.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace tessaroy::video {

namespace {

// One point is one pixel, as in a bitmap at 72 dots per inch.
constexpr int dotsPerMeterAt72Dpi = 2835;

QImage transparentImage(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    // Qt turns point sizes into pixels through the density of the image, so this has to be set
    // before metrics are taken or text is drawn.
    image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QSize OverlayTextRenderer::textureSizeFor(QSizeF textSize, bool shadow)
{
    // Rounding up keeps a partly covered pixel inside: 100.2 x 28.5 with the shadow's margin of 16
    // gives 117 x 45.
    const double margin = 2.0 * padding(shadow);
    return QSize(int(std::ceil(textSize.width() + margin)), int(std::ceil(textSize.height() + margin)));
}

platform::SharedTexture OverlayTextRenderer::makeTexture(const std::shared_ptr<platform::Device>& device,
    const QString& text, std::string_view fontName, double fontSize, const QColor& color, bool shadow)
{
    if (!device || !std::isfinite(fontSize) || fontSize <= 0)
        return nullptr;
    QFont font = platform::fontNamed(fontName, int(std::lround(fontSize)));
    // The lookup takes a whole size; this puts the fraction back, so 17.5 is looked up as 18 but
    // drawn at 17.5.
    font.setPointSizeF(fontSize);

    auto image = std::make_shared<QImage>(transparentImage(QSize(1, 1)));
    const QFontMetricsF metrics(font, image.get());
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    if (textSize.width() <= 0 || textSize.height() <= 0)
        return nullptr;
    const QSize size = textureSizeFor(textSize, shadow);
    *image = transparentImage(size);
    // An image that could not be allocated is null and must not reach a painter.
    if (image->isNull())
        return nullptr;

    // The baseline sits a whole ascent below the top padding, so the descent lies above the bottom one.
    const int inset = padding(shadow);
    const QPointF baseline(inset, inset + metrics.ascent());
    if (shadow) {
        QImage shadowLayer = transparentImage(size);
        {
            QPainter painter(&shadowLayer);
            painter.setFont(font);
            painter.setPen(QColor(0, 0, 0, 128));
            painter.drawText(baseline + QPointF(2, 2), text);
        }
        // A view of the layer's own memory, so the blur writes straight back into it. The 9-pixel
        // kernel reaches 4 pixels out and the shadow is offset by 2, which together stay within
        // the padding of 8.
        cv::Mat pixels(shadowLayer.height(), shadowLayer.width(), CV_8UC4, shadowLayer.bits(),
            std::size_t(shadowLayer.bytesPerLine()));
        // A blur radius of 4 points, as a Gaussian of half that deviation.
        cv::GaussianBlur(pixels, pixels, cv::Size(9, 9), 2.0);
        QPainter(image.get()).drawImage(0, 0, shadowLayer);
    }
    {
        QPainter painter(image.get());
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(baseline, text);
    }

    auto* bytes = image->bits();
    const auto bytesPerRow = std::size_t(image->bytesPerLine());
    // The pixels are not copied here: the bytes go in together with the shared pointer that owns
    // them, as the local `image` ends on return.
    auto texture = platform::Texture::wrap({size.width(), size.height(), platform::PixelFormat::rgba8Unorm,
                                               platform::TextureUsage::shaderRead, "OverlayText"},
        bytes, bytesPerRow, image, false);
    return texture ? std::move(*texture) : nullptr;
}

} // namespace tessaroy::video
