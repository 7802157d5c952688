// A titled group of the command palette's rows: the title in capitals over the rows, 4 points
// apart, with no frame of its own. Main thread only.
#pragma once

#include <QWidget>

#include <vector>

namespace tessaroy::views {

class CommandSection final : public QWidget {
    Q_OBJECT
public:
    CommandSection(const QString& title, const std::vector<QWidget*>& content, QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};

} // namespace tessaroy::views
