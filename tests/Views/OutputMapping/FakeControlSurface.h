// A control surface for the views' tests: it reports what the test sets, and can refuse to switch on
// the way a port in use or a missing permission does.
#pragma once

#include "Views/OutputMapping/ControlSurface.h"

namespace tessaroy::test {

class FakeControlSurface final : public views::ControlSurface {
public:
    bool isEnabled() const override { return enabled; }
    bool isConnected() const override { return connected; }
    QString endpoint() const override { return endpointText; }
    QString problem() const override { return problemText; }
    void setEnabled(bool on) override
    {
        objectWillChange();
        if (on && !refusal.isEmpty()) {
            problemText = refusal;
            enabled = false;
            return;
        }
        enabled = on;
        connected = on && connectsWhenEnabled;
    }
    bool learnMode() const override { return learning; }
    void setLearnMode(bool on) override
    {
        objectWillChange();
        learning = on;
    }
    QStringList entries() const override { return listed; }

    bool enabled = false;
    bool connected = false;
    bool connectsWhenEnabled = true;
    bool learning = false;
    QString endpointText;
    QString problemText;
    QString refusal;
    QStringList listed;
};

} // namespace tessaroy::test
