// The banner of one toast: the kind's symbol, the title, at most two lines of message, and a
// close button. Between 300 and 500 px wide. Built by ToastModifier; main thread only.
#pragma once

#include "Views/Shell/ToastNotification.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace tessaroy::views {

class ToastView : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 300;
    static constexpr int maximumWidth = 500;

    ToastView(const ToastNotification& toast, std::function<void()> onDismiss, QWidget* parent = nullptr);

    const ToastNotification& toast() const { return m_toast; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ToastNotification m_toast;
};

} // namespace tessaroy::views
