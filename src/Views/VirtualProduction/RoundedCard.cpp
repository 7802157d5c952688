#include "Views/VirtualProduction/RoundedCard.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

RoundedCard::RoundedCard(double radius, TahoeDesign::Material material, double outlineWidth, QWidget* parent)
    : QFrame(parent)
    , m_radius(radius)
    , m_material(material)
    , m_outlineWidth(outlineWidth)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("roundedCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    // As tall as its parts ask: a column with room to spare gives it to its spacers, not to a header.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The parts keep inside the outline.
    const int inside = static_cast<int>(std::ceil(outlineWidth));
    m_column->setContentsMargins(inside, inside, inside, inside);
    m_column->setSpacing(0);
}

void RoundedCard::addPart(QWidget* part, const QColor& background)
{
    m_column->addWidget(part);
    m_parts.emplace_back(part, background);
}

QVBoxLayout* RoundedCard::addPaddedPart(const QMargins& padding, int spacing)
{
    auto* part = new QWidget;
    part->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(part);
    // The outline's own width is inside the padding.
    const int inside = m_column->contentsMargins().left();
    column->setContentsMargins(padding - QMargins(inside, inside, inside, inside));
    column->setSpacing(spacing);
    addPart(part);
    return column;
}

void RoundedCard::addStretch()
{
    m_column->addStretch();
}

void RoundedCard::setOutlineColor(const QColor& color)
{
    m_outlineColor = color;
    update();
}

void RoundedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = m_outlineWidth / 2.0;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
    painter.fillPath(shape, TahoeDesign::fill(m_material));
    painter.save();
    painter.setClipPath(shape);
    for (const auto& [part, background] : m_parts) {
        if (part && part->isVisible() && background.alpha() > 0) {
            // A part's band runs to the card's edges, under the outline.
            QRectF band = part->geometry();
            band.setLeft(0);
            band.setRight(width());
            painter.fillRect(band, background);
        }
    }
    painter.restore();
    painter.strokePath(shape, QPen(m_outlineColor, m_outlineWidth));
}

} // namespace tessaroy::views
