/*
 * Paints a symbol button from the selected and hovered states its base class reports; the base
 * also takes the action, so only the symbol's name is kept here.
 */
#include "Views/VirtualProduction/StudioTools/ToolbarButton.h"

#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include <QPainter>

namespace tessaroy::views {

ToolbarButton::ToolbarButton(
    QString icon, const QString& tooltip, const QString& accessibleName, std::function<void()> action, QWidget* parent)
    : SelectableButton(accessibleName, std::move(action), parent)
    , m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("toolbarButton"));
    setToolTip(tooltip);
    setFixedSize(side, side);
}

void ToolbarButton::setIcon(const QString& icon)
{
    m_icon = icon;
    // The symbol is looked up on each paint, so a repaint is enough to show the new one.
    update();
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    using namespace StudioToolsStyle;
    QPainter painter(this);
    // Selection wins over hover.
    const QColor fill = isSelected() ? QColor(Qt::white) : isHovered() ? QColor::fromRgbF(1, 1, 1, 0.15f) : QColor(Qt::transparent);
    // A fully transparent colour makes paintRoundedBox skip the stroke, so a selected button is
    // plain white.
    const QColor outline = isSelected() ? QColor(Qt::transparent) : QColor::fromRgbF(1, 1, 1, 0.1f);
    paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, fill, outline);
    constexpr int glyph = 18;
    // Centred: (44 - 18) / 2 leaves 13 on each side.
    painter.drawPixmap(QRect((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph),
        symbol(m_icon, glyph, isSelected() ? QColor(Qt::black) : QColor(Qt::white), devicePixelRatioF()));
}

} // namespace tessaroy::views
