// The automatic director's control panel: a header with "AI Video Engineer", whether it runs
// ("Active" or "Inactive"), what keeps a running director from cutting ("No people seen"…) and a
// switch that starts and stops it (with a switcher, the switcher's director switch, one state with
// the popover's), the overlay switch of the program
// monitor when there is one (the switches beside the titles, or under them when the panel is too
// narrow for both), a row of four tab buttons, and the selected tab's content in a scroll
// area (only that tab is built). Every change the state announces refreshes the header and the
// shown tab once, a turn later. Sources are shown by the names the operator knows them by, learnt
// from the director's cameras and the switcher's buses. It talks only to the view model it is given;
// the view model and the switcher must outlive it, and closing it leaves the director as it was.
// Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Director/Panel/AIEngineerPanelTab.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tessaroy::director {
class AIEngineerViewModel;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class DirectorOverlayToggle;
class DirectorSourceNames;

class AIEngineerPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumPanelWidth = 300;

    // Without `overlays` the panel offers no overlay switch; without `switcher` only cameras have names.
    explicit AIEngineerPanel(director::AIEngineerViewModel& viewModel,
        std::shared_ptr<DirectorOverlayToggle> overlays = nullptr,
        production::PreviewProgramManager* switcher = nullptr, QWidget* parent = nullptr);

    // A panel of its own window, "AI Video Engineer", at least 600 by 500, released when closed.
    static AIEngineerPanel* makeWindow(director::AIEngineerViewModel& viewModel,
        std::shared_ptr<DirectorOverlayToggle> overlays, production::PreviewProgramManager* switcher,
        QWidget* parent = nullptr);

    AIEngineerPanelTab selectedTab() const { return selectedTab_; }
    void selectTab(AIEngineerPanelTab tab);
    QWidget* tabContent() const { return content_; }
    QPushButton* tabButton(AIEngineerPanelTab tab) const { return tabButtons_.value(tab); }
    QCheckBox* runSwitch() const { return runSwitch_; }
    QCheckBox* overlaySwitch() const { return overlaySwitch_; }
    QString statusText() const;
    QString holdText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // With a switcher, only while the switcher feeds it too.
    bool isRunning() const;
    void refresh();
    void showTab();

    director::AIEngineerViewModel& viewModel_;
    DirectorSourceNames* names_;
    AIEngineerPanelTab selectedTab_ = AIEngineerPanelTab::overview;
    QBoxLayout* header_;
    QLabel* status_;
    QLabel* hold_;
    QCheckBox* runSwitch_;
    production::PreviewProgramManager* switcher_;
    std::shared_ptr<DirectorOverlayToggle> overlays_;
    QCheckBox* overlaySwitch_ = nullptr;
    QMap<AIEngineerPanelTab, QPushButton*> tabButtons_;
    QScrollArea* tabArea_;
    QWidget* content_ = nullptr;
    std::function<void()> refreshContent_;
    CoalescedRefresh refreshSoon_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
