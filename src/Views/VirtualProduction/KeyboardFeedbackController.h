// The one transient message with which the virtual production screen acknowledges a key: shown
// at once, replacing any message still up, hidden again after its display time. Main thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QColor>
#include <QString>
#include <QTimer>

namespace tessaroy::views {

class KeyboardFeedbackController final : public platform::ObservableObject {
public:
    static constexpr double defaultDuration = 2.0; // seconds

    KeyboardFeedbackController();

    platform::Published<bool> isVisible {this, false};
    platform::Published<QString> currentMessage {this, {}};
    platform::Published<QColor> currentColor {this, QColor(Qt::white)};

    void showFeedback(const QString& message, const QColor& color, double duration = defaultDuration);

private:
    QTimer m_hideTimer;
};

} // namespace tessaroy::views
