/*
 * Measures and paints one pill-shaped tab. SelectableButton gets the click action and supplies the
 * selected state, which swaps fill, outline and ink at each paint. sizeHint and paintEvent repeat
 * the same sums over insets, glyph and gap, so they must change together.
 */
#include "Views/VirtualProduction/StudioTools/CategoryTab.h"

#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessaroy::views {

namespace {

constexpr int categoryTabGlyph = 12;
constexpr int categoryTabInsetX = 12;
constexpr int categoryTabInsetY = 6;

QFont categoryTabFont() { return StudioToolsStyle::systemFont(11, QFont::Medium); }

} // namespace

CategoryTab::CategoryTab(const QString& text, QString icon, QColor color, std::function<void()> action, QWidget* parent)
    : SelectableButton(text, std::move(action), parent)
    , m_icon(std::move(icon))
    , m_color(std::move(color))
{
    setObjectName(QStringLiteral("drawerCategoryTab"));
    setText(text);
}

QSize CategoryTab::sizeHint() const
{
    const QFontMetrics metrics(categoryTabFont());
    // Insets, glyph and gap take 24 + 12 + 6 = 42 points, so a text 50 wide asks for 92. The
    // height is at least 12 + 12 = 24.
    return {2 * categoryTabInsetX + categoryTabGlyph + 6 + metrics.horizontalAdvance(text()),
        2 * categoryTabInsetY + std::max(categoryTabGlyph, metrics.height())};
}

void CategoryTab::paintEvent(QPaintEvent*)
{
    using namespace StudioToolsStyle;
    QPainter painter(this);
    // Half the height gives fully round ends, up to a limit of 16: a tab 24 high gets 12, one 40
    // high gets 16.
    const double radius = std::min(16.0, height() / 2.0);
    // Either the fill or the outline is visible, never both.
    paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius,
        isSelected() ? m_color : QColor(Qt::transparent), isSelected() ? QColor(Qt::transparent) : QColor::fromRgbF(1, 1, 1, 0.3f));
    const QColor ink = isSelected() ? QColor(Qt::black) : QColor(Qt::white);
    painter.drawPixmap(QRect(categoryTabInsetX, (height() - categoryTabGlyph) / 2, categoryTabGlyph, categoryTabGlyph),
        symbol(m_icon, categoryTabGlyph, ink, devicePixelRatioF()));
    painter.setFont(categoryTabFont());
    painter.setPen(ink);
    const int textLeft = categoryTabInsetX + categoryTabGlyph + 6;
    // The text may run to the tab's right edge; the right inset is counted only in sizeHint.
    painter.drawText(QRect(textLeft, 0, width() - textLeft, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace tessaroy::views
