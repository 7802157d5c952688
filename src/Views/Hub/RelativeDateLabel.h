// A caption that reads "Modified " and the time since a date, and keeps itself current while
// shown. Owned by its card or row; main thread only.
#pragma once

#include <QDateTime>
#include <QLabel>
#include <QTimer>

namespace tessaroy::views {

class RelativeDateLabel final : public QLabel {
    Q_OBJECT
public:
    explicit RelativeDateLabel(QDateTime date, QWidget* parent = nullptr);

private:
    void refresh();

    QDateTime m_date;
    QTimer m_timer;
};

} // namespace tessaroy::views
