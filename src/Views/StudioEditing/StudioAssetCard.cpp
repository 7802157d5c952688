/*
 * Follows the pointer over a card and turns a left press that travels far enough into a copy drag.
 * The hover and dragging flags live here, and each change of them calls lookChanged(), through
 * which a subclass can redraw in its own way. A drag runs in the order look, dragStarted(), pulse
 * timer, drag loop, dragEnded().
 */
#include "Views/StudioEditing/StudioAssetCard.h"

#include "Studio/StudioAssets.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace tessaroy::views {

StudioAssetCard::StudioAssetCard(const studio::StudioAsset& asset, platform::Scheduler& scheduler,
    std::chrono::milliseconds dragPulse, QWidget* parent)
    : QAbstractButton(parent)
    , m_asset(asset)
    , m_scheduler(scheduler)
    , m_dragPulse(dragPulse)
{
    setAccessibleName(asset.assetName());
    setToolTip(asset.assetName());
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_Hover);
}

StudioAssetCard::~StudioAssetCard() = default;

QString StudioAssetCard::dragText(const studio::StudioAsset& asset)
{
    return asset.assetID().toString(QUuid::WithoutBraces).toUpper();
}

QMimeData* StudioAssetCard::makeDragData() const
{
    auto* data = new QMimeData;
    data->setText(dragText(m_asset));
    return data;
}

// The look and its timer are set up before the drag because exec() returns only when the drag is
// over. The pulse can therefore end while the drag is still going on.
void StudioAssetCard::beginDrag(bool run)
{
    m_dragging = true;
    lookChanged();
    dragStarted();
    m_dragReset = m_scheduler.scheduleOnce(m_dragPulse, [this] {
        m_dragging = false;
        lookChanged();
    });
    if (!run)
        return;
    // The card can be deleted while exec() handles events. The guarded pointer is then null, and
    // no member may be touched after that.
    const QPointer<StudioAssetCard> card = this;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(makeDragData());
    drag->setPixmap(dragPixmap());
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    if (card)
        dragEnded(action);
}

void StudioAssetCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    lookChanged();
    QAbstractButton::enterEvent(event);
}

void StudioAssetCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    lookChanged();
    QAbstractButton::leaveEvent(event);
}

void StudioAssetCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void StudioAssetCard::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both directions: with a start distance of 10, moving 6 across and
    // 4 down is enough.
    if (event->buttons().testFlag(Qt::LeftButton)
        && (event->position().toPoint() - m_pressPosition).manhattanLength()
            >= QApplication::startDragDistance()) {
        // Lifting the button first keeps the later release from counting as a click. The base
        // handler is skipped as well, since it could press the button again while the pointer is
        // over it.
        setDown(false);
        beginDrag();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

} // namespace tessaroy::views
