/*
 * Turns the service's observed values into one visible card, which is replaced whole instead of
 * updated. A change queues rebuild(), which reads the values as they then stand and either makes a
 * new card in m_card or moves the old one to m_leaving and starts its way out. m_presence runs
 * between 0 and 1, and place() derives position and opacity from it for whichever card exists.
 * Host events reach place() too, through eventFilter(), so a card replaced in mid-slide carries on
 * from the same spot.
 */
#include "Views/Main/FinalizationHUDOverlay.h"

#include "Platform/Runtime/MainThread.h"
#include "Views/Main/FinalizationHUDView.h"

#include <QEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace tessaroy::views {

FinalizationHUDOverlay::FinalizationHUDOverlay(QWidget* host,
    production::RecordingServiceInterface& recordingService, CurveAnimation::Allowed animationsAllowed)
    : QObject(host)
    , m_host(host)
    , m_service(recordingService)
    , m_presence(new CurveAnimation(
          transition, [this](double) { place(); }, this))
{
    m_presence->setAllowed(std::move(animationsAllowed));
    host->installEventFilter(this);
    // In a later turn: the service changes several values in a row, and the card follows the last.
    const auto later = [this](const auto&) { platform::MainThread::post(this, [this] { rebuild(); }); };
    m_subscriptions += m_service.isFinalizing.didChange.connect(this, later);
    m_subscriptions += m_service.showFinalizationHUD.didChange.connect(this, later);
    m_subscriptions += m_service.finalizeProgress.didChange.connect(this, later);
    m_subscriptions += m_service.finalizeStatusText.didChange.connect(this, later);
    m_subscriptions += m_service.outputURL.didChange.connect(this, later);
    m_subscriptions += m_service.completedFileSize.didChange.connect(this, later);
    rebuild();
}

FinalizationHUDView* FinalizationHUDOverlay::card() const
{
    return m_card;
}

void FinalizationHUDOverlay::rebuild()
{
    if (!m_service.isFinalizing || !m_service.showFinalizationHUD) {
        if (!m_card)
            return;
        delete m_leaving;
        // With m_card null, card() reports no card while place() keeps moving the old one through
        // m_leaving.
        m_leaving = m_card;
        m_card = nullptr;
        // QPointer clears itself when its widget dies, so this delete does nothing if a new card
        // has already removed the old one.
        m_presence->runTo(0.0, [this] { delete m_leaving; });
        return;
    }
    delete m_leaving;
    // Read before m_card is replaced: a mere refresh must not start the slide again.
    const bool entering = !m_card;
    if (m_card) {
        // Hidden at once: the deletion waits for the event loop.
        m_card->hide();
        m_card->deleteLater();
    }
    std::optional<QString> filename;
    if (const auto& url = m_service.outputURL.get())
        filename = QFileInfo(url->path()).fileName();
    production::RecordingServiceInterface* service = &m_service;
    m_card = new FinalizationHUDView(
        m_service.finalizeProgress, m_service.finalizeStatusText, filename,
        [service] { service->showFinalizationHUD = false; }, m_service, m_host);
    m_card->setGraphicsEffect(new QGraphicsOpacityEffect(m_card));
    place();
    m_card->show();
    if (entering)
        m_presence->runTo(1.0);
}

QRect FinalizationHUDOverlay::restingGeometry() const
{
    return m_card ? restingGeometryOf(*m_card) : QRect();
}

QRect FinalizationHUDOverlay::restingGeometryOf(const QWidget& card) const
{
    const QSize size = card.sizeHint().boundedTo(QSize(360, m_host->height()));
    // Never below the card's own minimum: a host 800 wide gives 360, while one 300 wide would give
    // 268 and gets the card's 280 instead.
    const int width = std::max(std::min(360, m_host->width() - 2 * margin), card.minimumWidth());
    return QRect(
        m_host->width() - margin - width, m_host->height() - margin - size.height(), width, size.height());
}

void FinalizationHUDOverlay::place()
{
    FinalizationHUDView* card = m_card ? m_card.data() : m_leaving.data();
    if (!card)
        return;
    // Out of sight past the trailing edge at 0, at rest at 1, fading with it.
    const double presence = m_presence->value();
    QRect geometry = restingGeometryOf(*card);
    // For a card 360 wide the shift is 376 at presence 0, which puts its left edge on the host's
    // right edge, and 188 at 0.5.
    geometry.translate(int((1.0 - presence) * (geometry.width() + margin)), 0);
    card->setGeometry(geometry);
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect()))
        fade->setOpacity(std::clamp(presence, 0.0, 1.0));
    card->raise();
}

bool FinalizationHUDOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // A child the host takes later would otherwise stack above the card.
    if (watched == m_host
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
            || event->type() == QEvent::ChildAdded))
        place();
    // The base class returns false, so the host still handles the event itself.
    return QObject::eventFilter(watched, event);
}

} // namespace tessaroy::views
