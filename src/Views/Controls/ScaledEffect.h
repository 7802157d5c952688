// Paints a widget scaled about its centre, as a pressed control sinks a little, without touching its
// layout. Owned by its widget (as its graphics effect); main thread only.
#pragma once

#include <QGraphicsEffect>

namespace tessaroy::views {

class ScaledEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit ScaledEffect(QObject* parent = nullptr);

    double scale() const { return scale_; }
    void setScale(double scale);

protected:
    void draw(QPainter* painter) override;

private:
    double scale_ = 1;
};

} // namespace tessaroy::views
