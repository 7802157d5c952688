/*
 * Mirrors the toast binding as one current banner on the host widget. A change reaches follow,
 * which retires the old banner, builds the new one and schedules its clearing. The banner's close
 * action and the timer both end in clear, which empties the binding and so leads back into follow.
 */
#include "Views/Shell/ToastModifier.h"

#include "Views/Controls/TransitionEffect.h"
#include "Views/Controls/ViewMotion.h"
#include "Views/Shell/ToastView.h"

#include <QEvent>
#include <QWidget>

#include <chrono>

namespace tessaroy::views {

ToastModifier::ToastModifier(QWidget* host, Binding& toast, platform::Scheduler& scheduler)
    : QObject(host)
    , m_host(host)
    , m_toast(toast)
    , m_scheduler(scheduler)
{
    m_host->installEventFilter(this);
    m_subscription = m_toast.didChange.connect(this, [this](const auto& value) { follow(value); });
    follow(m_toast.get());
}

ToastModifier::~ToastModifier() = default;

void ToastModifier::follow(const std::optional<ToastNotification>& toast)
{
    // A value with the id already on show keeps its banner and its running timer, even if its
    // other fields differ.
    if (m_banner && toast && m_banner->toast().id == toast->id)
        return;
    const bool replacing = m_banner && toast;
    if (m_banner) {
        if (replacing) {
            // Later, not now: the change may come from the banner's own close button.
            m_banner->hide();
            m_banner->deleteLater();
        } else {
            leave(m_banner);
        }
        m_banner = nullptr;
    }
    // Drops the entries that are no longer active, so the map doesn't grow with each toast.
    std::erase_if(m_clearings, [](const auto& entry) { return !entry.second.isActive(); });
    if (!toast)
        return;
    const QUuid id = toast->id;
    m_banner = new ToastView(
        *toast, [this, id] { clear(id); }, m_host);
    place();
    m_banner->show();
    m_banner->raise();
    enter(m_banner, !replacing);
    // A negative duration counts as 0; 2.5 seconds become 2,500,000,000 nanoseconds.
    const auto delay = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(std::max(0.0, toast->durationSeconds)));
    m_clearings[id] = m_scheduler.scheduleOnce(delay, [this, id] { clear(id); });
}

void ToastModifier::clear(QUuid id)
{
    // A clearing removes only its own notification; a newer one keeps its time.
    if (m_toast.get() && m_toast.get()->id == id)
        m_toast = std::nullopt;
}

// A replacement starts at progress 1 and appears in place; a banner with none before it runs from
// 0 to 1.
void ToastModifier::enter(ToastView* banner, bool moving)
{
    auto* effect = new TransitionEffect(TransitionEffect::Kind::fromTopEdge, moving ? 0 : 1, banner);
    banner->setGraphicsEffect(effect);
    if (moving)
        ViewMotion::animate(effect, "progress", 1.0, motion);
}

void ToastModifier::leave(ToastView* banner)
{
    // It takes no more clicks on its way out; it goes on a later turn, since the change may come
    // from its own close button.
    banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The banner is the host's child and may be destroyed with it before the animation ends; the
    // guarded pointer is null by then.
    const QPointer<ToastView> leaving = banner;
    const auto gone = [leaving] {
        if (leaving) {
            leaving->hide();
            leaving->deleteLater();
        }
    };
    // The cast relies on enter having given the banner a TransitionEffect.
    ViewMotion::animate(
        static_cast<TransitionEffect*>(banner->graphicsEffect()), "progress", 0.0, motion, gone);
}

void ToastModifier::place()
{
    if (!m_banner)
        return;
    const int width = std::clamp(m_host->width(), ToastView::minimumWidth, ToastView::maximumWidth);
    // heightForWidth is -1 for a widget whose height doesn't depend on its width; the size hint
    // serves then.
    const int height = m_banner->heightForWidth(width) > 0 ? m_banner->heightForWidth(width)
                                                           : m_banner->sizeHint().height();
    m_banner->setGeometry((m_host->width() - width) / 2, topSpacing, width, height);
}

bool ToastModifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    // The resize is only observed, not consumed, so the host still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace tessaroy::views
