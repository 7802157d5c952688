// A floating panel inside its host: a dark title bar with "✕", "−" and the title over the content,
// and a grip in the bottom-right corner. Dragging the bar moves the panel, dragging the grip
// resizes it (250 × 200 at the least, no most), "−" folds it to its bar and back (the content is
// built anew on return), "✕" hides it for good: the host shows a new window instead. It stands
// centred in the host, displaced by its position (200, 200 at first), and keeps its title bar
// within reach on a screen that exists: a move, resize or fold that leaves too little of the bar
// on any screen, and a screen going away, bring the bar back onto the nearest screen. It tells
// the host nothing. Main thread only; the host and the screen areas outlive it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace tessaroy::views {

class ScreenAreas;

class DraggableResizableWindow final : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*()>;

    static constexpr QPoint initialPosition {200, 200};
    static constexpr QSize initialSize {300, 500};
    static constexpr QSize minimumWindowSize {250, 200};
    static constexpr int titleBarHeight = 40;
    static constexpr int dragThreshold = 10;
    // How much of the title bar must stay on a screen for it to be in reach.
    static constexpr int reachableBarWidth = 60;

    DraggableResizableWindow(QString title, Content content, QWidget* host);
    DraggableResizableWindow(QString title, Content content, QWidget* host, ScreenAreas& screens);

    QString title() const { return m_title; }
    QPoint windowPosition() const { return m_windowPosition; }
    QPoint dragOffset() const { return m_dragOffset; }
    QSize windowSize() const { return m_windowSize; }
    bool isMinimized() const { return m_isMinimized; }
    bool isClosed() const { return m_isClosed; }
    bool isDragging() const { return m_isDragging; }
    QWidget* content() const { return m_contentView; }

    void toggleMinimized();
    void setVisible(bool visible) override;

    // The title bar's and the grip's drags, by their translation since the press: the move in
    // global coordinates, the resize in the grip's own, which moves with the grip.
    void dragTitleBar(QPoint translation);
    void endTitleBarDrag(QPoint translation);
    void dragGrip(QPoint translation);
    void endGripDrag();

protected:
    // Closed (by "✕" or `close()`) is for good.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeTitleBar();
    void buildContent();
    void layOut();
    void keepOnScreens();

    QString m_title;
    Content m_content;
    QPointer<QWidget> m_host;
    ScreenAreas& m_screens;
    QPoint m_windowPosition = initialPosition;
    QPoint m_dragOffset;
    QSize m_windowSize = initialSize;
    bool m_isMinimized = false;
    bool m_isClosed = false;
    bool m_isDragging = false;
    bool m_isResizing = false;
    QWidget* m_titleBar = nullptr;
    QWidget* m_contentArea = nullptr;
    QPointer<QWidget> m_contentView;
    QWidget* m_grip = nullptr;
};

} // namespace tessaroy::views
