// Catches the key presses of its window for its owner, wherever the focus is in that window: an empty
// widget that takes the keyboard focus when it is shown and, while it is shown, hands every key press
// of its window (repeats included) to the owner's handler before the focused widget sees it. A key the
// handler uses goes no further; one it leaves goes on as usual. Presses while a text field has the
// focus are left to the field, and a press that reaches the catcher itself goes no further. Which key
// means what is the owner's business (the multiview maps number keys to its tiles). Owned by its parent
// widget; main thread only.
#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;

namespace tessaroy::views {

class LocalKeyEventMonitor : public QWidget {
    Q_OBJECT
public:
    // True when the owner used the key.
    using Handler = std::function<bool(const QKeyEvent&)>;

    explicit LocalKeyEventMonitor(QWidget* parent = nullptr);

    // Replaces the handler; the latest one is the one called.
    void setOnKeyDown(Handler handler) { onKeyDown_ = std::move(handler); }

    // Whether a widget with the focus takes typed text (a line or text edit, a spin box, an editable
    // combo box), so that keys belong to it.
    static bool takesText(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Handler onKeyDown_ = [](const QKeyEvent&) { return false; };
};

} // namespace tessaroy::views
