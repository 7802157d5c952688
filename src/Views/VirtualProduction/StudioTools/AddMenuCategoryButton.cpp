/*
 * Measures and paints one row of the category column. The click action is handed to
 * SelectableButton, and the selected and hovered states are read back from it at each paint.
 * sizeHint and paintEvent build on the same insets, icon frame and font, so a layout change has to
 * be made in both.
 */
#include "Views/VirtualProduction/StudioTools/AddMenuCategoryButton.h"

#include "Views/VirtualProduction/StudioTools/StudioToolsStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessaroy::views {

namespace {

constexpr int categoryButtonIconFrame = 16;
constexpr int categoryButtonInsetX = 8;
constexpr int categoryButtonInsetY = 6;

// Shared by measuring and painting, so the hinted width fits the text that is drawn.
QFont categoryButtonFont() { return StudioToolsStyle::systemFont(12, QFont::Medium); }

} // namespace

AddMenuCategoryButton::AddMenuCategoryButton(const QString& text, QString icon, std::function<void()> action, QWidget* parent)
    : SelectableButton(text, std::move(action), parent)
    , m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("addMenuCategoryButton"));
    setText(text);
    // The row stretches to the column's width but keeps the height that sizeHint gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AddMenuCategoryButton::sizeHint() const
{
    const QFontMetrics metrics(categoryButtonFont());
    // Everything but the text takes 8 + 16 + 8 + 8 = 40 points, so a text 60 wide asks for 100.
    // The height is at least 6 + 16 + 6 = 28.
    return {categoryButtonInsetX * 2 + categoryButtonIconFrame + 8 + metrics.horizontalAdvance(text()),
        categoryButtonInsetY * 2 + std::max(categoryButtonIconFrame, metrics.height())};
}

void AddMenuCategoryButton::paintEvent(QPaintEvent*)
{
    using namespace StudioToolsStyle;
    QPainter painter(this);
    // Selection wins over hover: a selected row stays white under the pointer.
    const QColor fill = isSelected() ? QColor(Qt::white) : isHovered() ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor(Qt::transparent);
    paintRoundedBox(painter, rect(), 4, fill, Qt::transparent);
    const QColor ink = isSelected() ? QColor(Qt::black) : QColor(Qt::white);
    constexpr int glyph = 14;
    const int middle = height() / 2;
    // The 14-point glyph is centred in its 16-point frame, so it starts at x = 9.
    painter.drawPixmap(QRect(categoryButtonInsetX + (categoryButtonIconFrame - glyph) / 2, middle - glyph / 2, glyph, glyph),
        symbol(m_icon, glyph, ink, devicePixelRatioF()));
    painter.setFont(categoryButtonFont());
    painter.setPen(ink);
    const int textLeft = categoryButtonInsetX + categoryButtonIconFrame + 8;
    painter.drawText(QRect(textLeft, 0, width() - textLeft - categoryButtonInsetX, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace tessaroy::views
