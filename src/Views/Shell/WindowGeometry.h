// Where a window or sheet opens: the place and size it had when it was last hidden (kept in the
// user's settings under "windowGeometry/<name>"), else where it first opens: at its default size,
// a sheet over its parent and a window in the middle of the screen, or at a place of its own;
// always within the available area of a screen, so a window saved on a screen that has gone, or
// larger than this one, opens whole on the screen there is. adopt() makes it as a child of the
// window, and it goes with the window. Main thread only.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace tessaroy::views {

class WindowGeometry final : public QObject {
public:
    static void adopt(QWidget& window, const QString& name, QSize defaultSize);
    // The first opening at `firstGeometry` rather than centred.
    static void adopt(QWidget& window, const QString& name, QRect firstGeometry);
    // The available area of the primary screen: where a window that should fill it opens.
    static QRect primaryAvailableArea();
    // `wanted` no larger than `available` and moved inside it.
    static QRect clamped(QRect wanted, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowGeometry(QWidget& window, const QString& name);
    // Places the window where it was last hidden; false when it never was.
    static bool restoreSaved(QWidget& window, const QString& name);
    void keepOnScreen();

    QWidget& window_;
    QString key_;
};

} // namespace tessaroy::views
