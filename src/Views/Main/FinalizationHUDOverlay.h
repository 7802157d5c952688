// Places the finalisation card in the bottom-trailing corner of its host, 16 in from the edges,
// above everything else, exactly while the recording service is finalising and the card has not
// been closed; it rebuilds the card on every change of the service's finalisation values. Its
// close button clears the service's `showFinalizationHUD`.
// Owned by the host (its parent); the service must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/RecordingServiceInterface.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tessaroy::views {

class FinalizationHUDView;

class FinalizationHUDOverlay : public QObject {
    Q_OBJECT
public:
    static constexpr int margin = 16;

    FinalizationHUDOverlay(QWidget* host, production::RecordingServiceInterface& recordingService);

    // The card on screen, or null.
    FinalizationHUDView* card() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void place();

    QWidget* m_host;
    production::RecordingServiceInterface& m_service;
    QPointer<FinalizationHUDView> m_card;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
