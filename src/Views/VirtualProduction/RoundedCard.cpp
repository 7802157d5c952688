#include "Views/VirtualProduction/RoundedCard.h"

#include "Views/Style/TahoeDesign.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr int roundedCardOutlineWidth = 1;

} // namespace

RoundedCard::RoundedCard(double radius, QWidget* parent)
    : QFrame(parent)
    , m_radius(radius)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("roundedCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    // As tall as its parts ask: a column with room to spare gives it to its spacers, not to a header.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The parts keep inside the outline.
    m_column->setContentsMargins(
        roundedCardOutlineWidth, roundedCardOutlineWidth, roundedCardOutlineWidth, roundedCardOutlineWidth);
    m_column->setSpacing(0);
}

void RoundedCard::addPart(QWidget* part, const QColor& background)
{
    m_column->addWidget(part);
    m_parts.emplace_back(part, background);
}

void RoundedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = roundedCardOutlineWidth / 2.0;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
    painter.fillPath(shape, TahoeDesign::fill(TahoeDesign::Material::regular));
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
    painter.strokePath(shape, QPen(TahoeDesign::withOpacity(Qt::white, 0.1), roundedCardOutlineWidth));
}

} // namespace tessaroy::views
