// The panel's presets section: the selected preset's name on a menu of every stored preset, which
// applies the chosen one at once, each not yet in the presets file marked so, the buttons that open the
// panel's save dialog and its preset manager, and what went wrong with the presets file. Keeps nothing; the
// manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace tessaroy::views {

class PanelPresets final : public QWidget {
    Q_OBJECT
public:
    PanelPresets(output::OutputMappingManager& mappingManager, std::function<void()> saveCurrent,
        std::function<void()> managePresets, QWidget* parent = nullptr);

    QToolButton* presetMenuButton() const { return menuButton_; }
    QMenu* presetMenu() const { return menu_; }
    QToolButton* saveButton() const { return save_; }
    QToolButton* manageButton() const { return manage_; }
    QLabel* fileNote() const { return fileNote_; }

private:
    void refresh();

    output::OutputMappingManager& mappingManager_;
    QToolButton* save_ = nullptr;
    QToolButton* manage_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    QLabel* fileNote_ = nullptr;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
