// What covers a monitor while an effect is dragged over it: a blue veil with a wand above
// "Drop Effect Here". Clicks and drops pass through to the monitor. Owned by the monitor; main
// thread only.
#pragma once

#include <QWidget>

class QLabel;

namespace tessaroy::views {

class EffectDropHighlight final : public QWidget {
    Q_OBJECT
public:
    static constexpr double veilOpacity = 0.3;

    explicit EffectDropHighlight(QWidget* parent);

    QLabel* textLabel() const { return text_; }
    // Covers the whole parent and comes to the front.
    void cover();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_ = nullptr;
};

} // namespace tessaroy::views
