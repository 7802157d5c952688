#include "Views/Director/Overlay/DirectorMonitorOverlay.h"

#include "Director/AIEngineerState.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/QueuedPost.h"
#include "Views/Director/Overlay/AIEngineerCompositeOverlay.h"
#include "Views/Director/Overlay/RuleOfThirdsGrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include <atomic>

namespace tessaroy::views {

// On the display clock's thread: a tick after a change queues one repaint, and no more until it ran.
class DirectorMonitorOverlay::TickClient final
    : public video::DisplayLinkClient,
      public std::enable_shared_from_this<DirectorMonitorOverlay::TickClient> {
public:
    explicit TickClient(DirectorMonitorOverlay* overlay)
        : overlay_(overlay)
    {
    }

    void markChanged() { changed_.store(true); }

    void displayTick(std::uint64_t) override
    {
        if (!changed_.exchange(false) || repaintQueued_.exchange(true))
            return;
        // The posted work keeps the client alive; the overlay may be gone by the time it runs.
        platform::postQueued(
            QCoreApplication::instance(), [this, self = shared_from_this(), overlay = overlay_]() {
                repaintQueued_.store(false);
                if (overlay)
                    overlay->update();
            });
    }

private:
    // Read only on the main thread, inside the posted work.
    const QPointer<DirectorMonitorOverlay> overlay_;
    std::atomic<bool> changed_ {true};
    std::atomic<bool> repaintQueued_ {false};
};

DirectorMonitorOverlay::DirectorMonitorOverlay(QWidget* monitor, std::function<QRect()> pictureArea,
    video::DisplayLinkHub& displayLink, SourcePictureArea sourcePicture, ShownFrameHostTime shownFrame)
    : QWidget(monitor)
    , pictureArea_(std::move(pictureArea))
    , sourcePicture_(std::move(sourcePicture))
    , shownFrame_(std::move(shownFrame))
    , displayLink_(displayLink)
    , ticks_(std::make_shared<TickClient>(this))
{
    setObjectName(QStringLiteral("directorMonitorOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    monitor->installEventFilter(this);
    hide();
}

DirectorMonitorOverlay::~DirectorMonitorOverlay()
{
    setOn(false);
}

void DirectorMonitorOverlay::setState(director::AIEngineerState* state)
{
    stateSubscriptions_.clear();
    state_ = state;
    if (state_) {
        // The state announces before it stores; the repaint comes a tick later and reads the new values.
        stateSubscriptions_ += state_->objectWillChange.connect(this, [this] { markChanged(); });
    }
    markChanged();
}

void DirectorMonitorOverlay::setSourceID(QString sourceID)
{
    sourceID_ = std::move(sourceID);
    markChanged();
}

void DirectorMonitorOverlay::setOn(bool on)
{
    if (on == !tickRegistration_.isNull())
        return;
    if (on) {
        followMonitor();
        show();
        markChanged();
        tickRegistration_ = displayLink_.registerClient(ticks_);
    } else {
        displayLink_.unregisterClient(tickRegistration_);
        tickRegistration_ = QUuid();
        hide();
    }
}

void DirectorMonitorOverlay::markChanged()
{
    ticks_->markChanged();
}

void DirectorMonitorOverlay::followMonitor()
{
    setGeometry(pictureArea_());
    raise();
    markChanged();
}

bool DirectorMonitorOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The monitor lays its own overlays out and raises them after this filter has run, so the
    // overlay follows a turn later and ends on top.
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        && !layoutQueued_) {
        layoutQueued_ = true;
        platform::MainThread::post(this, [this] {
            layoutQueued_ = false;
            followMonitor();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void DirectorMonitorOverlay::paintContent(QPainter& painter, QSizeF size) const
{
    RuleOfThirdsGrid().paint(painter, size);
    if (!state_)
        return;
    const QRectF source = sourcePicture_ ? sourcePicture_(size) : QRectF({}, size);
    painter.save();
    painter.translate(source.topLeft());
    AIEngineerCompositeOverlay(
        *state_, sourceID_, true, true, true, true, shownFrame_ ? shownFrame_() : std::nullopt)
        .paint(painter, source.size());
    painter.restore();
}

void DirectorMonitorOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintContent(painter, size());
}

} // namespace tessaroy::views
