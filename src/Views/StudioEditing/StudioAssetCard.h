// What the cards of the studio's asset panels share: a button for one catalog entry that lights
// up under the pointer and starts a drag carrying the entry's id as its 36-character upper-case
// UUID text (plain text), which the 3D viewports resolve within this run. The dragging look lasts
// a fixed pulse after the drag starts, timed on the given scheduler. Pressing the button (mouse,
// keyboard or assistive tools) is the card's add action; a subclass decides what a mouse click
// does. Main thread only; the catalog entry lives for the process, the scheduler outlives the card.
#pragma once

#include "Platform/Time/Scheduler.h"
#include "Platform/Time/TimerHandle.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QUuid>

#include <chrono>

class QMimeData;

namespace tessaroy::studio {
class StudioAsset;
}

namespace tessaroy::views {

class StudioAssetCard : public QAbstractButton {
    Q_OBJECT
public:
    StudioAssetCard(const studio::StudioAsset& asset, platform::Scheduler& scheduler,
        std::chrono::milliseconds dragPulse, QWidget* parent = nullptr);
    ~StudioAssetCard() override;

    static QString dragText(const studio::StudioAsset& asset);
    // The drag's payload; the caller owns it.
    QMimeData* makeDragData() const;
    // Starts what a drag starts (the look and its pulse), then the drag itself when `run`.
    void beginDrag(bool run = true);

    bool isHovered() const { return m_hovered; }
    bool isDragging() const { return m_dragging; }
    const studio::StudioAsset& asset() const { return m_asset; }

protected:
    virtual void dragStarted() { }
    // After a drag that `beginDrag` ran, with what the target did; not when the card went meanwhile.
    virtual void dragEnded(Qt::DropAction) { }
    virtual QPixmap dragPixmap() { return grab(); }
    virtual void lookChanged() { update(); }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const studio::StudioAsset& m_asset;
    platform::Scheduler& m_scheduler;
    std::chrono::milliseconds m_dragPulse;
    bool m_hovered = false;
    bool m_dragging = false;
    QPoint m_pressPosition;
    platform::TimerHandle m_dragReset;
};

} // namespace tessaroy::views
