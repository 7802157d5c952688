// The small blue "Update" tag of the main window's toolbar, shown exactly while the update
// service publishes an update. Main thread only; the service must outlive it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Shell/AppUpdateService.h"

#include <QWidget>

namespace tessaroy::views {

class UpdateIndicatorBadge : public QWidget {
    Q_OBJECT
public:
    explicit UpdateIndicatorBadge(AppUpdateService& updateService, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
