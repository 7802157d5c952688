// The application's one window, "main". It shows the root screen, which the session state
// chooses; the window only hosts it and keeps the root's minimum size. A replaced root stays under
// the new one, covered, and is deleted a little later, in a turn of its own.
// Owned by TessaroyApp; main thread only.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <chrono>
#include <functional>

class QStackedWidget;

namespace tessaroy::app {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize signInMinimumSize {400, 650};

    explicit MainWindow(QWidget* parent = nullptr);

    // Replaces the root screen; the window cannot be made smaller than `minimumSize`.
    void setRoot(QWidget* root, QSize minimumSize);
    QWidget* root() const;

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
    static constexpr std::chrono::milliseconds retirementPause {16};
    static constexpr int retirementPauses = 3;

    void deleteAfterPauses(QPointer<QWidget> previous, int pauses);

    // The root shown, and a root replaced until it is deleted.
    QStackedWidget* m_roots = nullptr;
    std::function<bool()> m_closeGuard;
};

} // namespace tessaroy::app
