// The small bus monitor of the compact switcher pane: the bus's source on black (a camera through
// `EfficientCameraView`, a media file through `MonitorVideoView` on the bus's texture supplier or, for a
// still image, the bus's picture fitted in, a virtual camera's symbol and name, or "No Preview" /
// "No Program"), the number of effects in the bus chain in its bottom-right corner, effect drops that
// join the end of the chain ("Drop Effect Here" while a drag hovers) and "Clear Effects" / "View Effects"
// in its context menu. The picture is rebuilt when the source changes, the badge on every switcher
// announcement, coalesced per turn.
//
// Owned by its parent widget; the switcher, the effect manager and the scheduler must outlive it. Main
// thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/Scheduler.h"
#include "Production/ContentSource.h"
#include "Video/DisplayLinkHub.h"
#include "Views/Monitor/BusEffectTarget.h"
#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/Monitor/EffectCountBadge.h"
#include "Views/Monitor/EffectDropHighlight.h"

#include <QLabel>
#include <QWidget>

namespace tessaroy::effects {
class EffectManager;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class VJPreviewMonitor : public QWidget {
    Q_OBJECT
public:
    VJPreviewMonitor(production::PreviewProgramManager& previewProgramManager,
        effects::EffectManager& effectManager, bool isPreview, platform::Scheduler& scheduler,
        QWidget* parent = nullptr, video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());

    // The widget that shows the bus's source now.
    QWidget* picture() const { return picture_; }
    // The text under the symbol of a virtual or an empty bus; empty otherwise.
    QString placeholderText() const;
    int effectCount() const { return effects_.effectCount(); }
    bool dropEffects(const QMimeData& data);
    QList<QAction*> contextActions() const { return effects_.contextActions(); }
    bool isTargeted() const { return !dropHighlight_->isHidden(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const production::ContentSource& source() const;
    void rebuildPicture();
    QWidget* makePicture();
    void refreshBadge();
    void layoutLayers();

    production::PreviewProgramManager& previewProgramManager_;
    effects::EffectManager& effectManager_;
    const bool isPreview_;
    platform::Scheduler& scheduler_;
    video::DisplayLinkHub& displayLink_;
    BusEffectTarget effects_;
    QWidget* picture_ = nullptr;
    QString shownSourceID_;
    EffectDropHighlight* dropHighlight_;
    EffectCountBadge* badge_;
    CoalescedRefresh refreshSoon_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
