#include "Views/OutputMapping/ScrubbableValueField.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

ScrubbableValueField::ScrubbableValueField(const QString& caption, double minimum, double maximum,
    const QString& suffix, QColor accent, Actions actions, QWidget* parent)
    : QWidget(parent)
    , caption_(new QLabel(caption, this))
    , spin_(new QDoubleSpinBox(this))
    , minimum_(minimum)
    , maximum_(maximum)
    , accent_(accent)
    , actions_(std::move(actions))
{
    setObjectName(QStringLiteral("scrubField") + caption);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    caption_->setObjectName(QStringLiteral("scrubCaption"));
    caption_->setCursor(Qt::SizeHorCursor);
    caption_->setToolTip(tr("Drag sideways to change; hold Shift for fine steps"));
    caption_->installEventFilter(this);
    spin_->setObjectName(QStringLiteral("field") + caption);
    spin_->setAccessibleName(caption);
    spin_->setDecimals(0);
    spin_->setRange(minimum, maximum);
    spin_->setSuffix(suffix);
    spin_->setKeyboardTracking(false);
    connect(spin_, &QDoubleSpinBox::editingFinished, this, [this] { hand(spin_->value()); });
    row->addWidget(caption_);
    row->addWidget(spin_, 1);
}

void ScrubbableValueField::setValue(double value)
{
    if (scrubbing_ || (spin_->hasFocus() && spin_->value() != std::round(value)))
        return;
    const QSignalBlocker quiet(spin_);
    spin_->setValue(std::isfinite(value) ? value : 0);
}

double ScrubbableValueField::value() const
{
    return spin_->value();
}

void ScrubbableValueField::setActive(bool active)
{
    caption_->setStyleSheet(active ? QStringLiteral("color: %1;").arg(accent_.name()) : QString());
}

void ScrubbableValueField::hand(double value)
{
    // A NaN takes the upper bound, as std::min and std::max leave it.
    const double clamped = std::max(minimum_, std::min(maximum_, value));
    if (actions_.valueChanged)
        actions_.valueChanged(clamped);
}

bool ScrubbableValueField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != caption_)
        return QWidget::eventFilter(watched, event);
    // Only the mouse cases may take the event for a mouse event.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        scrubbing_ = true;
        dragStartX_ = mouse->position().x();
        dragStartValue_ = spin_->value();
        if (actions_.scrubStarted)
            actions_.scrubStarted();
        return true;
    }
    case QEvent::MouseMove:
        if (!scrubbing_)
            break;
        {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const double factor = mouse->modifiers().testFlag(Qt::ShiftModifier) ? precisionFactor : 1.0;
            const double value = dragStartValue_ + (mouse->position().x() - dragStartX_) * factor;
            hand(value);
            const QSignalBlocker quiet(spin_);
            spin_->setValue(std::max(minimum_, std::min(maximum_, value)));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!scrubbing_)
            break;
        scrubbing_ = false;
        if (actions_.scrubEnded)
            actions_.scrubEnded();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessaroy::views
