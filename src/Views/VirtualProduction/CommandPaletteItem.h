// One entry of the studio's command palette: its symbol, its title and a key hint badge (shown
// only; the palette binds no key). Hovered, it eases a light highlight in and out over a fifth of
// a second. A click anywhere on it, the badge included, runs the entry. Main thread only.
#pragma once

#include "Views/Style/TahoeAnimations.h"

#include <QAbstractButton>

namespace tessaroy::views {

class CurveAnimation;

class CommandPaletteItem final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr AnimationCurve hoverMotion = TahoeAnimations::cardHover;

    // An empty `shortcut` shows no badge.
    CommandPaletteItem(
        const QString& title, const QString& shortcut, const char* icon, QWidget* parent = nullptr);

    bool isHovered() const { return m_isHovered; }
    // The highlight's share shown now, 0 to 1.
    double shownHighlight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QSize sizeHint() const override;

private:
    void setHovered(bool hovered);

    bool m_isHovered = false;
    CurveAnimation* m_highlight;
};

} // namespace tessaroy::views
