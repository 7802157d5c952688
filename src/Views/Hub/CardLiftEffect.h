// Paints a hub card lifted towards the pointer by an amount from 0 (at rest) to 1 (under the
// pointer): scaled about its centre from 1 to 1.02 over a soft black shadow of its rounded shape that
// deepens from its rest form to its lifted one. The card's layout size is left alone. Owned by its
// card (as its graphics effect); main thread only.
// On Linux: the shadow is drawn as widening translucent rings (no blur filter).
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QGraphicsEffect>

namespace tessaroy::views {

class CardLiftEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    static constexpr double liftedScale = 1.02;
    static constexpr double cornerRadius = 12;

    CardLiftEffect(TahoeDesign::ShadowStyle rest, TahoeDesign::ShadowStyle lifted, QObject* parent = nullptr);

    double amount() const { return m_amount; }
    void setAmount(double amount);
    double scale() const { return 1 + (liftedScale - 1) * m_amount; }
    // The shadow at the current amount.
    TahoeDesign::ShadowStyle shadow() const;

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    void drawShadow(QPainter& painter, const QRectF& card);

    TahoeDesign::ShadowStyle m_rest;
    TahoeDesign::ShadowStyle m_lifted;
    double m_amount = 0;
};

} // namespace tessaroy::views
