/*
 * Wires up and paints a button whose visible content is a child card, adding only its own hover,
 * press and focus marks. A click starts activate, a coroutine that hands the feed to the routing
 * code and needs the production manager to be alive at that moment. Each refresh signal of the
 * card renames the button for screen readers. The size hints come from the layout around the card,
 * so size and accessible name both follow what the card holds.
 */
#include "Views/Monitor/LiveCameraFeedButton.h"

#include "Views/Monitor/CameraDeviceButton.h"
#include "Views/Monitor/PTZControlDialog.h"
#include "Views/Switcher/CameraFeedItem.h"
#include "Views/Switcher/CameraSourceRouting.h"

#include "Devices/CameraFeed.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Style/TahoeDesign.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tessaroy::views {

// card_ is built from the member feed_, because the parameter is empty once moved from. This
// relies on feed_ being declared before card_.
LiveCameraFeedButton::LiveCameraFeedButton(std::shared_ptr<devices::CameraFeed> feed,
    production::UnifiedProductionManager& productionManager, QWidget* parent)
    : QToolButton(parent)
    , feed_(std::move(feed))
    , productionManager_(&productionManager)
    , card_(new CameraFeedItem(feed_, this))
{
    setObjectName(QStringLiteral("liveCameraFeedButton"));
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The card's name takes the button's text colour: light on the panel's dark surface.
    QPalette light = palette();
    light.setColor(QPalette::ButtonText, TahoeDesign::Colors::primaryText);
    setPalette(light);
    // The whole card is the click target.
    card_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    connect(card_, &CameraFeedItem::refreshed, this, [this] { nameForAccessibility(); });
    connect(this, &QToolButton::clicked, this, [this] { QCoro::connect(activate(), this, [] {}); });
    PTZControlDialog::addMenuItem(*this, productionManager,
        QString::fromStdString(feed_->deviceInfo.deviceID),
        QString::fromStdString(feed_->device().displayName));
    nameForAccessibility();
}

void LiveCameraFeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown())
        painter.fillRect(rect(), CameraDeviceButton::hoverFill(isDown()));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // The half-unit inset centres the one-wide pen on the outermost pixels, so the ring is not
        // cut off at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

QString LiveCameraFeedButton::frameCountText(long long frames)
{
    return QString::number(frames) + QStringLiteral(" frames");
}

QSize LiveCameraFeedButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize LiveCameraFeedButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void LiveCameraFeedButton::nameForAccessibility()
{
    // What the card shows, as the button has no text of its own.
    setAccessibleName(card_->nameText() + QLatin1Char(' ') + card_->frameCountText());
}

QCoro::Task<void> LiveCameraFeedButton::activate()
{
    // The QPointer turns null when the manager is destroyed, and a click after that does nothing.
    if (productionManager_)
        co_await CameraSourceRouting::load(*productionManager_, feed_);
}

} // namespace tessaroy::views
