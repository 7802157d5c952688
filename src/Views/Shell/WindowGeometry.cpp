#include "Views/Shell/WindowGeometry.h"

#include "Platform/Settings/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tessaroy::views {

namespace {

QRect availableAround(const QRect& area)
{
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : area;
}

} // namespace

WindowGeometry::WindowGeometry(QWidget& window, const QString& name)
    : QObject(&window)
    , window_(window)
    , key_(QStringLiteral("windowGeometry/") + name)
{
    window.installEventFilter(this);
}

bool WindowGeometry::restoreSaved(QWidget& window, const QString& name)
{
    auto* geometry = new WindowGeometry(window, name);
    const QRect saved = platform::UserDefaults::standard().value<QRect>(geometry->key_);
    if (!saved.isValid())
        return false;
    window.setGeometry(clamped(saved, availableAround(saved)));
    return true;
}

void WindowGeometry::adopt(QWidget& window, const QString& name, QSize defaultSize)
{
    if (restoreSaved(window, name))
        return;
    const QRect available = availableAround(window.geometry());
    window.resize(defaultSize.boundedTo(available.size()).expandedTo(window.minimumSize()));
    // A sheet is placed over its parent when shown; a window of its own opens in the middle.
    if (!window.parentWidget())
        window.move(available.center() - window.rect().center());
}

void WindowGeometry::adopt(QWidget& window, const QString& name, QRect firstGeometry)
{
    if (restoreSaved(window, name))
        return;
    firstGeometry.setSize(firstGeometry.size().expandedTo(window.minimumSize()));
    window.setGeometry(clamped(firstGeometry, availableAround(firstGeometry)));
}

QRect WindowGeometry::primaryAvailableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect WindowGeometry::clamped(QRect wanted, const QRect& available)
{
    wanted.setSize(wanted.size().boundedTo(available.size()));
    wanted.moveLeft(std::clamp(wanted.left(), available.left(), available.right() - wanted.width() + 1));
    wanted.moveTop(std::clamp(wanted.top(), available.top(), available.bottom() - wanted.height() + 1));
    return wanted;
}

void WindowGeometry::keepOnScreen()
{
    // Whole with its frame: a window restored as tall as the screen would put its frame off it.
    const QRect frame = window_.frameGeometry();
    const QRect inside = clamped(frame, availableAround(frame));
    if (inside == frame)
        return;
    const QRect placed = window_.geometry();
    window_.setGeometry(inside.marginsRemoved({placed.left() - frame.left(), placed.top() - frame.top(),
        frame.right() - placed.right(), frame.bottom() - placed.bottom()}));
}

bool WindowGeometry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && window_.isWindow()) {
        // A sheet is placed over its parent as it is shown, which may be near a screen's edge.
        // A window that grows for new content (the main window does) stays whole on the screen.
        if (event->type() == QEvent::Show || (event->type() == QEvent::Resize && window_.isVisible()))
            keepOnScreen();
        else if (event->type() == QEvent::Hide)
            platform::UserDefaults::standard().setValue(key_, window_.geometry());
    }
    return false;
}

} // namespace tessaroy::views
