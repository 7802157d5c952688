// One camera the director knows, as a card of the Cameras tab: its name (for a PTZ camera, where it
// is reached), "LIVE" with the
// accent tint and border while on program; for a PTZ camera its link ("Connected", "Not answering",
// "Disconnected", "Not checked"), follow state and the position it reported;
// its score as a bar and a rounded percentage; "Select", and for a PTZ camera "Follow" or
// "Stop Follow" and "Home". It shows the values it is given and runs the actions it is given; the
// tab gives it new values in place. Main thread only.
#pragma once

#include "Director/Model/CameraConfig.h"
#include "Director/Model/PTZLink.h"
#include "Director/Model/ShotScore.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tessaroy::views {

class ElidedLabel;

class CameraConfigCard final : public QFrame {
    Q_OBJECT
public:
    struct Values {
        director::CameraConfig config;
        bool isCurrentProgram = false;
        director::PTZLink ptzLink = director::PTZLink::disconnected;
        std::optional<director::PTZPosition> ptzPosition;
        bool isFollowing = false;
        // Already the total with the weights in force.
        std::optional<float> totalScore;

        bool operator==(const Values&) const = default;
    };
    struct Actions {
        std::function<void()> onSelect;
        std::function<void()> onToggleFollow;
        std::function<void()> onGoHome;
    };

    CameraConfigCard(Values values, Actions actions, QWidget* parent = nullptr);

    const Values& values() const { return values_; }
    void setValues(Values values);

    QPushButton* selectButton() const { return select_; }
    QPushButton* followButton() const { return follow_; }
    QPushButton* homeButton() const { return home_; }

private:
    static QString linkText(director::PTZLink link);
    void display(const Values& values);

    Values values_;
    ElidedLabel* name_;
    QLabel* source_;
    QLabel* live_;
    QWidget* ptzRows_;
    QLabel* linkDot_;
    QLabel* link_;
    QLabel* following_;
    QLabel* position_;
    QWidget* scoreRows_;
    QProgressBar* scoreBar_;
    QLabel* scoreLine_;
    QPushButton* select_;
    QPushButton* follow_;
    QPushButton* home_;
};

} // namespace tessaroy::views
