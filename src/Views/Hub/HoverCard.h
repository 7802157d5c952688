// Base of the hub's cards and rows: follows the pointer (`hoverChanged` on entry and exit) and
// takes a left click anywhere on it (`clicked`). Main thread only.
#pragma once

#include <QFrame>

namespace tessaroy::views {

class HoverCard : public QFrame {
    Q_OBJECT
public:
    explicit HoverCard(QWidget* parent = nullptr);

    bool isHovering() const { return m_isHovering; }

protected:
    virtual void hoverChanged(bool /*hovering*/) { }
    virtual void clicked() { }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_isHovering = false;
};

} // namespace tessaroy::views
