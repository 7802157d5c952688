#include "Views/VirtualProduction/StudioTools/DraggableResizableWindow.h"

#include "Views/VirtualProduction/StudioTools/ScreenAreas.h"

#include "Platform/Ui/FontRole.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace tessaroy::views {

namespace {

constexpr int windowCornerRadius = 12;
constexpr int windowGripSide = 16; // the 12-point grip and its 4-point inset

bool windowPastThreshold(QPoint translation)
{
    return std::hypot(translation.x(), translation.y()) >= DraggableResizableWindow::dragThreshold;
}

// The bar's press and drags, in global coordinates; its buttons take their own clicks.
class WindowTitleBar final : public QWidget {
public:
    explicit WindowTitleBar(DraggableResizableWindow& window)
        : m_window(window)
    {
        setObjectName(QStringLiteral("floatingWindowTitleBar"));
        setFixedHeight(DraggableResizableWindow::titleBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.9f)); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_press = event->globalPosition().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            m_window.dragTitleBar(event->globalPosition().toPoint() - m_press);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_window.endTitleBarDrag(event->globalPosition().toPoint() - m_press);
    }

private:
    DraggableResizableWindow& m_window;
    QPoint m_press;
};

// Three rows of faint dots, one, two and three, in the bottom-right corner.
class WindowGrip final : public QWidget {
public:
    WindowGrip(DraggableResizableWindow& window, QWidget* parent)
        : QWidget(parent)
        , m_window(window)
    {
        setObjectName(QStringLiteral("floatingWindowGrip"));
        setAccessibleName(DraggableResizableWindow::tr("Resize %1").arg(window.title()));
        setFixedSize(windowGripSide, windowGripSide);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor dot = QColor::fromRgbF(1, 1, 1, 0.4f);
        // Rows of 1, 2 and 3 dots 2 apart; the first dot at the right edge, the others centred.
        const double centre = 6;
        painter.fillRect(QRectF(11, 3, 1, 1), dot);
        for (int row = 1; row < 3; ++row) {
            const int dots = row + 1;
            const double start = centre - (dots * 1 + (dots - 1) * 2) / 2.0;
            for (int i = 0; i < dots; ++i)
                painter.fillRect(QRectF(start + i * 3, 3 + row * 3, 1, 1), dot);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_press = event->position().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Measured in the grip's own place, which the resize itself moves.
        if (event->buttons() & Qt::LeftButton)
            m_window.dragGrip(event->position().toPoint() - m_press);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_window.endGripDrag();
    }

private:
    DraggableResizableWindow& m_window;
    QPoint m_press;
};

QToolButton* windowButton(const QString& text, const QColor& color, const QString& name)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    QFont font = platform::font(platform::FontRole::body);
    font.setPixelSize(12);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(color.name()));
    return button;
}

// The distance from `point` to the nearest point of `area`.
double windowDistance(QPoint point, const QRect& area)
{
    const int x = std::clamp(point.x(), area.left(), area.right());
    const int y = std::clamp(point.y(), area.top(), area.bottom());
    return std::hypot(point.x() - x, point.y() - y);
}

} // namespace

DraggableResizableWindow::DraggableResizableWindow(QString title, Content content, QWidget* host)
    : DraggableResizableWindow(std::move(title), std::move(content), host, ScreenAreas::system())
{
}

DraggableResizableWindow::DraggableResizableWindow(QString title, Content content, QWidget* host, ScreenAreas& screens)
    : QWidget(host)
    , m_title(std::move(title))
    , m_content(std::move(content))
    , m_host(host)
    , m_screens(screens)
{
    setObjectName(QStringLiteral("floatingWindow"));
    setAccessibleName(m_title);
    m_titleBar = makeTitleBar();
    m_titleBar->setParent(this);
    m_contentArea = new QWidget(this);
    m_contentArea->setObjectName(QStringLiteral("floatingWindowContent"));
    m_contentArea->setAutoFillBackground(true);
    QPalette palette = m_contentArea->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, 0.8f));
    m_contentArea->setPalette(palette);
    m_grip = new WindowGrip(*this, this);
    buildContent();
    if (host)
        host->installEventFilter(this);
    connect(&m_screens, &ScreenAreas::changed, this, [this] { keepOnScreens(); });
    layOut();
    keepOnScreens();
}

QWidget* DraggableResizableWindow::makeTitleBar()
{
    auto* bar = new WindowTitleBar(*this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    QToolButton* close = windowButton(QStringLiteral("✕"), QColor(255, 59, 48), tr("Close %1").arg(m_title));
    close->setObjectName(QStringLiteral("floatingWindowCloseButton"));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    QToolButton* minimize = windowButton(QStringLiteral("−"), QColor(255, 204, 0), tr("Minimize %1").arg(m_title));
    minimize->setObjectName(QStringLiteral("floatingWindowMinimizeButton"));
    connect(minimize, &QToolButton::clicked, this, &DraggableResizableWindow::toggleMinimized);
    buttons->addWidget(close);
    buttons->addWidget(minimize);
    row->addLayout(buttons);
    row->addStretch();
    auto* title = new QLabel(m_title);
    title->setFont(platform::font(platform::FontRole::headline));
    title->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(title);
    row->addStretch();
    return bar;
}

void DraggableResizableWindow::buildContent()
{
    m_contentView = m_content ? m_content() : nullptr;
    if (!m_contentView)
        return;
    m_contentView->setParent(m_contentArea);
    m_contentView->setGeometry(m_contentArea->rect());
    m_contentView->show();
}

void DraggableResizableWindow::toggleMinimized()
{
    m_isMinimized = !m_isMinimized;
    if (m_isMinimized)
        delete m_contentView; // folded away with whatever it held
    else
        buildContent();
    m_contentArea->setVisible(!m_isMinimized);
    m_grip->setVisible(!m_isMinimized);
    layOut();
    keepOnScreens();
}

void DraggableResizableWindow::closeEvent(QCloseEvent* event)
{
    m_isClosed = true;
    QWidget::closeEvent(event);
}

void DraggableResizableWindow::setVisible(bool visible)
{
    // Closed is for good: only a new window shows again.
    if (m_isClosed && visible)
        return;
    QWidget::setVisible(visible);
}

void DraggableResizableWindow::dragTitleBar(QPoint translation)
{
    if (!m_isDragging && !windowPastThreshold(translation))
        return;
    m_isDragging = true;
    m_dragOffset = translation;
    layOut();
}

void DraggableResizableWindow::endTitleBarDrag(QPoint translation)
{
    if (!m_isDragging)
        return;
    m_windowPosition += translation;
    m_dragOffset = {};
    m_isDragging = false;
    layOut();
    keepOnScreens();
}

void DraggableResizableWindow::dragGrip(QPoint translation)
{
    if (m_isMinimized || (!m_isResizing && !windowPastThreshold(translation)))
        return;
    m_isResizing = true;
    // From the size now, not the size at the press: the translation is from the grip's present place.
    m_windowSize = QSize(std::max(minimumWindowSize.width(), m_windowSize.width() + translation.x()),
        std::max(minimumWindowSize.height(), m_windowSize.height() + translation.y()));
    layOut();
}

void DraggableResizableWindow::endGripDrag()
{
    if (!m_isResizing)
        return;
    m_isResizing = false;
    keepOnScreens();
}

bool DraggableResizableWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        layOut();
        keepOnScreens();
    }
    return QWidget::eventFilter(watched, event);
}

void DraggableResizableWindow::layOut()
{
    if (!m_host)
        return;
    const QSize size(m_windowSize.width(), m_isMinimized ? titleBarHeight : m_windowSize.height());
    const QPoint centred = m_host->rect().center() + QPoint(1, 1) - QPoint(size.width() / 2, size.height() / 2);
    setGeometry(QRect(centred + m_windowPosition + m_dragOffset, size));
}

void DraggableResizableWindow::keepOnScreens()
{
    if (!m_host || m_isDragging)
        return;
    const QRect host(m_host->mapToGlobal(QPoint(0, 0)), m_host->size());
    const QRect bar(m_host->mapToGlobal(pos()), QSize(width(), titleBarHeight));
    QRect nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const QRect& area : m_screens.areas()) {
        const QRect visible = area & host;
        if (visible.isEmpty())
            continue;
        const QRect shown = visible & bar;
        if (shown.width() >= std::min(reachableBarWidth, bar.width()) && shown.height() >= bar.height())
            return;
        const double distance = windowDistance(bar.center(), visible);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = visible;
        }
    }
    // No screen shows any of the host: nowhere to bring the bar.
    if (nearest.isEmpty())
        return;
    const int left = std::max(nearest.left(), std::min(bar.left(), nearest.left() + nearest.width() - bar.width()));
    const int top = std::max(nearest.top(), std::min(bar.top(), nearest.top() + nearest.height() - bar.height()));
    m_windowPosition += QPoint(left, top) - bar.topLeft();
    layOut();
}

void DraggableResizableWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_titleBar->setGeometry(0, 0, width(), titleBarHeight);
    m_contentArea->setGeometry(0, titleBarHeight, width(), std::max(0, height() - titleBarHeight));
    if (m_contentView)
        m_contentView->setGeometry(m_contentArea->rect());
    m_grip->move(width() - windowGripSide, height() - windowGripSide);
    m_grip->raise();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), windowCornerRadius, windowCornerRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void DraggableResizableWindow::paintEvent(QPaintEvent*)
{
    // The material behind the bar and the content.
    QPainter(this).fillRect(rect(), QColor(40, 40, 44, 235));
}

} // namespace tessaroy::views
