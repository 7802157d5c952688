// What fills the main window when its production could not be built: a warning symbol, "Tessaroy
// Couldn’t Start", the reason verbatim (wrapped, centred, at most 480 wide) and "Retry" and
// "Contact Support". It holds no state; the root view gives it the message and both actions.
// Owned by the root view; main thread only.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tessaroy::views {

class ProductionInitializationFailureView : public QWidget {
    Q_OBJECT
public:
    ProductionInitializationFailureView(const QString& message, std::function<void()> onRetry,
        std::function<void()> onSupport, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* supportButton() const { return m_support; }

private:
    QLabel* m_message;
    QPushButton* m_retry;
    QPushButton* m_support;
};

} // namespace tessaroy::views
