/*
 * Wraps a widget made by a factory in a tool window with a fold bar on top. The constructor and
 * each unfolding both go through buildContent, so the factory can run many times and must return a
 * fresh widget each time. Showing passes through setVisible, which places the window once and
 * refuses after closeEvent has marked it closed.
 */
#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"

#include "Views/VirtualProduction/ScreenColors.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <QPalette>

#include <algorithm>

namespace tessaroy::views {

DraggableResizableWindow::DraggableResizableWindow(QString title, Content content, QWidget* host, Room room)
    : QWidget(host, Qt::Tool)
    , m_title(std::move(title))
    , m_content(std::move(content))
    , m_host(host)
    , m_room(std::move(room))
{
    setObjectName(QStringLiteral("floatingWindow"));
    setWindowTitle(m_title);
    setAccessibleName(m_title);
    // A window of its own has nothing behind it to show through: its content lies on black.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // A room smaller than the usual minimum lowers it: 220 by 400 gives 220 by 200. With no room
    // function the minimum stays 250 by 200.
    m_minimumUnfolded = minimumWindowSize.boundedTo(m_room ? m_room().size() : minimumWindowSize);
    setMinimumSize(m_minimumUnfolded);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeFoldBar());
    buildContent();
    resize(initialSize);
}

QWidget* DraggableResizableWindow::makeFoldBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("floatingWindowFoldBar"));
    // The id selector keeps the background to the bar; a bare rule would pass on to the button.
    bar->setStyleSheet(QStringLiteral("#floatingWindowFoldBar { background: rgba(0, 0, 0, 230); }"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 8, 2);
    auto* minimize = new QToolButton;
    minimize->setObjectName(QStringLiteral("floatingWindowMinimizeButton"));
    minimize->setText(QStringLiteral("−"));
    minimize->setAccessibleName(tr("Minimize %1").arg(m_title));
    minimize->setAutoRaise(true);
    minimize->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: 12pt; font-weight: bold; }")
                                .arg(ScreenColors::yellow.name()));
    connect(minimize, &QToolButton::clicked, this, &DraggableResizableWindow::toggleMinimized);
    row->addWidget(minimize);
    row->addStretch();
    return bar;
}

void DraggableResizableWindow::buildContent()
{
    // A missing factory or a null result leaves the window with its bar alone.
    m_contentView = m_content ? m_content() : nullptr;
    if (!m_contentView)
        return;
    // The cast relies on the constructor having installed a QVBoxLayout first. The stretch gives
    // the content all spare height.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_contentView, 1);
    // Built again on unfolding, into a window already shown.
    m_contentView->show();
}

void DraggableResizableWindow::toggleMinimized()
{
    m_isMinimized = !m_isMinimized;
    if (m_isMinimized) {
        // Taken before the height is fixed to the bar's, or there would be nothing to return to.
        m_unfoldedHeight = height();
        // Folded away with whatever it held.
        delete m_contentView;
        setFixedHeight(layout()->minimumSize().height());
        return;
    }
    // setFixedHeight pinned both minimum and maximum, so both are released before the resize,
    // which would otherwise be held at the folded height.
    setMinimumHeight(m_minimumUnfolded.height());
    setMaximumHeight(QWIDGETSIZE_MAX);
    buildContent();
    resize(width(), m_unfoldedHeight);
}

// An 800 by 600 room at the origin puts a 300 by 500 window at 16, 16 in full size; a 200 by 300
// room cuts it to 168 by 268. A room narrower than both margins gives zero, not a negative size.
QRect DraggableResizableWindow::placement(const QRect& room, QSize wanted)
{
    const QRect inside = room.adjusted(roomMargin, roomMargin, -roomMargin, -roomMargin);
    return {inside.topLeft(), wanted.boundedTo(inside.size().expandedTo(QSize(0, 0)))};
}

void DraggableResizableWindow::setVisible(bool visible)
{
    // Closed is for good: only a new window shows again.
    if (m_isClosed && visible)
        return;
    if (visible && !m_isPlaced && m_host && m_room) {
        // The first place only: afterwards the window is where the operator put it.
        m_isPlaced = true;
        const QRect place = placement(m_room(), initialSize);
        setGeometry(QRect(m_host->mapToGlobal(place.topLeft()), place.size()));
    }
    QWidget::setVisible(visible);
}

void DraggableResizableWindow::closeEvent(QCloseEvent* event)
{
    // Hiding still passes through setVisible afterwards; only showing is refused.
    m_isClosed = true;
    QWidget::closeEvent(event);
}

} // namespace tessaroy::views
