// One section of the main window's inspector: a full-width header button (a chevron that points
// down while open and right while closed, then the title) over the content, and a divider. The
// content is built from its maker each time the section opens and destroyed when it closes, so a
// closed section holds no view state. A click anywhere on the header row toggles it.
// Owned by the inspector; main thread only.
#pragma once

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

    CollapsibleSection(const QString& title, bool expanded, ContentMaker makeContent, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QString title() const { return m_title; }
    QPushButton* header() const { return m_header; }
    // The content while open; null while closed.
    QWidget* content() const { return m_content; }
    // The chevron's angle: 90 (down) open, 0 (right) closed.
    int chevronDegrees() const { return m_expanded ? 90 : 0; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    QString m_title;
    bool m_expanded = false;
    ContentMaker m_makeContent;
    QPushButton* m_header;
    QVBoxLayout* m_contentBox;
    QPointer<QWidget> m_content;
};

} // namespace tessaroy::views
