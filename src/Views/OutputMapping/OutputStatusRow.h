// One line of the output system's status: a label on the left and a value on the right coloured by
// how it is to be read, in a shade readable on the window. Shows exactly what it is given. Main
// thread only.
#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace tessaroy::views {

class OutputStatusRow final : public QWidget {
    Q_OBJECT
public:
    enum class StatusType { success, warning, error, info, neutral };
    static QColor color(StatusType status);

    OutputStatusRow(const QString& label, QWidget* parent = nullptr);

    void showStatus(const QString& value, StatusType status);
    QString label() const;
    QString value() const;
    StatusType status() const { return status_; }

private:
    QLabel* label_ = nullptr;
    QLabel* value_ = nullptr;
    StatusType status_ = StatusType::neutral;
};

} // namespace tessaroy::views
