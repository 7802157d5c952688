// The preview or the program monitor: the bus's composited picture (its source with its layers, as
// the bus compositor makes it for every output) in a `MonitorVideoView`, the layers' handles over the
// picture area (`LayersInteractiveOverlay`), a caption over it while the
// bus has nothing to show ("No Preview", "Program Output", "Waiting for camera..."), why the bus media
// or the program camera loop stopped (readable over the picture until the error clears),
// the number of effects in the bus chain in the bottom-right corner, effect drops that join the end of
// the bus chain (with "Drop Effect Here" while a drag hovers), a dropped virtual camera put on the bus,
// and a context menu with "Clear Effects"
// and "View Effects". The captions and the badge follow structural changes only: announcements are
// coalesced into one check per event-loop turn that touches the widgets only when something changed.
//
// Owned by its parent widget; the production manager must outlive it. Main thread only.
#pragma once

#include "Production/CompositedFrameMailbox.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Monitor/BusEffectTarget.h"
#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/Monitor/EffectCountBadge.h"
#include "Views/Monitor/EffectDropHighlight.h"
#include "Views/Monitor/LayersInteractiveOverlay.h"
#include "Views/Monitor/MonitorPlaceholder.h"
#include "Views/Monitor/MonitorVideoView.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace tessaroy::views {

class BusMonitorView : public QWidget {
    Q_OBJECT

public:
    static inline const QString noPreviewText = QStringLiteral("No Preview");
    static inline const QString programOutputText = QStringLiteral("Program Output");
    static inline const QString waitingForCameraText = QStringLiteral("Waiting for camera...");
    static inline const QString cameraPreviewName = QStringLiteral("Camera Preview");

    BusMonitorView(production::UnifiedProductionManager& production, bool isPreview,
        QWidget* parent = nullptr, video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());
    ~BusMonitorView() override;

    bool isPreview() const { return isPreview_; }
    MonitorVideoView& videoView() const { return *video_; }
    LayersInteractiveOverlay& layersOverlay() const { return *overlay_; }
    // The caption shown over the picture, if any.
    std::optional<QString> caption() const;
    MonitorPlaceholder& captionView() const { return *caption_; }
    const EffectCountBadge& badge() const { return *badge_; }
    const EffectDropHighlight& dropHighlight() const { return *dropHighlight_; }
    // How each caption is drawn: "No Preview" below its symbol in grey, the others as text alone.
    static MonitorPlaceholder::Content placeholderContent(const QString& caption);
    // The bus's media or program camera error shown over the picture, if any.
    std::optional<QString> shownMediaError() const;
    int effectCount() const { return effects_.effectCount(); }
    // The first effect item of a drop joins the end of the bus chain; false when there is none.
    bool dropEffects(const QMimeData& data);
    // A dragged virtual camera of this production's stage goes on this bus; false when the data
    // names none.
    bool dropVirtualCamera(const QMimeData& data);
    // The context menu's actions, empty while the bus chain holds no effect.
    QList<QAction*> contextActions() const { return effects_.contextActions(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    production::PreviewProgramManager& switcher() const;
    std::optional<QString> wantedCaption() const;
    std::optional<QString> wantedError() const;
    // What the picture is to assistive tools: the camera's still, or the bus's still image.
    QString wantedPictureName() const;
    void observeSource();
    void refresh();
    void layoutOverlays();
    void placeMediaError();
    void setDropHighlighted(bool highlighted);

    production::UnifiedProductionManager& production_;
    const bool isPreview_;
    std::shared_ptr<production::CompositedFrameMailbox> frames_;
    MonitorVideoView* video_ = nullptr;
    LayersInteractiveOverlay* overlay_ = nullptr;
    MonitorPlaceholder* caption_ = nullptr;
    QLabel* mediaError_ = nullptr;
    EffectCountBadge* badge_ = nullptr;
    EffectDropHighlight* dropHighlight_ = nullptr;
    BusEffectTarget effects_;
    CoalescedRefresh refreshSoon_;
    platform::SubscriptionBag subscriptions_;
    platform::SubscriptionBag sourceSubscriptions_;
};

} // namespace tessaroy::views
