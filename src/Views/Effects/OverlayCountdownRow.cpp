/*
 * Stacks the header, placement, timing, text and style editors in one column, all working on the
 * same countdown object. The length travels both ways: the spin box writes totalSeconds, and a
 * change of totalSeconds made elsewhere comes back into the spin box. The handlers hold the
 * countdown by reference, so it must outlive the row.
 */
#include "Views/Effects/OverlayCountdownRow.h"

#include "Views/Effects/OverlayPlacementControls.h"
#include "Views/Effects/OverlayRowHeader.h"
#include "Views/Effects/OverlayStyleRow.h"
#include "Views/Effects/OverlayTextField.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tessaroy::views {

OverlayCountdownRow::OverlayCountdownRow(
    effects::CountdownOverlayEffect& countdown, std::function<void()> remove, QWidget* parent)
    : QWidget(parent)
    , seconds_(new QSpinBox)
{
    setObjectName(QStringLiteral("overlayCountdownRow"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addWidget(new OverlayRowHeader(countdown, std::move(remove)));
    column->addWidget(new OverlayPlacementControls(countdown));

    auto* timing = new QHBoxLayout;
    seconds_->setObjectName(QStringLiteral("countdownSeconds"));
    // Set before the value: a new QSpinBox spans 0 to 99 and would cut a length of 300 to 99.
    seconds_->setRange(0, 36000);
    seconds_->setPrefix(tr("Seconds: "));
    seconds_->setValue(int(countdown.totalSeconds.get()));
    // A new length waits for the next start; a running countdown goes on.
    connect(
        seconds_, &QSpinBox::valueChanged, this, [&countdown](int value) { countdown.totalSeconds = value; });
    subscriptions_ += countdown.totalSeconds.didChange.connect(this, [this](std::int64_t value) {
        // Without the blocker setValue would emit valueChanged and write the shown number back.
        // That number is cut to the range, so a length of 40000 set elsewhere would turn into
        // 36000 just by being displayed.
        const QSignalBlocker blocker(seconds_);
        seconds_->setValue(int(value));
    });
    timing->addWidget(seconds_);
    auto* start = new QPushButton(tr("Start"));
    start->setObjectName(QStringLiteral("countdownStart"));
    connect(start, &QPushButton::clicked, this, [&countdown] { countdown.start(); });
    timing->addWidget(start);
    auto* stop = new QPushButton(tr("Stop"));
    stop->setObjectName(QStringLiteral("countdownStop"));
    connect(stop, &QPushButton::clicked, this, [&countdown] { countdown.stop(); });
    timing->addWidget(stop);
    timing->addStretch();
    column->addLayout(timing);

    auto* texts = new QHBoxLayout;
    auto* prefix = new OverlayTextField(countdown, countdown.prefix, tr("Prefix"));
    prefix->setObjectName(QStringLiteral("countdownPrefix"));
    texts->addWidget(prefix);
    auto* suffix = new OverlayTextField(countdown, countdown.suffix, tr("Suffix"));
    suffix->setObjectName(QStringLiteral("countdownSuffix"));
    texts->addWidget(suffix);
    column->addLayout(texts);
    column->addWidget(new OverlayStyleRow(countdown, countdown.textColor, countdown.shadow));
}

} // namespace tessaroy::views
