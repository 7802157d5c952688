// A small titled tile of the director's Overview: a symbol and a caption over one figure, already
// formatted by the caller, on one line, cut with an ellipsis when it is too long; it takes the width
// it is offered. Main thread only.
#pragma once

#include <QFrame>

class QLabel;

namespace tessaroy::views {
class ElidedLabel;
}

namespace tessaroy::views {

class StatusCard final : public QFrame {
    Q_OBJECT
public:
    StatusCard(const QString& title, const QString& value, const QString& icon, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    void setValue(const QString& value);

private:
    QLabel* title_;
    ElidedLabel* value_;
};

} // namespace tessaroy::views
