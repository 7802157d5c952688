// A side panel's own card: its parts one under another on the regular material, each part's band
// of colour drawn within the card's rounded corners, under a 1-point white outline at 10 %. It grows
// no taller than its parts ask. The parts draw no background of their own. Main thread only.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <utility>
#include <vector>

class QVBoxLayout;

namespace tessaroy::views {

class RoundedCard final : public QFrame {
    Q_OBJECT
public:
    explicit RoundedCard(double radius, QWidget* parent = nullptr);

    // `part` joins the bottom of the card on `background` (clear for none).
    void addPart(QWidget* part, const QColor& background = Qt::transparent);
    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QVBoxLayout* m_column;
    std::vector<std::pair<QPointer<QWidget>, QColor>> m_parts;
};

} // namespace tessaroy::views
