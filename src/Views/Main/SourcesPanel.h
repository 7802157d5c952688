// The left pane of the live layout: the tabs "Cameras", "Media", "Virtual" and "Effects" over the
// list of the selected tab. The selection is the window's `selectedTab`, so a change made
// elsewhere moves the highlight too; switching builds the new tab's view afresh. A value outside
// 0 to 3 shows the cameras with no tab highlighted.
// Owned by the live layout; main thread only; the window state and managers outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Main/MainWindowFactory.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace tessaroy::views {

class MainWindowState;

class SourcesPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QStringList tabNames {QStringLiteral("Cameras"), QStringLiteral("Media"),
        QStringLiteral("Virtual"), QStringLiteral("Effects")};

    SourcesPanel(MainWindowState& state, production::UnifiedProductionManager& production,
        production::LayerStackManager& layers, MainWindowFactory factory, QWidget* parent = nullptr);

    QPushButton* tabButton(int index) const { return m_tabs.value(index); }
    QWidget* currentTabView() const { return m_current; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showTab(int index);

    MainWindowState& m_state;
    production::UnifiedProductionManager& m_production;
    production::LayerStackManager& m_layers;
    MainWindowFactory m_factory;
    QList<QPushButton*> m_tabs;
    QVBoxLayout* m_content;
    QPointer<QWidget> m_current;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
