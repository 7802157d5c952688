// A floating panel of its host: a tool window of the desktop's own, so its title bar, close button,
// moves and resizes are the window manager's, and it stays with the host's window. Desktops give a
// tool window no minimise, so a slim bar above the content carries "−": it folds the window to its
// bars and back, the content going with the fold and built anew on return, the size kept. It opens
// inside the room the host gives it (the host's free area, in the host's coordinates) at its first
// size, or smaller where the room is smaller, never past the room's edge. Closing it is for good:
// the host shows a new window instead. It tells the host nothing. Main thread only; the host
// outlives it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tessaroy::views {

class DraggableResizableWindow final : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*()>;
    using Room = std::function<QRect()>;

    static constexpr QSize initialSize {300, 500};
    static constexpr QSize minimumWindowSize {250, 200};
    // Between the room's edge and the window.
    static constexpr int roomMargin = 16;

    DraggableResizableWindow(QString title, Content content, QWidget* host, Room room);

    QString title() const { return m_title; }
    bool isClosed() const { return m_isClosed; }
    bool isMinimized() const { return m_isMinimized; }
    QWidget* content() const { return m_contentView; }
    void toggleMinimized();
    // Where a window of `wanted` size first stands in `room`: its top-left corner, in from the
    // margin, as large as wanted or as the room leaves.
    static QRect placement(const QRect& room, QSize wanted);

    void setVisible(bool visible) override;

protected:
    // Closed (by the window manager's button or `close()`) is for good.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeFoldBar();
    void buildContent();

    QString m_title;
    Content m_content;
    QPointer<QWidget> m_host;
    Room m_room;
    QPointer<QWidget> m_contentView;
    QSize m_minimumUnfolded;
    int m_unfoldedHeight = 0;
    bool m_isMinimized = false;
    bool m_isClosed = false;
    bool m_isPlaced = false;
};

} // namespace tessaroy::views
