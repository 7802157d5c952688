#include "Views/Hub/CardLiftEffect.h"

#include "Views/Controls/SharedPicture.h"
#include "Views/Shell/LiquidGlassPanel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

CardLiftEffect::CardLiftEffect(
    TahoeDesign::ShadowStyle rest, TahoeDesign::ShadowStyle lifted, QObject* parent)
    : QGraphicsEffect(parent)
    , m_rest(std::move(rest))
    , m_lifted(std::move(lifted))
{
}

void CardLiftEffect::setAmount(double amount)
{
    m_amount = std::clamp(amount, 0.0, 1.0);
    updateBoundingRect();
    update();
}

TahoeDesign::ShadowStyle CardLiftEffect::shadow() const
{
    const auto between = [this](double rest, double lifted) { return rest + (lifted - rest) * m_amount; };
    QColor color = m_rest.color;
    color.setAlphaF(static_cast<float>(between(m_rest.color.alphaF(), m_lifted.color.alphaF())));
    return {color, between(m_rest.radius, m_lifted.radius), between(m_rest.x, m_lifted.x),
        between(m_rest.y, m_lifted.y)};
}

QRectF CardLiftEffect::boundingRectFor(const QRectF& rect) const
{
    // Room for the card grown to its lifted size and for the deepest shadow.
    const double shadowReach = std::max(m_rest.radius, m_lifted.radius) / 2
        + std::max({std::abs(m_rest.x), std::abs(m_rest.y), std::abs(m_lifted.x), std::abs(m_lifted.y)});
    const double growth = (liftedScale - 1) / 2 * std::max(rect.width(), rect.height());
    const double reach = std::ceil(shadowReach + growth) + 1;
    return rect.adjusted(-reach, -reach, reach, reach);
}

void CardLiftEffect::draw(QPainter* painter)
{
    if (m_amount == 0) {
        // At rest the card is not scaled: it is drawn straight onto the window, without a picture of
        // it made first, which a hub of many cards would make for every card at each repaint.
        drawShadow(*painter, sourceBoundingRect());
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    const QRectF bounds(offset, picture.deviceIndependentSize());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const double factor = scale();
    painter->translate(bounds.center());
    painter->scale(factor, factor);
    painter->translate(-bounds.center());
    drawShadow(*painter, bounds);
    painter->drawPixmap(offset, picture);
    painter->restore();
}

void CardLiftEffect::drawShadow(QPainter& painter, const QRectF& card)
{
    // The rings are a pass of antialiased fills each: painted once for all cards of a size and shadow
    // (a hub's cards share them), then copied.
    const QRectF shape(QPointF(), card.size());
    const QRectF area = boundingRectFor(shape);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const TahoeDesign::ShadowStyle style = shadow();
    const QString key = QStringLiteral("cardShadow %1 %2 %3 %4 %5 %6 %7")
                            .arg(card.width())
                            .arg(card.height())
                            .arg(style.color.rgba())
                            .arg(style.radius)
                            .arg(style.x)
                            .arg(style.y)
                            .arg(area.left());
    const QPixmap rings = sharedPicture(key, area.size(), ratio, [&](QPainter& ringPainter) {
        ringPainter.translate(-area.topLeft());
        paintShadow(ringPainter, shape, cornerRadius, style);
    });
    painter.drawPixmap(card.topLeft() + area.topLeft(), rings);
}

} // namespace tessaroy::views
