// One foldable group of the output mapping section: a flat header (a chevron that points down while
// open and right while closed, the group's symbol and its title) over the group's content, which is
// shown only while the group is open. A group starts open and keeps its content while closed, so the
// content's state survives folding. Owned by its parent; main thread only.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tessaroy::views {

class DisclosureGroup final : public QWidget {
    Q_OBJECT
public:
    DisclosureGroup(
        const QString& title, const char* symbolName, QWidget* content, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    QPushButton* header() const { return header_; }
    QWidget* content() const { return content_; }

private:
    void showChevron();

    QPushButton* header_;
    QLabel* chevron_;
    QWidget* content_;
};

} // namespace tessaroy::views
