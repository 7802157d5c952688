// System-wide shortcuts that fit, centre, reset and switch the output mapping, show its panel and
// apply or step through its presets. The table starts with the 16 default rows; while enabled each
// row's combination is grabbed, and a press runs the first row that matches. A combination that
// cannot be grabbed is listed in `failedHotkeys`; none grabbed leaves the controller disabled.
// Main thread only.
#pragma once

#include "Control/Hotkeys/HotkeyMapping.h"
#include "Control/Hotkeys/KeyGrabber.h"
#include "Control/MappingTarget.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace tessaroy::control {

class HotkeyController final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    explicit HotkeyController(std::unique_ptr<KeyGrabber> grabber, QObject* parent = nullptr);
    ~HotkeyController() override;

    platform::Published<bool> isEnabled {this, false};
    platform::Published<QStringList> registeredHotkeys {this, {}};
    // Whether this session lets a program take keys system-wide.
    platform::Published<bool> hasAccessibilityPermission {this, false};
    // Why hotkeys are off although they were asked for; empty while none is missing.
    platform::Published<QString> unavailableReason {this, {}};
    // "<description>: <reason>" for each row whose combination could not be taken.
    platform::Published<QStringList> failedHotkeys {this, {}};

    void setOutputMappingManager(MappingTarget* manager) { manager_ = manager; }

    void enableHotkeys();
    void disableHotkeys();
    void addCustomHotkey(int keyCode, ModifierFlags modifiers, HotkeyAction action, const QString& description);
    void removeHotkey(qsizetype index);

    // The first row matching the press; none when no row does.
    std::optional<HotkeyAction> actionFor(KeyCombination press) const;

private:
    void checkAccessibilityPermission();
    // Takes every row's combination afresh; how many were taken.
    qsizetype grabAll();
    bool handleKeyPress(KeyCombination press);
    void executeHotkeyAction(HotkeyAction action);
    void stepPreset(int direction);
    void setupDefaultHotkeys();

    std::unique_ptr<KeyGrabber> grabber_;
    MappingTarget* manager_ = nullptr;
    QList<HotkeyMapping> hotkeyMappings_;
};

} // namespace tessaroy::control
