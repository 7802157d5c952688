// A label on the status highlight: its text over the tinted glass chip of a StatusIndicator, which
// the label's own margins pad. Owned by its parent widget; main thread only.
#pragma once

#include "Views/Shell/StatusIndicator.h"

#include <QLabel>

namespace tessaroy::views {

class StatusIndicatorLabel final : public QLabel {
    Q_OBJECT
public:
    StatusIndicatorLabel(const QString& text, StatusIndicator indicator, QWidget* parent = nullptr);

    const StatusIndicator& indicator() const { return m_indicator; }
    void setIndicator(const StatusIndicator& indicator);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusIndicator m_indicator;
};

} // namespace tessaroy::views
