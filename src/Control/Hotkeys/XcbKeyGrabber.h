// Key grabs on every screen's root window of the X display Qt runs on, once for each combination of
// Caps Lock and Num Lock so that those never stop a hotkey, and a native event filter that takes the
// presses. Unavailable under Wayland and without an X display. Main thread only.
#pragma once

#include "Control/Hotkeys/KeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QList>

#include <memory>

struct xcb_connection_t;

namespace tessaroy::control {

class XcbKeyGrabber final : public KeyGrabber, private QAbstractNativeEventFilter {
public:
    XcbKeyGrabber();
    ~XcbKeyGrabber() override;

    std::optional<QString> unavailableReason() const override;
    std::expected<void, QString> grab(KeyCombination combination) override;
    void ungrabAll() override;

private:
    struct Grab {
        quint8 keycode;
        KeyCombination combination;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    QList<quint32> roots() const;
    void ungrab(const Grab& grab);

    xcb_connection_t* connection_ = nullptr;
    std::optional<QString> unavailable_;
    QList<Grab> grabs_;
};

} // namespace tessaroy::control
