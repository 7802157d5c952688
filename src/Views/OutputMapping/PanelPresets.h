// The panel's presets section: the selected preset's name on a drop-down list of every stored preset,
// which applies the chosen one at once, each not yet in the presets file marked so (the list draws only
// the names in view, so a store of any size opens it at once), the buttons that open the
// panel's save dialog and its preset manager, and what went wrong with the presets file. Keeps nothing; the
// manager must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QToolButton;

namespace tessaroy::views {

class PanelPresets final : public QWidget {
    Q_OBJECT
public:
    PanelPresets(output::OutputMappingManager& mappingManager, std::function<void()> saveCurrent,
        std::function<void()> managePresets, QWidget* parent = nullptr);

    QComboBox* presetMenu() const { return menu_; }
    QToolButton* saveButton() const { return save_; }
    QToolButton* manageButton() const { return manage_; }
    QLabel* fileNote() const { return fileNote_; }

private:
    void refresh();

    output::OutputMappingManager& mappingManager_;
    QToolButton* save_ = nullptr;
    QToolButton* manage_ = nullptr;
    QComboBox* menu_ = nullptr;
    QLabel* fileNote_ = nullptr;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
