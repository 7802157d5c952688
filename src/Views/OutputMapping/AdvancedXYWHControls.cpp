#include "Views/OutputMapping/AdvancedXYWHControls.h"

#include "Views/Controls/FloatSlider.h"
#include "Views/OutputMapping/ScrubbableValueField.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tessaroy::views {

using output::MappingParameter;

namespace {

QPushButton* actionButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setObjectName(QStringLiteral("transform") + text + QStringLiteral("Button"));
    return button;
}

QString percent(double value)
{
    return QString::number(qRound(value * 100)) + QLatin1Char('%');
}

} // namespace

AdvancedXYWHControls::AdvancedXYWHControls(output::OutputMappingManager& manager, QWidget* parent)
    : QWidget(parent)
    , manager_(manager)
{
    setObjectName(QStringLiteral("advancedXYWHControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("Transform"), this);
    header->addWidget(title);
    header->addStretch();
    aspectLock_ = new QCheckBox(tr("Lock Aspect Ratio"), this);
    aspectLock_->setObjectName(QStringLiteral("aspectLock"));
    aspectLock_->setAccessibleName(aspectLock_->text());
    // Through the manager's toggle, so the output hears of it like of every other edit. Toggled rather
    // than clicked: assistive tools toggle without a click.
    connect(aspectLock_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != manager_.currentMapping->aspectRatioLocked)
            manager_.toggleAspectRatioLock();
    });
    header->addWidget(aspectLock_);
    precision_ = new QPushButton(tr("Precision"), this);
    precision_->setObjectName(QStringLiteral("precisionMode"));
    precision_->setAccessibleName(precision_->text());
    precision_->setCheckable(true);
    precision_->setToolTip(tr("Fine adjustment; hold Shift"));
    connect(precision_, &QPushButton::toggled, this, [this](bool on) { manager_.precisionMode = on; });
    header->addWidget(precision_);
    column->addLayout(header);

    auto* fields = new QGridLayout;
    x_ = makeField(MappingParameter::positionX, QStringLiteral("X"));
    y_ = makeField(MappingParameter::positionY, QStringLiteral("Y"));
    width_ = makeField(MappingParameter::width, QStringLiteral("W"));
    height_ = makeField(MappingParameter::height, QStringLiteral("H"));
    fields->addWidget(x_, 0, 0);
    fields->addWidget(y_, 0, 1);
    fields->addWidget(width_, 1, 0);
    fields->addWidget(height_, 1, 1);
    column->addLayout(fields);

    auto* actions = new QHBoxLayout;
    auto* centre = actionButton(tr("Center"), this);
    connect(centre, &QPushButton::clicked, this, [this] { manager_.centerOutput(); });
    auto* fit = actionButton(tr("Fit"), this);
    connect(fit, &QPushButton::clicked, this, [this] { manager_.fitToScreen(); });
    auto* reset = actionButton(tr("Reset"), this);
    connect(reset, &QPushButton::clicked, this, [this] { manager_.resetMapping(); });
    for (QPushButton* button : {centre, fit, reset})
        actions->addWidget(button);
    column->addLayout(actions);

    scale_ = new FloatSlider(0.1, 5.0, 0.01, this);
    scale_->setObjectName(QStringLiteral("scaleSlider"));
    scale_->setLabel(tr("Scale"), 56);
    scale_->setReadout(percent, 44);
    scale_->setAccessibleName(tr("Scale"));
    connect(scale_, &FloatSlider::valueChanged, this, [this](double value) { manager_.setScale(value); });
    opacity_ = new FloatSlider(0, 1, 0.01, this);
    opacity_->setObjectName(QStringLiteral("opacitySlider"));
    opacity_->setLabel(tr("Opacity"), 56);
    opacity_->setReadout(percent, 44);
    opacity_->setAccessibleName(tr("Opacity"));
    connect(opacity_, &FloatSlider::valueChanged, this,
        [this](double value) { manager_.setOpacity(float(value)); });
    column->addWidget(scale_);
    column->addWidget(opacity_);

    subscriptions_ += manager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    qApp->installEventFilter(this);
    refresh();
}

AdvancedXYWHControls::~AdvancedXYWHControls()
{
    qApp->removeEventFilter(this);
}

ScrubbableValueField* AdvancedXYWHControls::makeField(MappingParameter parameter, const QString& label)
{
    const bool isSize = parameter == MappingParameter::width || parameter == MappingParameter::height;
    const QColor accent = isSize ? QColor(48, 209, 88) : QColor(10, 132, 255);
    auto* field = new ScrubbableValueField(label, isSize ? 0 : -100000, 100000, QStringLiteral("px"), accent,
        {[this, parameter](double pixels) { commit(parameter, pixels); },
            [this, parameter] { manager_.startScrubbing(parameter, normalised(parameter)); },
            [this] { manager_.stopScrubbing(); }},
        this);
    field->setToolTip(output::displayName(parameter));
    return field;
}

ScrubbableValueField* AdvancedXYWHControls::field(MappingParameter parameter) const
{
    switch (parameter) {
    case MappingParameter::positionX:
        return x_;
    case MappingParameter::positionY:
        return y_;
    case MappingParameter::width:
        return width_;
    case MappingParameter::height:
        return height_;
    case MappingParameter::rotation:
    case MappingParameter::scale:
    case MappingParameter::opacity:
        break;
    }
    return nullptr;
}

double AdvancedXYWHControls::normalised(MappingParameter parameter) const
{
    const output::OutputMapping& mapping = manager_.currentMapping;
    switch (parameter) {
    case MappingParameter::positionX:
        return mapping.position.x();
    case MappingParameter::positionY:
        return mapping.position.y();
    case MappingParameter::width:
        return mapping.size.width();
    case MappingParameter::height:
        return mapping.size.height();
    case MappingParameter::rotation:
        return mapping.rotation;
    case MappingParameter::scale:
        return mapping.scale;
    case MappingParameter::opacity:
        break;
    }
    return mapping.opacity;
}

void AdvancedXYWHControls::commit(MappingParameter parameter, double pixels)
{
    const QSizeF canvas = manager_.canvasSize;
    const double across = parameter == MappingParameter::positionX || parameter == MappingParameter::width
        ? canvas.width()
        : canvas.height();
    // A zero canvas has no pixels to convert; a width or height of 0 or less is no size.
    const bool isSize = parameter == MappingParameter::width || parameter == MappingParameter::height;
    if (across <= 0 || (isSize && !(pixels > 0))) {
        refresh();
        return;
    }
    const double value = pixels / across;
    if (value == normalised(parameter)) {
        refresh();
        return;
    }
    switch (parameter) {
    case MappingParameter::positionX:
        manager_.setPositionX(value);
        break;
    case MappingParameter::positionY:
        manager_.setPositionY(value);
        break;
    case MappingParameter::width:
        manager_.setWidth(value);
        break;
    case MappingParameter::height:
        manager_.setHeight(value);
        break;
    case MappingParameter::rotation:
    case MappingParameter::scale:
    case MappingParameter::opacity:
        break;
    }
    refresh();
}

void AdvancedXYWHControls::refresh()
{
    const output::OutputMapping& mapping = manager_.currentMapping;
    const QSizeF canvas = manager_.canvasSize;
    x_->setValue(mapping.position.x() * canvas.width());
    y_->setValue(mapping.position.y() * canvas.height());
    width_->setValue(mapping.size.width() * canvas.width());
    height_->setValue(mapping.size.height() * canvas.height());
    x_->setActive(manager_.isScrubbingX);
    y_->setActive(manager_.isScrubbingY);
    width_->setActive(manager_.isScrubbingW);
    height_->setActive(manager_.isScrubbingH);
    const QSignalBlocker quietLock(aspectLock_);
    aspectLock_->setChecked(mapping.aspectRatioLocked);
    const QSignalBlocker quietPrecision(precision_);
    precision_->setChecked(manager_.precisionMode);
    const QSignalBlocker quietScale(scale_);
    scale_->setValue(mapping.scale);
    const QSignalBlocker quietOpacity(opacity_);
    opacity_->setValue(mapping.opacity);
}

bool AdvancedXYWHControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Shift key's own events say by their type what it is now; others by their modifiers.
        const bool shift = key->key() == Qt::Key_Shift ? event->type() == QEvent::KeyPress
                                                       : key->modifiers().testFlag(Qt::ShiftModifier);
        if (shift != shiftPressed_) {
            shiftPressed_ = shift;
            manager_.setPrecisionMode(shift);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessaroy::views
