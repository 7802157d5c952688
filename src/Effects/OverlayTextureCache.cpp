#include "Effects/OverlayTextureCache.h"

#include "Effects/OverlayTextRenderer.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tessaroy::effects {

namespace {

// Whole pixels toward zero; sizes that are not finite or beyond 64 bits count as 0.
QString wholePixels(double value)
{
    constexpr double limit = 9.2e18;
    if (!std::isfinite(value) || std::abs(value) >= limit)
        return QStringLiteral("0");
    return QString::number(std::int64_t(std::trunc(value)));
}

} // namespace

platform::SharedTexture OverlayTextureCache::texture(
    const QString& text, const QString& fontName, double fontSize, const QColor& color, bool shadow)
{
    const QString signature = text + '|' + fontName + '|' + QString::number(fontSize, 'g', 17) + '|'
        + color.name(QColor::HexArgb) + '|' + (shadow ? "true" : "false") + '|'
        + wholePixels(outputSize_.width()) + 'x' + wholePixels(outputSize_.height());
    if (signature != signature_) {
        signature_ = signature;
        texture_ = OverlayTextRenderer::makeTexture(text, fontName, fontSize, color, shadow);
    }
    return texture_;
}

} // namespace tessaroy::effects
