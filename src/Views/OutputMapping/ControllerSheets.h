// The two sheets of the output system's external control: "Controllers", which says where OSC, MIDI
// and hotkey settings live and changes nothing, and "Keyboard Shortcuts", which lists the hotkeys as
// their controller describes them (or why there are none). Made anew for each presentation and
// deleted on close; the surfaces must outlive them. Main thread only.
#pragma once

#include "Views/OutputMapping/ControlSurface.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tessaroy::views {

class ControllerSettingsView final : public QDialog {
    Q_OBJECT
public:
    explicit ControllerSettingsView(QWidget* parent);

    QPushButton* doneButton() const { return done_; }

private:
    QPushButton* done_ = nullptr;
};

class HotkeyListView final : public QDialog {
    Q_OBJECT
public:
    HotkeyListView(ControlSurface* hotkeys, QWidget* parent);

    QListWidget* list() const { return list_; }
    QPushButton* doneButton() const { return done_; }

private:
    void refresh();

    ControlSurface* hotkeys_;
    QListWidget* list_ = nullptr;
    QPushButton* done_ = nullptr;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
