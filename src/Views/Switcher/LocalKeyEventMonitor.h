// Catches the key presses of its window for its owner: an empty widget that takes the keyboard focus
// when it is shown and hands every key press it gets (repeats included) to the owner's handler, and
// passes none on. Which key means what is the owner's business (the multiview maps number keys to its
// tiles). Owned by its parent widget; main thread only.
#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;

namespace tessaroy::views {

class LocalKeyEventMonitor : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(const QKeyEvent&)>;

    explicit LocalKeyEventMonitor(QWidget* parent = nullptr);

    // Replaces the handler; the latest one is the one called.
    void setOnKeyDown(Handler handler) { onKeyDown_ = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Handler onKeyDown_ = [](const QKeyEvent&) {};
};

} // namespace tessaroy::views
