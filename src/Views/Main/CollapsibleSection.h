// One section of the main window's inspector: a full-width header button (a chevron that points
// down while open and right while closed, then the title) over the content, and a divider. The
// content is built from its maker each time the section opens and destroyed when it closes, so a
// closed section holds no view state. A click anywhere on the header row toggles it; the chevron
// turns and the content opens or folds away on a spring, once the section has been shown.
// Owned by the inspector; main thread only.
#pragma once

#include "Views/Controls/CurveAnimation.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tessaroy::views {

class CollapsibleSection : public QWidget {
    Q_OBJECT
public:
    using ContentMaker = std::function<QWidget*()>;
    static constexpr AnimationCurve spring {AnimationCurve::Kind::spring, 0.35, 0.86};

    CollapsibleSection(
        const QString& title, bool expanded, ContentMaker makeContent, QWidget* parent = nullptr);

    // Whether the window lets animations run now; without one they always may.
    void setAnimationsAllowed(CurveAnimation::Allowed allowed) { m_animationsAllowed = std::move(allowed); }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QString title() const { return m_title; }
    QPushButton* header() const { return m_header; }
    // The content while open; null while closed (also while it folds away).
    QWidget* content() const { return m_content; }
    // The chevron's angle when it comes to rest: 90 (down) open, 0 (right) closed.
    int chevronDegrees() const { return m_expanded ? 90 : 0; }
    // The angle drawn now, on its way there.
    double shownChevronDegrees() const { return m_chevron->value() * 90; }
    bool isAnimating() const { return m_chevron->isRunning() || m_reveal->isRunning(); }

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool animate() const;
    void revealStep(double value);

    QString m_title;
    bool m_expanded = false;
    bool m_didAppear = false;
    ContentMaker m_makeContent;
    CurveAnimation::Allowed m_animationsAllowed;
    QPushButton* m_header;
    QWidget* m_box;
    QVBoxLayout* m_contentBox;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_leaving;
    CurveAnimation* m_chevron;
    CurveAnimation* m_reveal;
};

} // namespace tessaroy::views
