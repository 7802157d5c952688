// A one-line strip for work the operator waits on: what is under way, with a bar where the amount
// done is known and "Cancel" where the work can be stopped. Hidden until shown; its owner places
// it (in a layout, or over a window) and decides when it shows. Main thread only.
#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaroy::views {

class ProgressStrip : public QFrame {
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget* parent = nullptr);

    // `text` alone; with "Cancel", which calls `onCancel`, when one is given.
    void showStatus(const QString& text, std::function<void()> onCancel = {});
    // `text` over a bar at `done` of `total`.
    void showProgress(const QString& text, qsizetype done, qsizetype total);

    QString text() const;
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showText(const QString& text);

    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    std::function<void()> m_onCancel;
};

} // namespace tessaroy::views
