// A compact, self-contained switcher panel built from the production alone: TAKE and AUTO (a 2 s
// transition), the preview monitor and the crossfader while studio mode is on, the program monitor, a
// strip of source buttons for the live camera feeds (each a menu of "Load to Preview" and "Load to
// Program"), a media-library note and a transport row under each bus that holds a media file. Every
// control is one call on the switcher; the pane keeps no state and follows the switcher's and the feed
// list's announcements, coalesced into one refresh per turn.
//
// Owned by its host; the production and the scheduler must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Time/Scheduler.h"
#include "Production/ContentSource.h"
#include "Video/DisplayLinkHub.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QUuid>
#include <QWidget>

#include <vector>

namespace tessaroy::production {
class UnifiedProductionManager;
class PreviewProgramManager;
} // namespace tessaroy::production

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace tessaroy::views {

class VJMediaPlaybackControls;

class VJPreviewProgramPane : public QWidget {
    Q_OBJECT
public:
    VJPreviewProgramPane(production::UnifiedProductionManager& productionManager,
        platform::Scheduler& scheduler, QWidget* parent = nullptr,
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared());

    // The integer part of value × 100, then "%" (0.29 reads "28%").
    static QString crossfadePercent(double value);

    QPushButton& takeButton() const { return *take_; }
    QPushButton& autoButton() const { return *auto_; }
    QSlider& crossfader() const { return *crossfader_; }
    QWidget& previewBlock() const { return *previewBlock_; }
    QWidget& crossfadeBlock() const { return *crossfadeBlock_; }
    QString previewLabel() const { return previewName_->text(); }
    QString programLabel() const { return programName_->text(); }
    QString crossfadeReadout() const { return crossfadeReadout_->text(); }
    // The source buttons of the camera strip, in feed order.
    QList<QToolButton*> sourceButtons() const { return buttonsOf(cameraRow_); }
    // The source buttons of the virtual-camera strip, in the stage's camera order.
    QList<QToolButton*> virtualCameraButtons() const { return buttonsOf(virtualCameraRow_); }
    VJMediaPlaybackControls* previewTransport() const { return previewTransport_; }
    VJMediaPlaybackControls* programTransport() const { return programTransport_; }

private:
    production::PreviewProgramManager& switcher() const;
    QWidget* busBlock(bool isPreview, QLabel*& name);
    QToolButton* sourceButton(
        const production::ContentSource& source, const QString& label, const char* icon);
    void rebuildCameraStrip();
    // Only when the stage's cameras changed: a button is not pulled from under the pointer.
    void rebuildVirtualCameraStrip();
    static QWidget* sourceStrip(QHBoxLayout* row);
    static QList<QToolButton*> buttonsOf(const QHBoxLayout* row);
    void refresh();
    void placeTransport(VJMediaPlaybackControls*& transport, bool isPreview, int index);

    production::UnifiedProductionManager& productionManager_;
    platform::Scheduler& scheduler_;
    video::DisplayLinkHub& displayLink_;
    QVBoxLayout* column_;
    QPushButton* take_;
    QPushButton* auto_;
    QWidget* previewBlock_;
    QLabel* previewName_ = nullptr;
    QLabel* programName_ = nullptr;
    QWidget* crossfadeBlock_;
    QLabel* crossfadeReadout_;
    QSlider* crossfader_;
    QWidget* cameraStrip_ = nullptr;
    QHBoxLayout* cameraRow_;
    QWidget* virtualCameraStrip_ = nullptr;
    QHBoxLayout* virtualCameraRow_;
    std::vector<QUuid> shownVirtualCameras_;
    VJMediaPlaybackControls* previewTransport_ = nullptr;
    VJMediaPlaybackControls* programTransport_ = nullptr;
    CoalescedRefresh refreshSoon_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
