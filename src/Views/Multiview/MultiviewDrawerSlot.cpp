/*
 * Turns two observed values of the model, isOpen and isPoppedOut, into a sliding, fading drawer.
 * Both lead to followModel(), which compares what showsDrawer() wants with shown_ and starts a
 * slide when the two differ. A slide animates the slot's maximumHeight, so the layout around it
 * gives or takes the room, while fade() runs beside it.
 */
#include "Views/Multiview/MultiviewDrawerSlot.h"

#include "Views/Controls/ViewMotion.h"
#include "Views/Multiview/MultiviewDrawer.h"
#include "Views/Shell/MultiviewWindowController.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace tessaroy::views {

MultiviewDrawerSlot::MultiviewDrawerSlot(
    production::UnifiedProductionManager& productionManager, QWidget* parent)
    : QWidget(parent)
    , viewModel_(std::make_unique<MultiviewViewModel>(productionManager))
    , drawer_(new MultiviewDrawer(*viewModel_, productionManager))
{
    setObjectName(QStringLiteral("multiviewDrawerSlot"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout makes the drawer a child of the slot, so the slot's base class deletes it, after
    // viewModel_ has gone; the drawer's QPointer to the model is null by then.
    column->addWidget(drawer_, 0, Qt::AlignBottom);
    subscriptions_ += viewModel_->isOpen.didChange.connect(this, [this](bool open) {
        followModel();
        Q_EMIT openChanged(open);
    });
    subscriptions_ += viewModel_->isPoppedOut.didChange.connect(this, [this](bool) { followModel(); });
    hide();
}

MultiviewDrawerSlot::~MultiviewDrawerSlot()
{
    // Goes first, so that a change closePopOut() makes to the model can't start a slide in a slot
    // being destroyed.
    subscriptions_.clear();
    // The window's drawer works on this model, which goes now.
    MultiviewWindowController& window = MultiviewWindowController::shared();
    if (auto* popped = qobject_cast<MultiviewDrawer*>(window.drawer());
        popped && popped->viewModel() == viewModel_.get()) {
        viewModel_->closePopOut();
        delete popped;
    }
}

void MultiviewDrawerSlot::toggleOpen()
{
    QCoro::connect(viewModel_->toggleOpen(), this, [] {});
}

bool MultiviewDrawerSlot::showsDrawer() const
{
    return viewModel_->isOpen && !viewModel_->isPoppedOut;
}

void MultiviewDrawerSlot::followModel()
{
    const bool wanted = showsDrawer();
    // Opening while popped out leaves both false and moves nothing; popping out an open drawer
    // turns wanted false and slides it out.
    if (wanted == shown_)
        return;
    shown_ = wanted;
    if (wanted)
        slideIn();
    else
        slideOut();
}

void MultiviewDrawerSlot::slideIn()
{
    show();
    fade(0.0, 1.0);
    // The cap is lifted at the end so that the drawer can later grow past the height it slid in
    // to.
    ViewMotion::animate(this, "maximumHeight", 0, drawer_->sizeHint().height(), TahoeAnimations::panelSlide,
        [this] { setMaximumHeight(QWIDGETSIZE_MAX); });
}

void MultiviewDrawerSlot::slideOut()
{
    fade(1.0, 0.0);
    // Starts from the present height, so a half-open slot shrinks from where it stands.
    ViewMotion::animate(this, "maximumHeight", height(), 0, TahoeAnimations::panelSlide, [this] {
        hide();
        setMaximumHeight(QWIDGETSIZE_MAX);
    });
}

void MultiviewDrawerSlot::fade(double from, double to)
{
    // A fresh effect replaces one still fading, with its animation; it is let go once it has run, since
    // an effect makes every repaint of the live tiles go through a picture of the whole drawer.
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    const QPointer<QGraphicsOpacityEffect> faded = effect;
    ViewMotion::animate(effect, "opacity", from, to, TahoeAnimations::panelSlide, [this, faded] {
        QMetaObject::invokeMethod(
            this,
            [this, faded] {
                // Setting a null effect deletes the old one, so this waits in the event queue
                // until the animation's callback has returned. A newer fade's effect is left
                // alone.
                if (faded && graphicsEffect() == faded)
                    setGraphicsEffect(nullptr);
            },
            Qt::QueuedConnection);
    });
}

} // namespace tessaroy::views
