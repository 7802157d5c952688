#include "Production/TitleRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaroy::production {

namespace {

constexpr int wrapFlags = Qt::TextWordWrap;

Qt::Alignment alignmentOf(TitleOverlay::Alignment alignment)
{
    switch (alignment) {
    case TitleOverlay::Alignment::leading:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TitleOverlay::Alignment::trailing:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TitleOverlay::Alignment::center:
        break;
    }
    return Qt::AlignCenter;
}

QFont boldFont(double pixelSize)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

platform::SharedTexture drawText(const QString& text, int width, int height, const QFont& font,
    const QColor& color, Qt::Alignment alignment, const QColor& background)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(0, 0, width, height), int(alignment) | wrapFlags, text);
    }
    auto texture = platform::Texture::fromImage(image);
    return texture ? *texture : nullptr;
}

} // namespace

double TitleRenderer::fittedPixelSize(const QString& text, double fontSize, int width, int height)
{
    const double largest = std::max(1.0, fontSize);
    const double smallest = std::max(1.0, largest * minimumScaleFactor);
    const QRectF box(0, 0, width, height);
    // Whole pixels from the top: the first that fits wins.
    for (double size = std::floor(largest); size > smallest; size -= std::max(1.0, std::floor(size * 0.05))) {
        const QRectF needed = QFontMetricsF(boldFont(size)).boundingRect(box, wrapFlags, text);
        if (needed.width() <= width && needed.height() <= height)
            return size;
    }
    return smallest;
}

platform::SharedTexture TitleRenderer::renderTitle(const TitleOverlay& title, int width, int height)
{
    const QColor color = QColor::fromRgbF(float(std::clamp(title.color.r, 0.0, 1.0)),
        float(std::clamp(title.color.g, 0.0, 1.0)), float(std::clamp(title.color.b, 0.0, 1.0)),
        float(std::clamp(title.color.a, 0.0, 1.0)));
    const double size = fittedPixelSize(title.text, title.fontSize, width, height);
    return drawText(
        title.text, width, height, boldFont(size), color, alignmentOf(title.alignment), Qt::transparent);
}

platform::SharedTexture TitleRenderer::renderPlaceholder(
    const QString& text, int width, int height, int canvasHeight)
{
    QFont font;
    font.setPixelSize(std::max(8, canvasHeight / 45));
    return drawText(text, width, height, font, Qt::white, Qt::AlignCenter, Qt::black);
}

} // namespace tessaroy::production
