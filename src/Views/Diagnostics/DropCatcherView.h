// An invisible drop target: every file dropped on it is added, as a file URL, to the end of the
// list its parent owns, duplicates included. Takes only drags that carry file URLs; shows nothing
// itself. Main thread only.
#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace tessaroy::views {

class DropCatcherView final : public QWidget {
    Q_OBJECT
public:
    // `append` adds one URL to the parent's list.
    explicit DropCatcherView(std::function<void(const QUrl&)> append, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(const QUrl&)> m_append;
};

} // namespace tessaroy::views
