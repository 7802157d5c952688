// The OSC settings sheet: what OSC listens on, who may send (this computer only, all networks, or a
// list of allowed senders), a plain warning while OSC is widened, and how many datagrams from other
// senders were refused. Apply stores the choice and, while OSC is on, listens again under it. Made
// anew for each presentation and deleted on close; the control surfaces must outlive it. Main
// thread only.
#pragma once

#include "Control/ControlSurfaces.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessaroy::views {

class OSCSettingsView final : public QDialog {
    Q_OBJECT
public:
    OSCSettingsView(control::ControlSurfaces& controllers, QWidget* parent);

    QRadioButton* thisComputerChoice() const { return thisComputer_; }
    QRadioButton* allNetworksChoice() const { return allNetworks_; }
    QRadioButton* allowedSendersChoice() const { return allowedSenders_; }
    QLineEdit* allowedSendersField() const { return senders_; }
    QLabel* listeningText() const { return listening_; }
    QLabel* warningText() const { return warning_; }
    QLabel* refusedText() const { return refused_; }
    QLabel* errorText() const { return error_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* doneButton() const { return done_; }

private:
    void apply();
    void showAccess(const control::OSCAccess& access);
    void refresh();
    control::OSCAccess::Scope chosenScope() const;

    control::ControlSurfaces& controllers_;
    control::OSCController& osc_;
    QRadioButton* thisComputer_ = nullptr;
    QRadioButton* allNetworks_ = nullptr;
    QRadioButton* allowedSenders_ = nullptr;
    QLineEdit* senders_ = nullptr;
    QLabel* listening_ = nullptr;
    QLabel* warning_ = nullptr;
    QLabel* refused_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* done_ = nullptr;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
