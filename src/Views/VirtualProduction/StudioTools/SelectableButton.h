// What the studio tool panels' own buttons share: a selected look the panel sets, a hover look
// the pointer sets (both repaint), and a click that runs the action given. Each kind paints
// itself. Main thread only.
#pragma once

#include <QAbstractButton>

#include <functional>

namespace tessaroy::views {

class SelectableButton : public QAbstractButton {
    Q_OBJECT
public:
    SelectableButton(const QString& accessibleName, std::function<void()> action, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace tessaroy::views
