// The director's overlays over a monitor's picture: a transparent child of the monitor that lets
// every mouse event through, covering the picture area the monitor reports, drawing the rule-of-
// thirds grid over it and the composite overlay of the source over the source's own picture there. It never
// touches the picture itself, so nothing of it is recorded or streamed. Changes of the state are only marked;
// the next display tick turns any number of them into one repaint, and the state is read when painting. Owned
// by its monitor; main thread only (the display tick only sets a flag).
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Video/DisplayLinkHub.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tessaroy::director {
class AIEngineerState;
}

namespace tessaroy::views {

class DirectorMonitorOverlay : public QWidget {
    Q_OBJECT
public:
    // Where the source's own picture lies within a monitor picture of the given size.
    using SourcePictureArea = std::function<QRectF(QSizeF)>;
    // The host time of the picture the monitor shows now, when known.
    using ShownFrameHostTime = std::function<std::optional<std::uint64_t>()>;

    // `pictureArea` gives the picture's rectangle in the monitor's coordinates; `sourcePicture`, where
    // the source's boxes and plates go within it (all of it when not given); `shownFrame`, which boxes
    // are true of the picture (all when not given).
    DirectorMonitorOverlay(QWidget* monitor, std::function<QRect()> pictureArea,
        video::DisplayLinkHub& displayLink = video::DisplayLinkHub::shared(),
        SourcePictureArea sourcePicture = {}, ShownFrameHostTime shownFrame = {});
    ~DirectorMonitorOverlay() override;

    // The state to read; null draws the grid alone. It must outlive the overlay or be replaced first.
    void setState(director::AIEngineerState* state);
    void setSourceID(QString sourceID);
    // Shown and following the display tick, or hidden and idle.
    void setOn(bool on);
    // Marks the overlay for the next display tick's repaint.
    void markChanged();
    // Paints what the overlay shows onto `painter`, over an area of `size`.
    void paintContent(QPainter& painter, QSizeF size) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class TickClient;
    void followMonitor();

    std::function<QRect()> pictureArea_;
    SourcePictureArea sourcePicture_;
    ShownFrameHostTime shownFrame_;
    video::DisplayLinkHub& displayLink_;
    std::shared_ptr<TickClient> ticks_;
    QUuid tickRegistration_;
    director::AIEngineerState* state_ = nullptr;
    QString sourceID_;
    platform::SubscriptionBag stateSubscriptions_;
    bool layoutQueued_ = false;
};

} // namespace tessaroy::views
