// A symbol over a short label for one part of the output system: the label green and the symbol in
// full colour while that part reports itself active, both dimmed otherwise; a part the session does
// not run says so in its tooltip. Shows exactly what it is given. Main thread only.
#pragma once

#include <QWidget>

class QLabel;

namespace tessaroy::views {

class OutputStatusIndicator final : public QWidget {
    Q_OBJECT
public:
    OutputStatusIndicator(const char* symbolName, const QString& label, QWidget* parent = nullptr);

    void showStatus(bool isActive, const QString& note = {});
    bool isActive() const { return active_; }

private:
    QLabel* symbol_ = nullptr;
    QLabel* label_ = nullptr;
    bool active_ = false;
};

} // namespace tessaroy::views
