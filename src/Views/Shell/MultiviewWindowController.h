// The Multiview window, the pop-out form of the multiview drawer: built once per process at
// (200, 200), 900 × 500, and reused, so it comes back where the user left it. Every show()
// installs the drawer it is given, replacing the previous one; whoever popped it out is told
// whenever the window closes, by its close button or by close().
// One per process (shared()); main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tessaroy::views {

class MultiviewWindowController : public QObject {
    Q_OBJECT
public:
    static MultiviewWindowController& shared();

    // Takes `drawer`; `windowClosed` runs once, when this showing of the window ends.
    void show(QWidget* drawer, std::function<void()> windowClosed);
    void close();

    QWidget* window() const { return m_window; }
    QWidget* drawer() const { return m_drawer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MultiviewWindowController() = default;
    void windowWillClose();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_drawer;
    std::function<void()> m_windowClosed;
};

} // namespace tessaroy::views
