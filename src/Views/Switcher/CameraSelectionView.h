// A page that lists the running camera feeds as live cards ("Active Camera Feeds" with their number,
// "No active camera feeds" without any) and offers "Refresh", which makes the camera feed manager look
// for cameras again and start a feed for each new one. It selects nothing itself. Rebuilt when the feed
// list changes. Owned by its host; the production must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Switcher/CameraFeedItem.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace tessaroy::production {
class UnifiedProductionManager;
}

namespace tessaroy::views {

class CameraSelectionView : public QWidget {
    Q_OBJECT
public:
    explicit CameraSelectionView(
        production::UnifiedProductionManager& productionManager, QWidget* parent = nullptr);

    QString feedCountText() const { return count_->text(); }
    bool showsNoFeedsNote() const { return !noFeeds_->isHidden(); }
    QList<CameraFeedItem*> cards() const;
    QPushButton& refreshButton() const { return *refresh_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The width the page's margins leave to the grid, and the columns of at least 150 that fit in it.
    int gridWidthOffered() const;
    static int columnsFor(int widthOffered);
    void sizeColumns();

    production::UnifiedProductionManager& productionManager_;
    QLabel* count_;
    QLabel* noFeeds_;
    QWidget* grid_;
    QGridLayout* gridLayout_;
    QPushButton* refresh_;
    int columns_ = 0;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
