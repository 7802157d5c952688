/*
 * Paints the chip in layers, shadow first, then the glass material, then the status tint with its
 * thin border, and restores the painter so the caller's pen and brush are unchanged.
 */
#include "Views/Shell/StatusIndicator.h"

#include "Views/Shell/LiquidGlassPanel.h"

#include <QPainter>

namespace tessaroy::views {

TahoeDesign::ShadowStyle StatusIndicator::shadow() const
{
    return {TahoeDesign::withOpacity(color, isActive ? 0.2 : 0.05), 3, 0, 1};
}

void StatusIndicator::paint(QPainter& painter, const QRectF& bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, bounds, cornerRadius, shadow());
    painter.setPen(Qt::NoPen);
    painter.setBrush(TahoeDesign::fill(TahoeDesign::Material::ultraThin));
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    // The tint is translucent, so the material shows through: 0.2 when active against 0.06, with
    // the border at 0.4 against 0.12.
    painter.setBrush(TahoeDesign::withOpacity(color, fillOpacity()));
    painter.setPen(QPen(TahoeDesign::withOpacity(color, borderOpacity()), 0.5));
    painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.restore();
}

} // namespace tessaroy::views
