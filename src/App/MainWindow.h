// The application's one window, "main". Its central widget is the root screen, which the
// session state chooses; the window only hosts it and keeps the root's minimum size.
// Owned by TessaroyApp; main thread only.
#pragma once

#include <QMainWindow>
#include <QSize>

#include <functional>

namespace tessaroy::app {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize signInMinimumSize {400, 650};

    explicit MainWindow(QWidget* parent = nullptr);

    // Replaces the root screen; the window cannot be made smaller than `minimumSize`.
    void setRoot(QWidget* root, QSize minimumSize);
    QWidget* root() const { return centralWidget(); }

    // Shows the window above the others and gives it the focus.
    void bringToFront();

    // Asked when the user closes the window; false keeps it open (the guard may close it later).
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

Q_SIGNALS:
    // The close went through, however it was asked for (the window manager, Quit, the guard).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> m_closeGuard;
};

} // namespace tessaroy::app
