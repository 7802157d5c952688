#include "Effects/OverlayTextRenderer.h"

#include "Platform/Ui/FontFamilyMap.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace tessaroy::effects {

platform::SharedTexture OverlayTextRenderer::makeTexture(
    const QString& text, const QString& fontName, double fontSize, const QColor& color, bool shadow)
{
    if (!std::isfinite(fontSize) || fontSize < 1 || fontSize > 4096)
        return nullptr;
    const QFont font = platform::fontNamed(fontName.toStdString(), int(std::lround(fontSize)));
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = text.isEmpty() ? 0 : metrics.height();
    if (!(width > 0 && height > 0))
        return nullptr;
    const double margin = shadow ? 8 : 2;
    const QSize size(int(std::ceil(width + 2 * margin)), int(std::ceil(height + 2 * margin)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::transparent);
    const QPointF baseline(margin, margin + metrics.ascent());

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    if (shadow) {
        QImage shadowImage(size, QImage::Format_ARGB32_Premultiplied);
        shadowImage.fill(Qt::transparent);
        {
            QPainter shadowPainter(&shadowImage);
            shadowPainter.setRenderHint(QPainter::TextAntialiasing);
            shadowPainter.setFont(font);
            shadowPainter.setPen(QColor(0, 0, 0, 128));
            shadowPainter.drawText(baseline + QPointF(2, 2), text);
        }
        cv::Mat pixels(shadowImage.height(), shadowImage.width(), CV_8UC4, shadowImage.bits(),
            std::size_t(shadowImage.bytesPerLine()));
        cv::GaussianBlur(pixels, pixels, cv::Size(), 2.0, 2.0, cv::BORDER_CONSTANT);
        painter.drawImage(0, 0, shadowImage);
    }
    painter.setPen(color);
    painter.drawText(baseline, text);
    painter.end();

    auto texture = platform::Texture::fromImage(image);
    return texture ? *texture : nullptr;
}

} // namespace tessaroy::effects
