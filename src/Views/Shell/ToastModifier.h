// Shows a toast banner at the top centre of a host widget for a notification held elsewhere (a
// service's or a view's published optional), and clears it again: after the notification's
// duration, or when its close button is clicked. Each notification gets its own timer, and a
// timer clears only the notification it was started for, so a newer toast keeps its full time.
// The banner slides down from the top while it fades in, and leaves the same way; a notification
// that replaces a shown one takes its place without moving.
//
// Owned by the host widget (its parent); the published value must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Time/Scheduler.h"
#include "Views/Shell/ToastNotification.h"
#include "Views/Shell/ToastView.h"
#include "Views/Style/TahoeAnimations.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <map>
#include <optional>

class QWidget;

namespace tessaroy::views {

class ToastModifier : public QObject {
    Q_OBJECT
public:
    using Binding = platform::Published<std::optional<ToastNotification>>;
    static constexpr int topSpacing = 16;
    static constexpr AnimationCurve motion {AnimationCurve::Kind::spring, 0.3, 0.8};

    ToastModifier(QWidget* host, Binding& toast, platform::Scheduler& scheduler);
    ~ToastModifier() override;

    ToastView* banner() const { return m_banner; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const std::optional<ToastNotification>& toast);
    void clear(QUuid id);
    // The banner's way in and out; `moving` false: it is in place at once.
    static void enter(ToastView* banner, bool moving);
    static void leave(ToastView* banner);
    void place();

    QWidget* m_host;
    Binding& m_toast;
    platform::Scheduler& m_scheduler;
    platform::Subscription m_subscription;
    QPointer<ToastView> m_banner;
    std::map<QUuid, platform::TimerHandle> m_clearings;
};

} // namespace tessaroy::views
