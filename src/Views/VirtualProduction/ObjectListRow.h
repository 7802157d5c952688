// One row of the scene object list: a single click target tinted by its kind, whose buttons show
// only while the row is hovered or selected. Its hover is its own; it starts from where the pointer
// is when the row appears, so a row built anew under the pointer keeps its buttons. Main thread
// only.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>

namespace tessaroy::views {

class ObjectListRow final : public QFrame {
    Q_OBJECT
public:
    // `buttons` is the group the caller lays into the row; the row only shows or hides it.
    ObjectListRow(QColor kind, bool isSelected, std::function<void()> onSelect, QWidget* buttons);

    bool isHovered() const { return m_isHovered; }
    bool isSelected() const { return m_isSelected; }
    QColor backgroundColorForRow() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovered(bool hovered);
    void follow();

    QColor m_kind;
    bool m_isSelected;
    bool m_isHovered = false;
    std::function<void()> m_onSelect;
    QPointer<QWidget> m_buttons;
};

} // namespace tessaroy::views
