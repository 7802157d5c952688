// One tile of the effects tab: the effect's symbol and name, in the panel's light text, on a tint of
// its category laid over the panel's surface. A drag
// carries an EffectDragItem naming the effect (its JSON under the generic data type), which a monitor
// adds to its bus's chain when dropped there; a double-click, or Return while it has the focus, asks
// for the effect without a drag (`activated`), and the tab adds it to the selected bus.
// Owned by the effects tab; main thread only.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Effects/EffectCategory.h"

#include <QPoint>
#include <QWidget>

namespace tessaroy::views {

class EffectDragButton : public QWidget {
    Q_OBJECT
public:
    explicit EffectDragButton(effects::SharedBaseVideoEffect effect, QWidget* parent = nullptr);

    // The opaque colour the tile's name is drawn on.
    static QColor tileColor(effects::EffectCategory category);

    const effects::SharedBaseVideoEffect& effect() const { return m_effect; }
    // The payload a drag of this tile carries.
    QByteArray dragPayload() const;

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override { return {120, 50}; }

private:
    effects::SharedBaseVideoEffect m_effect;
    QPoint m_pressedAt;
    bool m_pressed = false;
};

} // namespace tessaroy::views
