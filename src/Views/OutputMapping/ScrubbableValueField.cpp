/*
 * Feeds one number from two input paths that meet in hand(): mouse events on the label, caught by
 * an event filter, become a drag, and a double click swaps in a line edit whose text goes through
 * parse(). hand() clamps, stores, redraws and then tells the owner, while setValue() takes the
 * owner's number without clamping it or calling back. The flags dragging_ and editing_ decide
 * which events count, and dragging_ also shuts setValue() out until the button is released.
 */
#include "Views/OutputMapping/ScrubbableValueField.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Controls/CurveAnimation.h"
#include "Views/Controls/ScaledEffect.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <locale.h>

namespace tessaroy::views {

namespace {

constexpr int fieldWidth = 60;

QString wholeNumber(double value)
{
    return QString::asprintf("%.0f", value);
}

} // namespace

// An inverted range collapses onto its lower bound: 10 to 5 becomes 10 to 10. The effect is built
// on label_, so label_ has to stay declared before shrink_. The animation's amount maps 0 to scale
// 1, 0.5 to 0.975 and 1 to 0.95.
ScrubbableValueField::ScrubbableValueField(const QString& name, double minimum, double maximum,
    const QString& suffix, QColor accent, Actions actions, QWidget* parent)
    : QWidget(parent)
    , label_(new QLabel(this))
    , editor_(new QLineEdit(this))
    , shrink_(new ScaledEffect(label_))
    , shrinking_(new CurveAnimation(
          TahoeAnimations::buttonPress,
          [this](double amount) { shrink_->setScale(1 - (1 - draggedScale) * amount); }, this))
    , suffix_(suffix)
    , accent_(accent)
    , actions_(std::move(actions))
    , minimum_(minimum)
    , maximum_(std::max(minimum, maximum))
{
    setObjectName(QStringLiteral("scrubField") + name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    label_->setObjectName(QStringLiteral("scrubValue"));
    label_->setAccessibleName(name);
    label_->setToolTip(tr("Drag sideways to change, Shift for fine steps; double-click to type"));
    label_->setFont(platform::monospacedFont(platform::FontRole::caption));
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setMinimumWidth(fieldWidth + 16);
    label_->setCursor(Qt::PointingHandCursor);
    label_->installEventFilter(this);
    label_->setGraphicsEffect(shrink_);
    editor_->setObjectName(QStringLiteral("scrubEditor"));
    editor_->setAccessibleName(name);
    editor_->setFixedWidth(fieldWidth);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::returnPressed, this, [this] { endEditing(true); });
    row->addWidget(label_);
    row->addWidget(editor_);
    row->addStretch();
    showValue();
}

double ScrubbableValueField::labelScale() const
{
    return shrink_->scale();
}

// Ignored during a drag, where the number follows from the drag's start and the pointer. During an
// edit it is stored, but the text being typed stays as it is.
void ScrubbableValueField::setValue(double value)
{
    if (dragging_)
        return;
    value_ = value;
    showValue();
}

// The present value is not clamped again here; the new bounds apply from the next hand().
void ScrubbableValueField::setRange(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
}

void ScrubbableValueField::setActive(bool active)
{
    active_ = active;
    showValue();
}

std::optional<double> ScrubbableValueField::parse(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // strtod skips leading space, so that is refused here. Empty text must go too: its end would
    // equal its start and it would pass as 0. The cast keeps UTF-8 bytes above 127 from reaching
    // isspace as negative numbers.
    if (bytes.isEmpty() || std::isspace(static_cast<unsigned char>(bytes.front())))
        return std::nullopt;
    // Not the user's locale: a point is the decimal separator, as in the value shown.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    // The number must use up the whole text: "12.5" gives 12.5 and "1e2" gives 100, while "12px"
    // and "12,5" stop early and are refused.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

double ScrubbableValueField::clamped(double value) const
{
    // A NaN takes the upper bound, as std::min and std::max leave it.
    return std::max(minimum_, std::min(maximum_, value));
}

void ScrubbableValueField::hand(double value)
{
    // Stored and shown before the callback, so an owner that reads value() inside it finds the new
    // number.
    value_ = clamped(value);
    showValue();
    if (actions_.valueChanged)
        actions_.valueChanged(value_);
}

void ScrubbableValueField::beginEditing()
{
    // The field starts without the suffix, because parse() refuses text after the number.
    editor_->setText(wholeNumber(value_));
    editing_ = true;
    label_->hide();
    editor_->show();
    editor_->setFocus(Qt::MouseFocusReason);
    editor_->selectAll();
}

// Reached from Return with commit set, and from Escape or lost focus without it. Text that does
// not parse ends the edit like a cancel: the value stays and the owner hears nothing.
void ScrubbableValueField::endEditing(bool commit)
{
    if (!editing_)
        return;
    // Before hiding: the editor's losing focus then finds the edit over.
    editing_ = false;
    const std::optional<double> typed = commit ? parse(editor_->text()) : std::nullopt;
    editor_->hide();
    label_->show();
    if (!typed)
        return;
    hand(*typed);
    // With a range of 0 to 100, typing 250 reports 100 through valueChanged and then 250 here.
    if (actions_.typed)
        actions_.typed(*typed);
}

void ScrubbableValueField::showValue()
{
    label_->setText(wholeNumber(value_) + suffix_);
    const QColor fill = active_ ? TahoeDesign::withOpacity(accent_, 0.2)
                                : TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1);
    // The inactive border is transparent rather than absent, so switching the active state does
    // not change the label's size.
    const QString border = active_ ? accent_.name() : QStringLiteral("transparent");
    label_->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(%1, %2, %3, %4); border: 1px solid %5; border-radius: 6px; "
                       "padding: 4px 8px; %6 }")
            .arg(fill.red())
            .arg(fill.green())
            .arg(fill.blue())
            .arg(fill.alpha())
            .arg(border, active_ ? QStringLiteral("color: %1;").arg(accent_.name()) : QString()));
}

bool ScrubbableValueField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_)
        return labelEvent(event) || QWidget::eventFilter(watched, event);
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            endEditing(false);
            return true;
        }
        // Not consumed, so the line edit still handles its own loss of focus.
        if (event->type() == QEvent::FocusOut)
            endEditing(false);
    }
    return QWidget::eventFilter(watched, event);
}

bool ScrubbableValueField::labelEvent(QEvent* event)
{
    switch (event->type()) {
    // Qt delivers the first click of a double click as an ordinary press and release, so a scrub
    // without movement has already started and ended by now.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        beginEditing();
        return true;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The drag's state is set before scrubStarted runs, so a setValue() from that callback is
        // ignored and cannot shift the start.
        dragging_ = true;
        dragStartX_ = mouse->position().x();
        dragStartValue_ = value_;
        label_->setCursor(Qt::SizeHorCursor);
        shrinking_->runTo(1);
        if (actions_.scrubStarted)
            actions_.scrubStarted();
        hand(dragStartValue_);
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const double factor = mouse->modifiers().testFlag(Qt::ShiftModifier) ? precisionFactor : 1.0;
        // Measured from the press rather than the previous move, so rounding and clamping do not
        // add up. From 40, a pull of 25 to the right gives 65, or 45 with Shift held.
        hand(dragStartValue_ + (mouse->position().x() - dragStartX_) * factor);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            return false;
        // Cleared before scrubEnded, so the owner may call setValue() from that callback.
        dragging_ = false;
        label_->setCursor(Qt::PointingHandCursor);
        shrinking_->runTo(0);
        if (actions_.scrubEnded)
            actions_.scrubEnded();
        return true;
    default:
        return false;
    }
}

} // namespace tessaroy::views
