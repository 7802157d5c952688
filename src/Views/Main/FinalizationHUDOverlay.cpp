#include "Views/Main/FinalizationHUDOverlay.h"

#include "Platform/Runtime/MainThread.h"
#include "Views/Main/FinalizationHUDView.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace tessaroy::views {

FinalizationHUDOverlay::FinalizationHUDOverlay(QWidget* host, production::RecordingServiceInterface& recordingService)
    : QObject(host)
    , m_host(host)
    , m_service(recordingService)
{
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
    if (m_card) {
        // Hidden at once: the deletion waits for the event loop.
        m_card->hide();
        m_card->deleteLater();
    }
    m_card = nullptr;
    if (!m_service.isFinalizing || !m_service.showFinalizationHUD)
        return;
    std::optional<QString> filename;
    if (const auto& url = m_service.outputURL.get())
        filename = QFileInfo(url->path()).fileName();
    production::RecordingServiceInterface* service = &m_service;
    m_card = new FinalizationHUDView(m_service.finalizeProgress, m_service.finalizeStatusText, filename,
        [service] { service->showFinalizationHUD = false; }, m_service, m_host);
    m_card->show();
    place();
}

void FinalizationHUDOverlay::place()
{
    if (!m_card)
        return;
    const QSize size = m_card->sizeHint().boundedTo(QSize(360, m_host->height()));
    const int width = std::max(std::min(360, m_host->width() - 2 * margin), m_card->minimumWidth());
    m_card->setGeometry(m_host->width() - margin - width, m_host->height() - margin - size.height(), width, size.height());
    m_card->raise();
}

bool FinalizationHUDOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace tessaroy::views
