// Floats the finalisation card over its host's other children, 16 in from the host's bottom-trailing
// corner, exactly while the recording service is finalising and the card has not been closed; the host's
// layout keeps no room for it, so it may cover what lies in that corner while it shows. It rebuilds the
// card on every change of the service's finalisation values. The card slides in from the trailing edge
// while it fades in, and out the same way, over 0.2 s; a card that comes while the last one still slides
// away takes its place at once. Its close button clears the service's `showFinalizationHUD`. Owned by the
// host (its parent); the service must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"
#include "Views/Controls/CurveAnimation.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tessaroy::views {

class FinalizationHUDView;

class FinalizationHUDOverlay : public QObject {
    Q_OBJECT
public:
    static constexpr int margin = 16;
    static constexpr AnimationCurve transition {AnimationCurve::Kind::easeInOut, 0.2};

    // `animationsAllowed` tells whether the window lets the card slide now; without one it may.
    FinalizationHUDOverlay(QWidget* host, production::RecordingServiceInterface& recordingService,
        CurveAnimation::Allowed animationsAllowed = {});

    // The card on screen, or null (also while a closed card slides away).
    FinalizationHUDView* card() const;
    // Where the card comes to rest in its host.
    QRect restingGeometry() const;
    bool isSliding() const { return m_presence->isRunning(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void place();
    QRect restingGeometryOf(const QWidget& card) const;

    QWidget* m_host;
    production::RecordingServiceInterface& m_service;
    QPointer<FinalizationHUDView> m_card;
    QPointer<FinalizationHUDView> m_leaving;
    CurveAnimation* m_presence;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
