// What the Recording menu's record item offers in a situation: its title, whether it acts and, when
// it does not, why, in the operator's words. A running recording can always be stopped, whatever
// the program shows or whether the production is still there.
#pragma once

#include <QString>

namespace tessaroy::app {

struct RecordCommandState {
    struct Situation {
        bool recorderBuilt = true;
        bool projectOpen = false;
        bool productionRunning = false;
        bool productionFailed = false;
        bool recording = false;
        bool programActive = false;
    };

    QString title;
    bool enabled = false;
    // Empty while enabled.
    QString toolTip;

    static RecordCommandState of(const Situation& situation);

    friend bool operator==(const RecordCommandState&, const RecordCommandState&) = default;
};

} // namespace tessaroy::app
