// A side panel's card: its parts one under another on a material, each part's band of colour drawn
// within the card's rounded corners, under a hairline outline (white at 10 % unless set). It grows no taller
// than its parts ask. The parts draw no background of their own. Main thread only.
#pragma once

#include "Views/Style/TahoeDesign.h"

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QPointer>

#include <utility>
#include <vector>

class QVBoxLayout;

namespace tessaroy::views {

class RoundedCard final : public QFrame {
    Q_OBJECT
public:
    explicit RoundedCard(double radius, TahoeDesign::Material material = TahoeDesign::Material::regular,
        double outlineWidth = 1, QWidget* parent = nullptr);

    // `part` joins the bottom of the card on `background` (clear for none).
    void addPart(QWidget* part, const QColor& background = Qt::transparent);
    // A part of its own whose column, padded by `padding`, the caller fills.
    QVBoxLayout* addPaddedPart(const QMargins& padding, int spacing);
    // Room that takes what a card taller than its parts has to spare.
    void addStretch();
    double radius() const { return m_radius; }
    TahoeDesign::Material material() const { return m_material; }
    double outlineWidth() const { return m_outlineWidth; }
    // White at 10 % unless set.
    void setOutlineColor(const QColor& color);
    QColor outlineColor() const { return m_outlineColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    TahoeDesign::Material m_material;
    double m_outlineWidth;
    QColor m_outlineColor = TahoeDesign::withOpacity(Qt::white, 0.1);
    QVBoxLayout* m_column;
    std::vector<std::pair<QPointer<QWidget>, QColor>> m_parts;
};

} // namespace tessaroy::views
