// One row of the scene object list: a single click target tinted by its kind, whose buttons show
// only while the row is hovered or selected, coming and going with a scale and a fade. Hover and
// selection changes ease the row's tint and outline over a fifth of a second. Its hover is its own;
// it starts from where the pointer is when the row appears, so a row built anew under the pointer
// keeps its buttons. Main thread only.
#pragma once

#include "Views/Style/TahoeAnimations.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>

namespace tessaroy::views {

class CurveAnimation;

class ObjectListRow final : public QFrame {
    Q_OBJECT
public:
    static constexpr AnimationCurve motion {AnimationCurve::Kind::easeInOut, 0.2};
    using Select = std::function<void()>;

    // `buttons` is the group the caller lays into the row; the row only shows or hides it.
    ObjectListRow(QColor kind, bool isSelected, Select onSelect, QWidget* buttons);

    bool isHovered() const { return m_isHovered; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    // What the row eases to.
    QColor backgroundColorForRow() const;
    double borderWidthForRow() const { return m_isSelected ? 2 : 0; }
    // What it shows now, part of the way there while it eases.
    QColor shownBackground() const { return m_shown.background; }
    double shownBorderWidth() const { return m_shown.borderWidth; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QColor background;
        double borderWidth = 0;
    };

    void setHovered(bool hovered);
    void follow();
    void showButtons(bool shown);

    QColor m_kind;
    bool m_isSelected;
    bool m_isHovered = false;
    Select m_onSelect;
    QPointer<QWidget> m_buttons;
    bool m_buttonsWanted = false;
    Look m_from;
    Look m_to;
    Look m_shown;
    CurveAnimation* m_ease;
};

} // namespace tessaroy::views
