// A small filled circle in one colour, for the unsaved mark and the state indicators of the
// toolbar. Main thread only.
#pragma once

#include <QColor>
#include <QWidget>

namespace tessaroy::views {

class StatusDot : public QWidget {
    Q_OBJECT
public:
    StatusDot(QColor colour, int diameter, QWidget* parent = nullptr);

    void setColour(QColor colour);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace tessaroy::views
