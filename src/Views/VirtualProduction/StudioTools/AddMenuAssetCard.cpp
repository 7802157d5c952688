/*
 * Paints one asset card and passes pointer and click events to the two callbacks it was built
 * with. The card never changes its own highlight: enterEvent and leaveEvent only report, and the
 * owner answers through setHovered, which stores the flag that paintEvent reads.
 */
#include "Views/VirtualProduction/StudioTools/AddMenuAssetCard.h"

#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Studio/StudioAssets.h"

#include <QPainter>

namespace tessaroy::views {

AddMenuAssetCard::AddMenuAssetCard(
    const studio::StudioAsset& asset, std::function<void(bool)> onHover, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_asset(asset)
    , m_onHover(std::move(onHover))
{
    setObjectName(QStringLiteral("addMenuAssetCard"));
    setText(asset.assetName());
    setAccessibleName(asset.assetName());
    setFixedSize(cardSize);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The tap callback lives in this connection rather than in a member, so it goes when the card
    // does.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void AddMenuAssetCard::setHovered(bool hovered)
{
    m_hovered = hovered;
    update();
}

void AddMenuAssetCard::enterEvent(QEnterEvent* event)
{
    // Called without a check, so the card needs a non-empty callback: an empty std::function
    // throws when called.
    m_onHover(true);
    QAbstractButton::enterEvent(event);
}

void AddMenuAssetCard::leaveEvent(QEvent* event)
{
    m_onHover(false);
    QAbstractButton::leaveEvent(event);
}

void AddMenuAssetCard::paintEvent(QPaintEvent*)
{
    using namespace StudioToolsStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6,
        m_hovered ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor(Qt::transparent),
        QColor::fromRgbF(1, 1, 1, m_hovered ? 0.3f : 0.1f));
    // 40 + 6 + 28 points, centred in the card's 80.
    const int top = (height() - 74) / 2;
    // With the fixed 110 by 80 card, top is (80 - 74) / 2 = 3 and the disc starts at x = 35. It
    // ends at y = 43, and the name takes y = 49 to 77.
    const QRectF disc((width() - 40) / 2.0, top, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StudioEditingStyle::colorOf(m_asset.color(), 0.15));
    painter.drawEllipse(disc);
    constexpr int glyph = 24;
    painter.drawPixmap(QRect(disc.center().toPoint() - QPoint(glyph / 2, glyph / 2), QSize(glyph, glyph)),
        symbol(m_asset.icon(), glyph, StudioEditingStyle::colorOf(m_asset.color()), devicePixelRatioF()));
    painter.setFont(systemFont(11, QFont::Medium));
    painter.setPen(Qt::white);
    // The name wraps inside these 28 points; further lines are cut off, not elided.
    painter.setClipRect(QRect(4, top + 46, width() - 8, 28));
    painter.drawText(QRect(4, top + 46, width() - 8, 28), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_asset.assetName());
}

} // namespace tessaroy::views
