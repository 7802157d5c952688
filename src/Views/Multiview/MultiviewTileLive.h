// A multiview tile that follows its camera's running thumbnail feed: it shows the feed's newest preview
// picture as the feed renews it (at most 15 times a second) and, while the feed has none yet or has
// stopped, a small turning spinner above the camera's name. Holds the feed while it exists (the
// multiview model owns it). Owned by its grid; main thread only.
#pragma once

#include "Views/Multiview/MultiviewTile.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <memory>

class QVariantAnimation;

namespace tessaroy::devices {
class CameraFeed;
}

namespace tessaroy::views {

class MultiviewTileLive final : public MultiviewTile {
    Q_OBJECT
public:
    MultiviewTileLive(MultiviewViewModel::Tile tile, std::shared_ptr<devices::CameraFeed> feed,
        bool isProgram, bool isPreview, QWidget* parent = nullptr);

    const std::shared_ptr<devices::CameraFeed>& feed() const { return feed_; }
    bool isSpinning() const;

protected:
    void paintPlaceholderSymbol(QPainter& painter, const QRectF& symbolBox) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showFeedPicture();
    void runSpinner();

    std::shared_ptr<devices::CameraFeed> feed_;
    QVariantAnimation* spinner_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
